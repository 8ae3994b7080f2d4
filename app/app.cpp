#include "app/app.h"

#include "app/gateway/device_string.h"
#include "app/store/device_id.h"
#include "app/store/sqlite_store.h"

namespace hydrova::app {

App::App(Platform& platform, AppConfig config)
    : platform_(platform),
      loop_(platform.clock()),
      feedback_(platform.log()),
      store_(std::make_unique<SqliteStore>(platform.storeFile())),
      cache_(*store_, platform.clock(), feedback_, platform.log()),
      deviceId_(resolveDeviceId(*store_, cache_, platform)),
      tokenVault_(openTokenVault(platform.storeFile().parent_path(), platform.log())),
      user_(PersistedState(*store_, UserStore::kStoreKey, feedback_, platform.log()), *tokenVault_),
      options_(PersistedState(*store_, OptionStore::kStoreKey, feedback_, platform.log()), cache_,
               platform.log()),
      gateway_(loop_, platform, cache_, user_, feedback_,
               GatewayConfig{std::move(config.serviceBaseUrl), std::move(config.caBundle)},
               deviceString(deviceId_, platform.deviceInfo())),
      optionSync_(options_, gateway_, cache_, feedback_, platform.clock(), platform.log()) {}

void App::start() { gateway_.ensureSessionId(); }

}  // namespace hydrova::app
