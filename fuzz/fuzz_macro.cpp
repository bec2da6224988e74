// Fuzz target: the bytes as an input whose lines starting with a period are command lines
// of the macro language (definitions, statements, calls, blocks across lines), between
// text lines that macros may format.
#include "fuzzrun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zamfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zamfuzz::runzam({"-r", "-#.mcmddot=46", zamfuzz::inputfile(data, size)}, true);
    return 0;
}
