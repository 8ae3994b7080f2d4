#include "app/window/window_size.h"

#include <exception>

namespace hydrova::app {
namespace {

bool isPositiveWhole(const Value& value) { return value.is_number_integer() && value.get<long long>() > 0; }

}  // namespace

void restoreWindowSize(WindowControl& window, Cache& cache, const Options& options, Log& log) {
  int width = kDefaultWindowWidth;
  int height = kDefaultWindowHeight;
  if (options.autoRestoreFormSize) {
    if (const auto saved = cache.get(kFormSizeKey)) {
      const bool usable = saved->is_object() && isPositiveWhole(saved->value("w", Value())) &&
                          isPositiveWhole(saved->value("h", Value()));
      if (usable) {
        width = (*saved)["w"].get<int>();
        height = (*saved)["h"].get<int>();
      } else {
        log.line("窗体大小恢复失败：保存的大小不可用");
      }
    }
  }
  try {
    window.resize(width, height);
  } catch (const std::exception& error) {
    log.line(std::string("窗体大小恢复失败：") + error.what());
    window.resize(kDefaultWindowWidth, kDefaultWindowHeight);
  }
  window.center();
  window.show();
}

void rememberWindowSize(Cache& cache, const Options& options, int logicalWidth, int logicalHeight, Log& log) {
  if (!options.autoRestoreFormSize) return;
  if (logicalWidth <= 0 || logicalHeight <= 0) {
    log.line("获取窗体大小失败");
    return;
  }
  cache.set(kFormSizeKey, Value{{"w", logicalWidth}, {"h", logicalHeight}});
}

}  // namespace hydrova::app
