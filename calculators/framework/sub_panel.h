// `tool-item-sub`: a panel that a calculator shows in place of its tool
// frame, with a title, a close icon, a scrollable content area and a button
// bar of its own (household equivalents, picture lists and the like). The
// panel keeps no state: the calculator owns what it shows, what its buttons
// do and when it is hidden again.
#pragma once

#include "core/record/record.h"

#include <functional>
#include <string>
#include <vector>

namespace hydrova::calc {

class Calculator;

struct SubPanelButton {
  std::string text;
  // The calculator action the button runs (its `func`).
  std::string action;
};

struct SubPanel {
  std::string title;
  // The bottom bar, in order (`buttonConfig`).
  std::vector<SubPanelButton> buttons;
  // `userDefineHeight`, a CSS length; empty: the window height less 105 px.
  std::string height;
  // The action of the close icon (`closeFunc`); empty: the icon does nothing.
  std::string closeAction;
  // The rows of the content area, built from the calculator's state.
  std::function<Value(const Calculator&)> content;
};

// The page node the frame shows while the panel is open. Buttons and the
// close icon carry their action as id, so a click reaches the calculator
// like any other action.
Value subPanelPage(const SubPanel& panel, const Calculator& calc);

}  // namespace hydrova::calc
