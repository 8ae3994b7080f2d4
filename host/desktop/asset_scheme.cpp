#include "host/desktop/asset_scheme.h"

#include <cstdio>
#include <exception>
#include <string>

namespace hydrova::host {
namespace {

void finishWith(WebKitURISchemeRequest* request, int status, std::string_view contentType, std::string bytes) {
  auto* owned = new std::string(std::move(bytes));
  GBytes* body = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                            [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  const std::string type(contentType);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // Also as a header, so the page's fetch() sees the answer as a web
  // server would give it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(body);
}

void answer(WebKitURISchemeRequest* request, gpointer data) {
  const auto& assets = *static_cast<const AssetTable*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  try {
    if (auto asset = assets.find(path != nullptr ? path : "")) {
      finishWith(request, 200, asset->contentType, std::move(asset->bytes));
      return;
    }
    finishWith(request, 404, "text/plain", "not found");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "hydrova: %s\n", error.what());
    finishWith(request, 500, "text/plain", "damaged asset");
  }
}

}  // namespace

WebKitWebContext* newAssetWebContext(const AssetTable& assets) {
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "hydrova", answer, const_cast<AssetTable*>(&assets), nullptr);
  // The pages load module scripts, which the engine fetches in CORS mode,
  // and use APIs reserved for secure origins (the clipboard among them).
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "hydrova");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "hydrova");
  return context;
}

}  // namespace hydrova::host
