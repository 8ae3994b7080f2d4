// The application model: owns the loop, the store, the settings, the user
// and the gateway. The main window, tool frame and pages are built on it and
// reach everything through it; nothing here is global except the settings
// the calculation core reads.
#pragma once

#include "app/account/token_vault.h"
#include "app/feedback/feedback.h"
#include "app/gateway/gateway_client.h"
#include "app/platform/platform.h"
#include "app/runtime/event_loop.h"
#include "app/settings/option_store.h"
#include "app/settings/option_sync.h"
#include "app/store/cache.h"
#include "app/store/raw_store.h"
#include "app/user/user_store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace hydrova::app {

struct AppConfig {
  std::string serviceBaseUrl;                   // scheme included, no trailing "/"
  std::optional<std::filesystem::path> caBundle;  // trusted roots of a private deployment
};

class App {
 public:
  // The device string is fixed here for the whole run, so the platform
  // should know the screen (host window connected) before this runs.
  App(Platform& platform, AppConfig config);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // What the page layer does first: make sure a session id exists.
  void start();

  Platform& platform() { return platform_; }
  EventLoop& loop() { return loop_; }
  FeedbackRelay& feedback() { return feedback_; }
  RawStore& rawStore() { return *store_; }
  Cache& cache() { return cache_; }
  const std::string& deviceId() const { return deviceId_; }
  UserStore& user() { return user_; }
  OptionStore& options() { return options_; }
  GatewayClient& gateway() { return gateway_; }
  OptionSync& optionSync() { return optionSync_; }

 private:
  Platform& platform_;
  EventLoop loop_;
  FeedbackRelay feedback_;
  std::unique_ptr<RawStore> store_;
  Cache cache_;
  std::string deviceId_;
  std::unique_ptr<TokenVault> tokenVault_;
  UserStore user_;
  OptionStore options_;
  GatewayClient gateway_;
  OptionSync optionSync_;
};

}  // namespace hydrova::app
