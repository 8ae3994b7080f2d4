// The release-notes dialog: picture, "更新内容", the notes and the confirm
// button; only confirming marks the notes as seen.
#pragma once

#include "app/app.h"

#include <functional>
#include <string>

namespace hydrova::app {

inline constexpr const char* kWhatsNewShownKey = "haveShowWhatsNew";

class WhatsNewDialog {
 public:
  WhatsNewDialog(App& app, std::string notes, std::function<void()> closed, std::string confirmText = "确定");

  Value view() const;
  bool handleCommand(const Value& command);

 private:
  App& app_;
  std::string notes_;
  std::function<void()> closed_;
  std::string confirmText_;
};

}  // namespace hydrova::app
