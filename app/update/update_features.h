// The page layer's update features: the release notes at start, the update
// check (automatic and from the settings page) and the two dialogs, shown
// one at a time as a page over the window.
#pragma once

#include "app/app.h"
#include "app/update/host_updater.h"
#include "app/update/update_dialog.h"
#include "app/update/whats_new_dialog.h"
#include "app/window/screen.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hydrova::app {

inline constexpr const char* kLastCheckTimeKey = "lastCheckTime";

using ToastFunction = std::function<void(const Toast&)>;

class UpdateFeatures {
 public:
  // `host` may be null (a plain browser): the dialog then only shows notes.
  UpdateFeatures(App& app, Screen& screen, HostUpdater* host);
  ~UpdateFeatures();

  // checkUpdate: with a toast function for a manual check, without one for
  // the automatic check (silent but for the dialog, and never offering a
  // dismissed release).
  void checkUpdate(std::optional<ToastFunction> toast);
  // Asks the service for the notes of this release and shows them.
  void showWhatsNew();

  // Until a screen can draw the dialogs, opening them is retried.
  void setReady(bool ready) { ready_ = ready; }

  // The open dialog as a page over the window, or null.
  Value view() const;
  bool handleCommand(const Value& command);

  UpdateDialog* updateDialog() { return update_.get(); }
  bool whatsNewShown() const { return whatsNew_ != nullptr; }

 private:
  void answered(bool automatic, const std::optional<ToastFunction>& toast, const GatewayResult& result);
  void closeDialogs();

  App& app_;
  Screen& screen_;
  HostUpdater* host_;
  bool ready_ = true;
  std::string candidate_;
  std::unique_ptr<UpdateDialog> update_;
  std::unique_ptr<WhatsNewDialog> whatsNew_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hydrova::app
