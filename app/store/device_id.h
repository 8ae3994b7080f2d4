// The device id the gateway sends with every request.
#pragma once

#include "app/platform/platform.h"
#include "app/store/cache.h"
#include "app/store/raw_store.h"

#include <string>

namespace hydrova::app {

// The platform's id (kept in the raw store under "__DC_STAT_UUID", made at
// first use); failing that the generated id cached under "red_fox_jump";
// failing that a new generated id, cached for good.
std::string resolveDeviceId(RawStore& raw, Cache& cache, Platform& platform);

}  // namespace hydrova::app
