#include "app/workorder/picture_answer.h"

#include <sodium.h>

namespace hydrova::app::workorder {

PickOutcome pickOutcome(const Value& command) {
  if (command.value("cancelled", false) == true) return {PickOutcome::Kind::cancelled, {}};
  const Value base64 = command.value("base64", Value());
  const Value name = command.value("name", Value());
  if (!base64.is_string() || base64.get_ref<const std::string&>().empty()) return {PickOutcome::Kind::failed, {}};
  const std::string& text = base64.get_ref<const std::string&>();
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        "\r\n", &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return {PickOutcome::Kind::failed, {}};
  }
  bytes.resize(length);
  return {PickOutcome::Kind::picked, PickedPicture{name.is_string() ? name.get<std::string>() : std::string(), bytes}};
}

}  // namespace hydrova::app::workorder
