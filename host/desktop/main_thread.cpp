#include "host/desktop/main_thread.h"

#include <glib.h>

namespace hydrova::host {

void postToMainThread(std::function<void()> task) {
  // Idle sources of one priority are dispatched in the order they were
  // attached, which keeps a resize before the centring that follows it.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace hydrova::host
