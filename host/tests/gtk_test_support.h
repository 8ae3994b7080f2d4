// Driving a real window from a test: turning the main loop until something
// happens, running page scripts, and clicking with the pointer the way the
// windowing system delivers it.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

namespace hydrova::host::test {

// Turns the main loop until `done` holds or the time is up.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 15000);

// The script's completion value as JSON text (a function body; may return
// a promise), or nothing when it failed or took too long.
std::optional<std::string> runScript(WebKitWebView* view, const std::string& body);

// A press and release of `button` (1 primary) at (x, y) in the view, with
// the modifier keys `state` (GDK_CONTROL_MASK, ...).
void click(WebKitWebView* view, double x, double y, GdkModifierType state, guint button = 1);

// Loads the URI and waits for the load to finish.
bool load(WebKitWebView* view, const std::string& uri);

}  // namespace hydrova::host::test
