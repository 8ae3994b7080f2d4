// The application session behind the desktop page. The page's messages
// arrive on the main thread and are handed to the model's loop; the
// session's outgoing messages go to the page through its channel.
#pragma once

#include "app/app.h"
#include "app/shell/app_session.h"
#include "host/desktop/page_bridge.h"

#include <memory>

namespace hydrova::host {

class SessionPageModel final : public PageModel {
 public:
  // Starts the application and its session on the model's loop.
  SessionPageModel(app::App& application, app::SessionOptions options);
  ~SessionPageModel() override;

  void pageReady(PageChannel page) override;
  void pageCommand(const nlohmann::json& command) override;

  // The window is gone: tells the session, then ends the model's loop.
  void windowClosed();

 private:
  // Loop thread only.
  class Sink final : public app::ViewSink {
   public:
    void send(const nlohmann::json& message) override { page.send(message); }
    PageChannel page;
  };

  app::App& application_;
  Sink sink_;
  std::unique_ptr<app::AppSession> session_;
};

}  // namespace hydrova::host
