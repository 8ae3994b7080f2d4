#include "host/desktop/snapshot.h"

#include <cairo.h>

#include <memory>

namespace hydrova::host {
namespace {

struct Request {
  std::filesystem::path file;
  std::function<void(std::string)> done;
};

void onSnapshot(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Request> request(static_cast<Request*>(data));
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (surface == nullptr) {
    std::string message = error != nullptr ? error->message : "no snapshot";
    if (error != nullptr) g_error_free(error);
    request->done(message);
    return;
  }
  std::error_code ignored;
  std::filesystem::create_directories(request->file.parent_path(), ignored);
  const cairo_status_t status = cairo_surface_write_to_png(surface, request->file.c_str());
  cairo_surface_destroy(surface);
  request->done(status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status));
}

}  // namespace

void saveSnapshot(WebKitWebView* view, const std::filesystem::path& file, std::function<void(std::string)> done) {
  webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               onSnapshot, new Request{file, std::move(done)});
}

}  // namespace hydrova::host
