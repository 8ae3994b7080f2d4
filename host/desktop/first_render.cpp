#include "host/desktop/first_render.h"

namespace hydrova::host {
namespace {

// Resolves after two animation frames, by when whatever the document holds
// has been painted, with the number of elements the renderer has mounted
// (into #app, or into the body of a page without one).
constexpr const char* kProbe = R"JS(
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
    const root = document.getElementById('app') || document.body;
    resolve(root ? root.childElementCount : 0);
  })));
)JS";

constexpr guint kProbeIntervalMs = 25;

struct Watch {
  WebKitWebView* view;
  std::function<void()> rendered;
  gulong loadHandler = 0;
};

void probe(Watch* watch);

void onProbed(GObject* view, GAsyncResult* result, gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  const bool drawn = value != nullptr && jsc_value_is_number(value) && jsc_value_to_int32(value) > 0;
  if (value != nullptr) g_object_unref(value);
  if (error != nullptr) g_error_free(error);
  if (!drawn) {
    g_timeout_add(kProbeIntervalMs, [](gpointer again) -> gboolean {
      probe(static_cast<Watch*>(again));
      return G_SOURCE_REMOVE;
    }, watch);
    return;
  }
  auto rendered = std::move(watch->rendered);
  g_object_unref(watch->view);
  delete watch;
  rendered();
}

void probe(Watch* watch) {
  webkit_web_view_call_async_javascript_function(watch->view, kProbe, -1, nullptr, nullptr, nullptr, nullptr,
                                                 onProbed, watch);
}

}  // namespace

void whenFirstRendered(WebKitWebView* view, std::function<void()> rendered) {
  auto* watch = new Watch{WEBKIT_WEB_VIEW(g_object_ref(view)), std::move(rendered)};
  // Probing starts once the first page has finished loading; a probe that
  // runs into a page still loading simply fails and is tried again.
  watch->loadHandler = g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event,
                                                                            gpointer data) {
    auto* started = static_cast<Watch*>(data);
    if (event != WEBKIT_LOAD_FINISHED || started->loadHandler == 0) return;
    g_signal_handler_disconnect(started->view, started->loadHandler);
    started->loadHandler = 0;
    probe(started);
  }), watch);
}

}  // namespace hydrova::host
