// Where the running program lives, so it can find the data files installed with it.
#pragma once

#include <string>

namespace zam {

// The folder of the running program's executable, its links resolved; empty when the
// system does not tell.
std::string progdir();
// The name with its symbolic links and dot folders resolved; empty when it does not exist.
std::string realname(const std::string& name);

}  // namespace zam
