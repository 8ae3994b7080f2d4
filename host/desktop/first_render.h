// Tells when a web view first shows a drawn page: the page has loaded and
// its renderer has put something into the document and painted it.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace hydrova::host {

// `rendered` runs once on the main thread. The view must stay alive until
// then (it is referenced meanwhile).
void whenFirstRendered(WebKitWebView* view, std::function<void()> rendered);

}  // namespace hydrova::host
