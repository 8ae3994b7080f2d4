#include "app/gateway/device_string.h"

#include "app/store/stored_codec.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace hydrova::app {
namespace {

constexpr std::array<std::string_view, 44> kBrands{
    "Apple",   "iPhone", "Samsung", "Galaxy",  "Motorola",   "Moto",    "Google",  "Pixel",
    "Sony",    "Xperia", "Nokia",   "LG",      "HTC",        "OnePlus", "Realme",  "Huawei",
    "Honor",   "Xiaomi", "Mi",      "Redmi",   "POCO",       "Oppo",    "Vivo",    "Meizu",
    "ZTE",     "Nubia",  "Lenovo",  "LeEco",   "Coolpad",    "Gionee",  "Infinix", "Tecno",
    "Itel",    "Asus",   "ROG",     "BlackBerry", "Alcatel", "TCL",     "Sharp",   "Panasonic",
    "CAT",     "Fairphone", "Nothing Phone", "Phone"};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool wordBoundaryAround(std::string_view text, std::size_t start, std::size_t length) {
  const bool before = start == 0 || !wordChar(text[start - 1]);
  const bool after = start + length >= text.size() || !wordChar(text[start + length]);
  return before && after;
}

// Names with a blank span several words, so they go first.
std::string replacePhrases(std::string text) {
  for (const std::string_view brand : kBrands) {
    if (brand.find(' ') == std::string_view::npos) continue;
    const std::string needle = lower(brand);
    std::string haystack = lower(text);
    for (std::size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + brand.size())) {
      if (!wordBoundaryAround(text, at, brand.size())) continue;
      text.replace(at, brand.size(), brand);
    }
  }
  return text;
}

}  // namespace

std::string normaliseBrandNames(std::string_view input) {
  const std::string text = replacePhrases(std::string(input));
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!wordChar(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && wordChar(text[end])) ++end;
    const std::string_view word(text.data() + i, end - i);
    const std::string wordLower = lower(word);
    const auto brand = std::find_if(kBrands.begin(), kBrands.end(),
                                    [&](std::string_view b) { return lower(b) == wordLower; });
    out += brand != kBrands.end() ? *brand : word;
    i = end;
  }
  return out;
}

std::string deviceString(const std::string& deviceId, const DeviceInfo& device) {
  std::string type = device.type;
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::string text = "--" + type + "(" + std::to_string(device.screenWidth) + "*" +
                           std::to_string(device.screenHeight) + "):" + device.systemText;
  return encodeStored(deviceId + "||" + normaliseBrandNames(text));
}

}  // namespace hydrova::app
