#include "core/report/markers.h"

#include "core/display/text.h"

namespace hydrova::report {

std::string marker(std::string_view name) {
  std::string text(kMarkerOpen);
  text += name;
  text += kMarkerClose;
  return text;
}

std::string blockStart(std::string_view block) { return marker(std::string(block) + "开始"); }
std::string blockEnd(std::string_view block) { return marker(std::string(block) + "结束"); }

std::string replaceAllIgnoringCase(std::string_view text, std::string_view needle,
                                   std::string_view replacement) {
  if (needle.empty()) return std::string(text);
  // Folding only ASCII letters keeps every byte where it was, so positions
  // found in the folded text are positions in the original.
  const std::string folded = asciiLower(text);
  const std::string foldedNeedle = asciiLower(needle);
  std::string result;
  std::size_t copied = 0;
  for (std::size_t at = folded.find(foldedNeedle); at != std::string::npos;
       at = folded.find(foldedNeedle, copied)) {
    result.append(text.substr(copied, at - copied));
    result.append(replacement);
    copied = at + needle.size();
  }
  result.append(text.substr(copied));
  return result;
}

std::string_view withoutTypePrefix(std::string_view key) {
  // Count characters, not bytes, so a key without the usual ASCII prefix
  // is never cut inside a Chinese character.
  std::size_t at = 0;
  for (int characters = 0; characters < 2 && at < key.size(); ++characters) {
    do ++at;
    while (at < key.size() && (static_cast<unsigned char>(key[at]) & 0xC0) == 0x80);
  }
  return key.substr(at);
}

}  // namespace hydrova::report
