#include "app/update/whats_new_dialog.h"

namespace hydrova::app {

WhatsNewDialog::WhatsNewDialog(App& app, std::string notes, std::function<void()> closed, std::string confirmText)
    : app_(app), notes_(std::move(notes)), closed_(std::move(closed)), confirmText_(std::move(confirmText)) {}

Value WhatsNewDialog::view() const {
  const std::string address = app_.gateway().gatewayAddress();
  const std::string site = address.substr(0, address.rfind('/'));
  return {{"kind", "page"},
          {"id", "whats-new-dialog"},
          {"title", "更新内容"},
          {"children",
           Value::array({Value{{"kind", "picture"}, {"src", site + "/apis/images/add_qqun.png"}, {"alt", "更新内容"}},
                         Value{{"kind", "label"}, {"text", "更新内容"}},
                         Value{{"kind", "note"}, {"text", notes_}, {"style", "plain"}},
                         Value{{"kind", "button"}, {"id", "whatsNew:confirm"}, {"text", confirmText_},
                               {"style", "primary"}}})}};
}

bool WhatsNewDialog::handleCommand(const Value& command) {
  if (command.value("type", "") != "click") return false;
  const std::string id = command.value("id", "");
  if (id == "whatsNew:confirm") {
    app_.cache().set(kWhatsNewShownKey, true, Expiry::forever());
    closed_();
    return true;
  }
  // Any other way out leaves the notes to be shown at the next start.
  if (id == "whatsNew:close") {
    closed_();
    return true;
  }
  return false;
}

}  // namespace hydrova::app
