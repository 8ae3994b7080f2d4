// Manning flow of an open trapezoidal or triangular ditch, and the water
// depth at which a ditch carries a given flow.
#pragma once

#include "core/record/record.h"

namespace hydrova {

// Lengths in m, slope in ‰. Without a bottom the section is a triangle (the
// bottom width is ignored); a closed top adds the water-surface width to
// the wetted perimeter.
struct DitchSection {
  Value bottomWidth;  // b
  Value manningN;     // n
  Value slope;        // ‰
  Value sideSlope1;   // m1, horizontal per vertical
  Value sideSlope2;   // m2
  bool hasBottom = true;
  bool closedTop = false;
};

// At water depth h (m): error ("" on success) and OUT_A_m2, OUT_X_m,
// OUT_R_m, OUT_V_ms, OUT_Q_m3s; on failure these are "".
Record ditchFlowForDepth(const DitchSection& ditch, const Value& depth);

// The smallest depth on the 1 mm grid whose flow reaches `flow` (m3/s),
// unless a coarser grid point (1 m, 0.1 m, 0.01 m) carries it exactly:
// error "" with Out_H_m and the five OUT_ values at that depth, else the
// error alone. Depths are searched up to 1000 m.
Record ditchDepthForFlow(const Value& flow, const DitchSection& ditch);

}  // namespace hydrova
