// The program's own data folders, searched for include files after ZAMPATH: the one
// installed with the program, and the source tree's while it runs from its build folder.
#pragma once

#include <string>
#include <vector>

namespace zam {

// The data folders for a program that lives in the folder dir, in search order.
std::vector<std::string> datafolders(const std::string& dir);
// The same for the running program.
std::vector<std::string> datafolders();

}  // namespace zam
