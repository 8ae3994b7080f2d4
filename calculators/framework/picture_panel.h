// `tool-item-sub-pic`: a sub-panel showing one drawing from the service's web
// site in place of the tool, scrollable both ways and zoomable between half
// and double size, closed by its icon or its one button " 关 闭 ".
#pragma once

#include "calculators/framework/sub_panel.h"

#include <string>

namespace hydrova::calc {

inline constexpr double kPictureMinZoom = 0.5;
inline constexpr double kPictureMaxZoom = 2.0;

struct PicturePanel {
  std::string title;
  std::string picUrl;   // a path of the service's web site, "/apis/images/…"
  std::string height;   // a CSS length; empty: the window height less 105 px
  std::string picMode = "heightFix";
  std::string closeAction;  // the calculator action that hides the panel
};

// The sub-panel to register under the tool's panels.
SubPanel picturePanel(const PicturePanel& picture);

}  // namespace hydrova::calc
