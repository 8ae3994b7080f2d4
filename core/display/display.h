// Everything a calculator calls around its own arithmetic, in one include.
#pragma once

#include "core/display/check_inputs.h"
#include "core/display/convert_flow.h"
#include "core/display/convert_pressure.h"
#include "core/display/convert_rain_intensity.h"
#include "core/display/convert_temperature.h"
#include "core/display/diagnostics.h"
#include "core/display/display_record.h"
#include "core/display/format_number.h"
#include "core/display/interpolate.h"
#include "core/display/range_bound.h"
#include "core/display/unit_lists.h"
