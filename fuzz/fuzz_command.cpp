// Fuzz target: the bytes as one command line, run as the ZAM variable is (prefixes, the
// mode stack, every command and its parameter forms), then a short text formatted under
// what it set.
#include "fuzzrun.h"

namespace {

const char sample[] = "A first line, and\nits paragraph.\n\n\tindented  text\n"
                      "\x82\xa0\x82\xa2\x81\x42\x81\x75\x8a\xbf\x8e\x9a\x81\x76\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zamfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line = zamfuzz::argtext(data, size);
    setenv("ZAM", line.c_str(), 1);
    zamfuzz::runzam({zamfuzz::inputfile(sample, sizeof sample - 1)});
    unsetenv("ZAM");
    return 0;
}
