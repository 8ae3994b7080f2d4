#include "app/settings/plain_decimal.h"

namespace hydrova::app {

bool isPlainNonNegativeDecimal(std::string_view text) {
  if (text.empty() || text.size() > kMaxPlainDecimalLength) return false;
  std::size_t digitsBefore = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digitsBefore;
  if (digitsBefore == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  ++i;
  const std::size_t fractionStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i == text.size() && i > fractionStart;
}

bool isPlainPositiveDecimal(std::string_view text) {
  if (!isPlainNonNegativeDecimal(text)) return false;
  return text.find_first_of("123456789") != std::string_view::npos;
}

}  // namespace hydrova::app
