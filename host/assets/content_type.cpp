#include "host/assets/content_type.h"

#include <array>
#include <utility>

namespace hydrova::host {

std::string_view contentTypeFor(std::string_view path) {
  // Scripts must carry a JavaScript type: the engine refuses to run a
  // module script served as anything else.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".css", "text/css"},
      {".png", "image/png"},
      {".ttf", "font/ttf"},
  }};
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view extension = name.substr(dot);
    for (const auto& [known, type] : kTypes) {
      if (known == extension) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace hydrova::host
