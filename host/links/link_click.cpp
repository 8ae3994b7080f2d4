#include "host/links/link_click.h"

#include "host/links/openable_address.h"

#include <type_traits>

namespace hydrova::host {
namespace {

template <typename Value>
bool read(const nlohmann::json& message, const char* name, Value& into) {
  const auto member = message.find(name);
  if (member == message.end()) return false;
  if constexpr (std::is_same_v<Value, bool>) {
    if (!member->is_boolean()) return false;
  } else if constexpr (std::is_same_v<Value, int>) {
    if (!member->is_number_integer()) return false;
  } else {
    if (!member->is_string()) return false;
  }
  into = member->get<Value>();
  return true;
}

}  // namespace

std::optional<LinkClick> linkClickFromJson(const nlohmann::json& message) {
  if (!message.is_object()) return std::nullopt;
  LinkClick click;
  const bool complete = read(message, "button", click.button) && read(message, "metaKey", click.metaKey) &&
                        read(message, "altKey", click.altKey) && read(message, "ctrlKey", click.ctrlKey) &&
                        read(message, "shiftKey", click.shiftKey) &&
                        read(message, "defaultPrevented", click.defaultPrevented) &&
                        read(message, "onAnchor", click.onAnchor) && read(message, "href", click.href) &&
                        read(message, "target", click.target);
  if (!complete) return std::nullopt;
  return click;
}

bool opensExternally(const LinkClick& click) {
  if (click.button != 0 || click.metaKey || click.altKey || click.defaultPrevented) return false;
  if (!click.onAnchor || click.href.empty()) return false;
  const bool newTarget = click.target == "_blank" || click.ctrlKey || click.shiftKey;
  return newTarget && isOpenableAddress(click.href);
}

}  // namespace hydrova::host
