// Header and footer texts with their %-conversions expanded, for pagination beneath.
#include "core/diag.h"
#include "expr/eval.h"
#include "expr/value.h"
#include "output/pagination.h"

namespace zam {

// A text whose expansion fails is reported and shows empty: the page break goes on, so
// the page keeps its layout and the line that started it is not lost.
std::string pageexpand(const std::string& text) {
    if (text.empty()) return {};
    try {
        return expandbuf(text.c_str());
    } catch (const RecoverableError&) {
        val.noeval = 0;
        return {};
    }
}

}  // namespace zam
