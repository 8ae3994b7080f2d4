// The renderer's answer to a pickPicture effect, read into a pick outcome.
#pragma once

#include "app/workorder/work_order_page.h"

namespace hydrova::app::workorder {

// {"type": "picture", "request": n, "name": …, "base64": …} or, when the
// user gave up, {"type": "picture", "request": n, "cancelled": true}.
// Text that is no standard base64 is a failed pick.
PickOutcome pickOutcome(const Value& command);

}  // namespace hydrova::app::workorder
