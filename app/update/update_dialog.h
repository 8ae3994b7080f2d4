// The update dialog: the release notes of the offer, and the road from
// "立即升级" through the host's check, the download with its progress bar and
// byte counter, and the installation, to the restart.
#pragma once

#include "app/app.h"
#include "app/update/host_updater.h"
#include "app/window/screen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hydrova::app {

inline constexpr const char* kCanceledVersionKey = "canceledVersion";
inline constexpr const char* kCheckFailedText = "检查升级文件失败，请重试或手动升级";
inline constexpr const char* kSignatureFailedText = "升级包签名验证失败！";

class UpdateDialog {
 public:
  enum class State { idle, checking, downloading, installing, restarting };

  // `offer` is the gateway's `data`; `closed` runs when the dialog goes away.
  UpdateDialog(App& app, Screen& screen, HostUpdater* host, Value offer, std::function<void()> closed);
  ~UpdateDialog();

  // The dialog as a page over the window.
  Value view() const;
  // Commands from the dialog's widgets; false for any other.
  bool handleCommand(const Value& command);

  State state() const { return state_; }
  int percent() const { return percent_; }

 private:
  void dismiss();
  void upgrade();
  void onEvent(const UpdateEvent& event);
  void fail(const std::string& error);

  App& app_;
  Screen& screen_;
  HostUpdater* host_;
  Value offer_;
  std::function<void()> closed_;
  State state_ = State::idle;
  bool downloadComplete_ = false;
  std::uint64_t total_ = 0;
  std::uint64_t downloaded_ = 0;
  int percent_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hydrova::app
