#include "core/display/check_inputs.h"

#include "core/decimal/decimal.h"
#include "core/display/record_decimal.h"
#include "core/display/text.h"

#include <optional>

namespace hydrova {
namespace {

bool isBlank(const Value& value) {
  if (value.is_null() || value.is_discarded()) return true;
  return value.is_string() && trimText(value.get_ref<const std::string&>()).empty();
}

// The message for a failing field, or nothing when the field passes.
std::optional<std::string> problemWith(const InputField& field, bool strictlyPositive) {
  const auto& [label, value] = field;
  if (isBlank(value)) return label + "不能为空";
  std::optional<Decimal> number = finiteDecimalOf(value);
  if (!number) return label + "必须是有效数字";
  if (strictlyPositive && !number->gt(Decimal())) return label + "必须" + "大于0";
  if (!strictlyPositive && number->lt(Decimal())) return label + "必须" + "不小于0";
  return std::nullopt;
}

}  // namespace

bool checkInputs(const ShowToast& toast, const std::vector<InputField>& fields, bool strictlyPositive) {
  for (const InputField& field : fields) {
    if (std::optional<std::string> message = problemWith(field, strictlyPositive)) {
      if (toast) toast(*message);
      return false;
    }
  }
  return true;
}

}  // namespace hydrova
