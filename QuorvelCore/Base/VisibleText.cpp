#include "QuorvelCore/Base/VisibleText.h"

#include <unicode/uchar.h>

#include "QuorvelCore/Base/ICUText.h"

namespace quorvel::VisibleText {

namespace {

bool visible(std::string_view text, bool lines) {
    for (const UChar32 scalar : codePoints(text)) {
        if (scalar == 0x200C || scalar == 0x200D)
            continue;
        if (lines && (scalar == '\n' || scalar == '\t'))
            continue;
        switch (u_charType(scalar)) {
            case U_CONTROL_CHAR:
            case U_FORMAT_CHAR:
            case U_LINE_SEPARATOR:
            case U_PARAGRAPH_SEPARATOR:
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace

bool isLine(std::string_view text) {
    return visible(text, false);
}

bool isLines(std::string_view text) {
    return visible(text, true);
}

}  // namespace quorvel::VisibleText
