#include "app/workorder/work_order_text.h"

namespace hydrova::app::workorder {
namespace {

// White space as the page's editors can produce it: ASCII blanks, the
// no-break space and the ideographic (full-width) space of Chinese input.
std::size_t blankLength(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
  if (text.substr(at, 2) == "\xC2\xA0") return 2;
  if (text.substr(at, 3) == "\xE3\x80\x80") return 3;
  return 0;
}

// Each line break ("\r\n", "\n" or "\r") replaced by `lineBreak`.
std::string replaceLineBreaks(std::string_view text, std::string_view lineBreak) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += lineBreak;
    } else if (text[i] == '\n') {
      out += lineBreak;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string collapseBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inRun = false;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t blank = blankLength(text, i)) {
      if (!inRun) out += ' ';
      inRun = true;
      i += blank;
    } else {
      out += text[i++];
      inRun = false;
    }
  }
  return out;
}

}  // namespace

std::string encodeContent(std::string_view text) { return collapseBlanks(replaceLineBreaks(text, "<BR>")); }

std::string encodeTitle(std::string_view text) { return collapseBlanks(replaceLineBreaks(text, " ")); }

std::string decodeContent(std::string_view text) {
  constexpr std::string_view kBreak = "<BR>";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, kBreak.size()) == kBreak) {
      out += '\n';
      i += kBreak.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::vector<std::string> splitTypes(const Value& gdTypes) {
  std::vector<std::string> types;
  if (!gdTypes.is_string()) return types;
  const std::string& joined = gdTypes.get_ref<const std::string&>();
  std::size_t start = 0;
  while (start <= joined.size()) {
    const std::size_t end = std::min(joined.find('|', start), joined.size());
    std::string item = joined.substr(start, end - start);
    if (item.find_first_not_of(" \t\r\n") != std::string::npos) types.push_back(std::move(item));
    start = end + 1;
  }
  return types;
}

}  // namespace hydrova::app::workorder
