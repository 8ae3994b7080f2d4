#include "host/desktop/session_page_model.h"

namespace hydrova::host {

SessionPageModel::SessionPageModel(app::App& application, app::SessionOptions options) : application_(application) {
  application_.loop().post([this, options = std::move(options)]() mutable {
    application_.start();
    session_ = std::make_unique<app::AppSession>(application_, std::move(options));
  });
}

SessionPageModel::~SessionPageModel() = default;

void SessionPageModel::pageReady(PageChannel page) {
  application_.loop().post([this, page = std::move(page)] {
    sink_.page = page;
    // The current view goes out at once, so a reloaded page is whole again.
    if (session_) session_->attach(sink_);
  });
}

void SessionPageModel::pageCommand(const nlohmann::json& command) {
  application_.loop().post([this, command] {
    if (session_) session_->handleCommand(command);
  });
}

void SessionPageModel::windowClosed() {
  application_.loop().post([this] {
    if (session_) {
      session_->handleCommand({{"type", "closed"}});
      session_->detach();
      session_.reset();
    }
    application_.loop().quit();
  });
}

}  // namespace hydrova::host
