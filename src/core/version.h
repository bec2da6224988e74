// The program's version, set once in the build (the CMake project's version).
#pragma once

namespace zam {

// The version designation, such as "1.0".
extern const char* const zamversion;

}  // namespace zam
