#include "host/links/openable_address.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace hydrova::host {

bool isOpenableAddress(std::string_view url) {
  static constexpr std::array<std::string_view, 4> kOpenable{"http", "https", "mailto", "tel"};
  // No URL holds a space or control character unencoded (RFC 3986), but
  // GLib's parser lets some through inside the authority and the path.
  const bool unencoded = std::any_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
  if (unencoded) return false;
  // GLib's RFC 3986 parser, strict: it refuses malformed authorities and
  // reports the scheme in lower case.
  const std::string text(url);
  std::unique_ptr<GUri, decltype(&g_uri_unref)> parsed(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr),
                                                       &g_uri_unref);
  if (!parsed) return false;
  const std::string_view scheme = g_uri_get_scheme(parsed.get());
  if (std::find(kOpenable.begin(), kOpenable.end(), scheme) == kOpenable.end()) return false;
  // A web address names a host; "https:/x" would leave the handler guessing.
  if (scheme == "http" || scheme == "https") {
    const char* host = g_uri_get_host(parsed.get());
    return host != nullptr && host[0] != '\0';
  }
  return true;
}

}  // namespace hydrova::host
