#include "app/update/update_features.h"

#include "app/update/retry_open.h"

namespace hydrova::app {
namespace {

const Toast kLoading{"加载中...", "loading", 0, false};
constexpr int kFailureToastMs = 3000;

Toast message(const std::string& text, int durationMs = 1500) { return Toast{text, "none", durationMs, false}; }

}  // namespace

UpdateFeatures::UpdateFeatures(App& app, Screen& screen, HostUpdater* host)
    : app_(app), screen_(screen), host_(host) {}

UpdateFeatures::~UpdateFeatures() { *alive_ = false; }

void UpdateFeatures::checkUpdate(std::optional<ToastFunction> toast) {
  GatewayOptions options;
  options.data = {{"act", "checkUpdate"}};
  if (toast) {
    options.loading = kLoading;
    options.showToasts = true;
  }
  std::weak_ptr<bool> alive = alive_;
  const bool automatic = !toast;
  app_.gateway().request(std::move(options), [this, alive, automatic, toast](GatewayResult result) {
    if (!alive.expired()) answered(automatic, toast, result);
  });
}

void UpdateFeatures::answered(bool automatic, const std::optional<ToastFunction>& toast, const GatewayResult& result) {
  if (!result.ok()) {
    if (toast && !result.error.empty()) (*toast)(message(result.error, kFailureToastMs));
    return;
  }
  const Value& answer = *result.answer;
  const std::string msg = answer.value("msg", Value("")).is_string() ? answer.value("msg", "") : "";
  if (answer.value("code", Value()) != 0) {
    if (toast && !msg.empty()) (*toast)(message(msg, kFailureToastMs));
    return;
  }
  app_.cache().set(kLastCheckTimeKey, app_.platform().clock().wallMs(), Expiry::forever());
  const Value data = answer.value("data", Value());
  if (!data.is_object() || data.empty()) {
    if (toast && !msg.empty()) (*toast)(message(msg));
    return;
  }
  const Value version = data.value("ver4update", Value(""));
  candidate_ = version.is_string() ? version.get<std::string>() : version.dump();
  if (automatic) {
    const auto canceled = app_.cache().get(kCanceledVersionKey);
    if (canceled && *canceled == version) return;
  }
  std::weak_ptr<bool> alive = alive_;
  openWithRetry(
      app_.loop(),
      [this, alive, data] {
        if (alive.expired()) return true;
        if (!ready_) return false;
        closeDialogs();
        update_ = std::make_unique<UpdateDialog>(app_, screen_, host_, data, [this, alive] {
          if (alive.expired()) return;
          // The dialog may be the caller: let its handler finish first.
          app_.loop().post([this, alive] {
            if (!alive.expired()) closeDialogs();
          });
        });
        screen_.changed();
        return true;
      },
      [this, alive] {
        if (!alive.expired()) app_.feedback().showToast(message("自动更新组件加载失败，请重试"));
      });
}

void UpdateFeatures::showWhatsNew() {
  GatewayOptions options;
  options.data = {{"act", "getWhatsNew"}};
  options.loading = kLoading;
  options.showToasts = true;
  std::weak_ptr<bool> alive = alive_;
  app_.gateway().request(std::move(options), [this, alive](GatewayResult result) {
    if (alive.expired()) return;
    if (!result.ok()) return app_.feedback().showToast(message(result.error, kFailureToastMs));
    const Value& answer = *result.answer;
    if (answer.value("code", Value()) != 0) {
      const Value msg = answer.value("msg", Value(""));
      if (msg.is_string() && !msg.get<std::string>().empty()) app_.feedback().showToast(message(msg.get<std::string>()));
      return;
    }
    const Value data = answer.value("data", Value());
    const Value notes = data.is_object() ? data.value("whatsNew", Value("")) : Value("");
    const std::string text = notes.is_string() ? notes.get<std::string>() : "";
    openWithRetry(
        app_.loop(),
        [this, alive, text] {
          if (alive.expired()) return true;
          if (!ready_) return false;
          closeDialogs();
          whatsNew_ = std::make_unique<WhatsNewDialog>(app_, text, [this, alive] {
            app_.loop().post([this, alive] {
              if (!alive.expired()) closeDialogs();
            });
          });
          screen_.changed();
          return true;
        },
        [this, alive] {
          if (!alive.expired()) app_.feedback().showToast(message("更新日志组件加载失败，请重试"));
        });
  });
}

Value UpdateFeatures::view() const {
  if (update_) return update_->view();
  if (whatsNew_) return whatsNew_->view();
  return nullptr;
}

bool UpdateFeatures::handleCommand(const Value& command) {
  if (update_ && update_->handleCommand(command)) return true;
  return whatsNew_ && whatsNew_->handleCommand(command);
}

void UpdateFeatures::closeDialogs() {
  const bool wasOpen = update_ || whatsNew_;
  update_.reset();
  whatsNew_.reset();
  if (wasOpen) screen_.changed();
}

}  // namespace hydrova::app
