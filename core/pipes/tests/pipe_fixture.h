// Two real pipe materials in the table's 16-column layout. Sizes and walls:
// welded galvanized steel pipe, normal wall (GB/T 3091-2015); PE100 SDR11
// supply pipe (GB/T 13663.2-2018). Hazen-Williams C 120 for galvanized
// steel and 140 for plastic, Manning n 0.012 and 0.009, as the national
// supply and drainage design codes tabulate them.
#pragma once

#include "core/record/record.h"

namespace hydrova::testing_fixture {

inline Value galvanizedSteelPipe() {
  return Value::parse(R"json([5, "热浸镀锌钢管", "给水", "DN", 5,
    "15|20|25|32|40|50", "15.7|21.3|27.3|35.4|41.3|52.7",
    "21.3|26.9|33.7|42.4|48.3|60.3", "2.8|2.8|3.2|3.5|3.5|3.8",
    "120", "120", "120", "0.012", "0.012", "(0.0001~0.0002)", "钢管"])json");
}

inline Value pe100Sdr11Pipe() {
  return Value::parse(R"json([40, "PE100给水管(SDR11)", "给水", "De", 40,
    "20|25|32|40|50|63|110", "16|20.4|26|32.6|40.8|51.4|90",
    "20|25|32|40|50|63|110", "2.0|2.3|3.0|3.7|4.6|5.8|10.0",
    "140", "", "", "0.009", "", "", "塑料管"])json");
}

}  // namespace hydrova::testing_fixture
