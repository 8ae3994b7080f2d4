// Serves a page-asset table to web views under the "hydrova:" scheme, so
// the first page is hydrova://app/index.html and every path it asks for
// comes out of the program file.
#pragma once

#include "host/assets/asset_table.h"

#include <webkit2/webkit2.h>

#include <string_view>

namespace hydrova::host {

inline constexpr std::string_view kPageOrigin = "hydrova://app";

// A web context of its own whose "hydrova:" requests the table answers;
// the table must outlive it. The caller owns the returned reference.
WebKitWebContext* newAssetWebContext(const AssetTable& assets);

}  // namespace hydrova::host
