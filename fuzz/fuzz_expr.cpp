// Fuzz target: the bytes up to the first line feed evaluated as an expression (the "?"
// option), the rest as a text with %-conversions (the quote prefix of a formatted line).
#include <algorithm>

#include "fuzzrun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zamfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* nl = std::find(data, data + size, '\n');
    std::string expr = zamfuzz::argtext(data, nl - data);
    std::string text = nl == data + size ? std::string() : zamfuzz::argtext(nl + 1, data + size - nl - 1);
    zamfuzz::runzam({"-?" + expr, zamfuzz::inputfile("x\n", 2)});
    zamfuzz::runzam({"-q=" + text, "-q", zamfuzz::inputfile("x\ny\n", 4)});
    return 0;
}
