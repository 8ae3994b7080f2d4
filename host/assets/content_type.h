// The content type a page asset is served with, chosen by its extension.
#pragma once

#include <string_view>

namespace hydrova::host {

std::string_view contentTypeFor(std::string_view path);

}  // namespace hydrova::host
