// Fuzz target: the bytes (after the first) as an input file, formatted under the option set
// the first byte chooses.
#include "fuzzrun.h"

namespace {

const std::vector<std::vector<std::string>> optionsets = {
    {},
    {"-w20", "-f"},
    {"-w30", "-f", "-aj", "-kx"},
    {"-b"},
    {"-w15", "-f", "-ai3", "-ip", "-as", "-ss"},
    {"-pl6", "-pt1", "-pb1", "-ph1", "-pf1", "-w20", "-f"},
    {"-e", "-w40", "-f"},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zamfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::string> args = optionsets[data[0] % optionsets.size()];
    args.push_back(zamfuzz::inputfile(data + 1, size - 1));
    zamfuzz::runzam(args, true);
    return 0;
}
