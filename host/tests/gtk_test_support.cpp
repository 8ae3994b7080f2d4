#include "host/tests/gtk_test_support.h"

namespace hydrova::host::test {

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
  const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(timeoutMs) * 1000;
  // A ticking source, so an iteration never blocks past the deadline.
  const guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool reached = done();
  while (!reached && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    reached = done();
  }
  g_source_remove(tick);
  return reached;
}

std::optional<std::string> runScript(WebKitWebView* view, const std::string& body) {
  struct Outcome {
    bool finished = false;
    std::optional<std::string> json;
  } outcome;
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto& out = *static_cast<Outcome*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value != nullptr) {
          char* json = jsc_value_to_json(value, 0);
          out.json = json != nullptr ? json : "undefined";
          g_free(json);
          g_object_unref(value);
        } else {
          g_printerr("script failed: %s\n", error != nullptr ? error->message : "?");
        }
        if (error != nullptr) g_error_free(error);
        out.finished = true;
      },
      &outcome);
  if (!runUntil([&] { return outcome.finished; })) return std::nullopt;
  return outcome.json;
}

namespace {

void sendButton(WebKitWebView* view, GdkEventType type, double x, double y, guint state, guint button) {
  GtkWidget* widget = GTK_WIDGET(view);
  GdkEvent* event = gdk_event_new(type);
  event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->button.send_event = FALSE;
  event->button.time = GDK_CURRENT_TIME;
  event->button.x = x;
  event->button.y = y;
  event->button.state = state;
  event->button.button = button;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  gdk_event_set_device(event, gdk_seat_get_pointer(seat));
  int rootX = 0;
  int rootY = 0;
  gdk_window_get_root_coords(event->button.window, static_cast<int>(x), static_cast<int>(y), &rootX, &rootY);
  event->button.x_root = rootX;
  event->button.y_root = rootY;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

void sendMotion(WebKitWebView* view, double x, double y, guint state) {
  GtkWidget* widget = GTK_WIDGET(view);
  GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
  event->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->motion.time = GDK_CURRENT_TIME;
  event->motion.x = x;
  event->motion.y = y;
  event->motion.state = state;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  gdk_event_set_device(event, gdk_seat_get_pointer(seat));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

}  // namespace

void click(WebKitWebView* view, double x, double y, GdkModifierType state, guint button) {
  const guint buttonMask = button == 1 ? GDK_BUTTON1_MASK : button == 2 ? GDK_BUTTON2_MASK : GDK_BUTTON3_MASK;
  sendMotion(view, x, y, state);
  sendButton(view, GDK_BUTTON_PRESS, x, y, state, button);
  sendButton(view, GDK_BUTTON_RELEASE, x, y, state | buttonMask, button);
}

bool load(WebKitWebView* view, const std::string& uri) {
  bool finished = false;
  const gulong handler = g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event,
                                                                             gpointer data) {
    if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(data) = true;
  }), &finished);
  webkit_web_view_load_uri(view, uri.c_str());
  const bool loaded = runUntil([&] { return finished; });
  g_signal_handler_disconnect(view, handler);
  return loaded;
}

}  // namespace hydrova::host::test
