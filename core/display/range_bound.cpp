#include "core/display/range_bound.h"

#include "core/display/text.h"

#include <string_view>

namespace hydrova {
namespace {

struct Found {
  std::size_t at = std::string_view::npos;
  std::size_t length = 0;
};

// The earliest of the given marks at or after `from`.
Found findFirstOf(std::string_view text, std::initializer_list<std::string_view> marks,
                  std::size_t from) {
  Found first;
  for (std::string_view mark : marks) {
    std::size_t at = text.find(mark, from);
    if (at < first.at) first = {at, mark.size()};
  }
  return first;
}

std::string_view bracketedPart(std::string_view text) {
  Found open = findFirstOf(text, {"(", "（"}, 0);
  if (open.at == std::string_view::npos) return text;
  std::size_t inside = open.at + open.length;
  Found close = findFirstOf(text, {")", "）"}, inside);
  if (close.at == std::string_view::npos) return text;
  return trimText(text.substr(inside, close.at - inside));
}

}  // namespace

std::string pickRangeBound(const Value& value, bool upper) {
  const std::string whole = valueText(value);
  std::string_view taken = bracketedPart(trimText(whole));
  if (taken.find('~') == std::string_view::npos) return std::string(taken);
  std::string_view bound = upper ? taken.substr(taken.rfind('~') + 1) : taken.substr(0, taken.find('~'));
  return std::string(trimText(bound));
}

}  // namespace hydrova
