#include "calculators/framework/picture_panel.h"

namespace hydrova::calc {

SubPanel picturePanel(const PicturePanel& picture) {
  SubPanel panel;
  panel.title = picture.title;
  panel.height = picture.height;
  panel.closeAction = picture.closeAction;
  panel.buttons = {SubPanelButton{" 关 闭 ", picture.closeAction}};
  // Until the picture has loaded the renderer gives it a 500 × 500 box; then
  // its natural size plus a 12 px margin (500 × 350 for a degenerate one).
  panel.content = [picture](const Calculator&) {
    return Value::array({Value{{"kind", "picture"},
                               {"src", picture.picUrl},
                               {"alt", picture.title},
                               {"mode", picture.picMode},
                               {"scroll", "both"},
                               {"zoom", Value{{"min", kPictureMinZoom}, {"max", kPictureMaxZoom}}}}});
  };
  return panel;
}

}  // namespace hydrova::calc
