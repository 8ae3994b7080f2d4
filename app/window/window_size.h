// The desktop window's size: restored at start when the setting asks for it,
// remembered after every resize.
#pragma once

#include "app/platform/platform.h"
#include "app/settings/options.h"
#include "app/store/cache.h"

namespace hydrova::app {

inline constexpr int kDefaultWindowWidth = 800;
inline constexpr int kDefaultWindowHeight = 738;
inline constexpr int kNarrowLayoutMaxWidth = 600;
inline constexpr const char* kFormSizeKey = "formsize";

// Sizes (the saved {w, h} or 800 × 738), centres and shows the window.
void restoreWindowSize(WindowControl& window, Cache& cache, const Options& options, Log& log);

// The window's inner size in logical pixels, kept when the setting asks for it.
void rememberWindowSize(Cache& cache, const Options& options, int logicalWidth, int logicalHeight, Log& log);

}  // namespace hydrova::app
