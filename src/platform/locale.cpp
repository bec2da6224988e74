// The locale as the environment names it: the language of messages and the code set,
// decided from LC_ALL, the category's variable and LANG as gettext orders them.
#include "platform/locale.h"

#include <cstdlib>
#include <strings.h>

namespace zam {

std::string localename(const char* category) {
    for (const char* var : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return value;
    }
    return "";
}

bool localejapanese(const std::string& name) {
    return name.compare(0, 2, "ja") == 0;
}

bool localenamesutf8(const std::string& name) {
    auto dot = name.find('.');
    if (dot == std::string::npos) return false;
    std::string codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}

}  // namespace zam
