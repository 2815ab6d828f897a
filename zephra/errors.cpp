/*
 * Formats the messages for an unknown plot-area type and an unknown plot kind, quoting the valid
 * names.
 */
#include "zephra/errors.h"

namespace zephra::msg {
namespace {

// 'a', 'b' in square brackets.
std::string quotedList(const std::vector<std::string>& items) {
    std::string out = "[";
    // A comma goes before every item but the first: {"a", "b"} gives "['a', 'b']", and an empty
    // list gives "[]".
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", '" : "'") + items[i] + "'";
    return out + "]";
}

}  // namespace

std::string unknownTypeMessage(const std::string& typ, const std::vector<std::string>& keys) {
    return "typ='" + typ + "' but it might be in " + quotedList(keys);
}

std::string unknownKindMessage(const std::string& kind, const std::vector<std::string>& kinds) {
    return "kind='" + kind + "' but it must be in " + quotedList(kinds);
}

}  // namespace zephra::msg
