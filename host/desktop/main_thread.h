// Hands work to the GTK main thread, where every window and web-view call
// must happen. Tasks run in the order they were posted.
#pragma once

#include <functional>

namespace hydrova::host {

// Callable from any thread, the main thread included (the task then runs on
// a later turn of the main loop, never inside the caller).
void postToMainThread(std::function<void()> task);

}  // namespace hydrova::host
