#include "app/gateway/answer.h"

#include <cmath>

namespace hydrova::app {

std::optional<long long> answerCode(const Value& answer) {
  if (!answer.is_object()) return std::nullopt;
  const auto code = answer.find("code");
  if (code == answer.end() || !code->is_number()) return std::nullopt;
  if (code->is_number_float()) {
    const double number = code->get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9e15) return std::nullopt;
    return static_cast<long long>(number);
  }
  return code->get<long long>();
}

std::string answerMessage(const Value& answer) {
  if (!answer.is_object()) return {};
  const auto msg = answer.find("msg");
  return msg != answer.end() && msg->is_string() ? msg->get<std::string>() : std::string();
}

Value answerData(const Value& answer) {
  if (!answer.is_object()) return nullptr;
  const auto data = answer.find("data");
  return data != answer.end() ? *data : Value();
}

std::optional<Value> answerDataMember(const Value& answer, std::string_view name) {
  if (!answer.is_object()) return std::nullopt;
  const auto data = answer.find("data");
  if (data == answer.end() || !data->is_object()) return std::nullopt;
  const auto member = data->find(name);
  if (member == data->end()) return std::nullopt;
  return *member;
}

}  // namespace hydrova::app
