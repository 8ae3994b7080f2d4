#include "core/formula/formula_bindings.h"

#include <algorithm>

namespace hydrova::formula {

NormalisedBindings normaliseBindings(const Bindings* bindings) {
  NormalisedBindings normalised;
  if (bindings == nullptr) return normalised;
  for (const auto& [name, value] : *bindings) {
    std::string text = valueText(value);
    if (text.empty()) text.push_back('0');
    std::erase(text, ',');
    normalised.emplace(name, std::move(text));
  }
  return normalised;
}

}  // namespace hydrova::formula
