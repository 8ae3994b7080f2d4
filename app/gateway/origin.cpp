#include "app/gateway/origin.h"

#include <algorithm>
#include <cctype>

namespace hydrova::app {

std::optional<std::string> originOf(std::string_view address) {
  std::string text(address);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string scheme;
  if (text.starts_with("https://")) scheme = "https";
  else if (text.starts_with("http://")) scheme = "http";
  else return std::nullopt;

  std::string rest = text.substr(scheme.size() + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // user:password@host would make "service@evil.example" look like the service.
  if (const auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  std::string host = rest;
  std::string port = scheme == "https" ? "443" : "80";
  const auto bracket = rest.find(']');
  const auto colon = rest.rfind(':');
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    host = rest.substr(0, colon);
    if (colon + 1 < rest.size()) port = rest.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  return scheme + "://" + host + ":" + port;
}

}  // namespace hydrova::app
