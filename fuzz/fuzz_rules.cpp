// Fuzz target: the bytes up to the first line feed as a command line of rule definitions
// ("r" is put in front, so the line defines a rule unless it starts with another command),
// the rest as a text formatted with the rules and the embedded commands on.
#include <algorithm>

#include "fuzzrun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zamfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* nl = std::find(data, data + size, '\n');
    std::string rules = "r" + zamfuzz::argtext(data, nl - data);
    std::size_t rest = nl == data + size ? 0 : data + size - nl - 1;
    setenv("ZAM", rules.c_str(), 1);
    zamfuzz::runzam({"-e", "-w30", "-f", zamfuzz::inputfile(nl + (rest ? 1 : 0), rest)});
    unsetenv("ZAM");
    return 0;
}
