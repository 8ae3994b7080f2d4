// An asset table built like the program's from host/tests/pages, with a
// real TrueType font added as the icon font under one of its two names.
#pragma once

#include "host/assets/asset_table.h"

namespace hydrova::host {

const AssetTable& fixtureAssets();

}  // namespace hydrova::host
