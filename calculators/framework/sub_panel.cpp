#include "calculators/framework/sub_panel.h"

#include "calculators/framework/calculator.h"

namespace hydrova::calc {

Value subPanelPage(const SubPanel& panel, const Calculator& calc) {
  Value buttons = Value::array();
  for (const auto& button : panel.buttons) {
    buttons.push_back(Value{{"kind", "button"}, {"id", button.action}, {"text", button.text}});
  }
  Value page{{"kind", "subPanel"},
             {"toolId", calc.tool().id},
             {"title", panel.title},
             {"children", panel.content ? panel.content(calc) : Value::array()},
             {"buttons", std::move(buttons)}};
  if (!panel.height.empty()) page["height"] = panel.height;
  if (!panel.closeAction.empty()) page["closeId"] = panel.closeAction;
  return page;
}

}  // namespace hydrova::calc
