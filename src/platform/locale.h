// The user's language and code set as the environment names them, read from the
// variables alone, so a locale that is not installed still counts.
#pragma once

#include <string>

namespace zam {

// The locale a category follows: LC_ALL, else the category's own variable (such as
// "LC_MESSAGES"), else LANG; the first one set and not empty, or "" when none is.
std::string localename(const char* category);

// True when the locale name is Japanese: it begins with "ja".
bool localejapanese(const std::string& name);

// True when the locale name's code set (after the ".", before any "@") is UTF-8.
bool localenamesutf8(const std::string& name);

}  // namespace zam
