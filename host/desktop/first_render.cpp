#include "host/desktop/first_render.h"

#include <memory>

namespace hydrova::host {
namespace {

constexpr const char* kTwoFrames =
    "return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true))));";

struct Wait {
  WebKitWebView* view;
  std::function<void()> painted;
};

void onFrames(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Wait> wait(static_cast<Wait*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value != nullptr) g_object_unref(value);
  // A page torn down meanwhile answers with an error; whatever replaced it
  // has been painted by then just as well.
  if (error != nullptr) g_error_free(error);
  g_object_unref(wait->view);
  wait->painted();
}

}  // namespace

void afterNextPaint(WebKitWebView* view, std::function<void()> painted) {
  auto* wait = new Wait{WEBKIT_WEB_VIEW(g_object_ref(view)), std::move(painted)};
  webkit_web_view_call_async_javascript_function(view, kTwoFrames, -1, nullptr, nullptr, nullptr, nullptr, onFrames,
                                                 wait);
}

}  // namespace hydrova::host
