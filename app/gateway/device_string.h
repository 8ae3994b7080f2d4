// The `dev` field of every gateway request: who is asking, from what screen.
#pragma once

#include "app/platform/platform.h"

#include <string>
#include <string_view>

namespace hydrova::app {

// Writes brand names in their own spelling ("iphone" -> "iPhone"), whole
// words only, regardless of case.
std::string normaliseBrandNames(std::string_view text);

// encodeStored(deviceId + "||" + "--TYPE(w*h):system"), brands normalised.
std::string deviceString(const std::string& deviceId, const DeviceInfo& device);

}  // namespace hydrova::app
