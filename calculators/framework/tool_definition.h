// What a calculator declares: who it is, what data it needs, its state
// record, its form, its handlers, its calculation and what it saves. The
// framework (Calculator) runs every calculator through the same lifecycle.
#pragma once

#include "app/reference/reference_item.h"
#include "calculators/framework/sub_panel.h"
#include "core/record/record.h"
#include "core/report/calc_book.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hydrova::calc {

class Calculator;

using Handler = std::function<void(Calculator&)>;
// A button of the form or of a panel. Its id is the action's name, or the
// name, ":" and an argument ("delete:3" deletes row 3).
using Action = std::function<void(Calculator&, std::string_view argument)>;
// An input that is no state field (a panel's own table cell), named like an
// action: "count:2" is the count of the panel's row 2.
using Edit = std::function<void(Calculator&, std::string_view argument, const Value& value)>;
// Rows of the form, built afresh from the state at every view.
using FormBuilder = std::function<Value(const Calculator&)>;

struct ToolDefinition {
  int id = 0;
  int category = 0;
  std::string title;
  std::string hint;

  // Tables only: the frame adds the report template ("calcbook", five-digit id).
  app::ReferenceItems data;
  Record initialState = Record::object();
  Record initialDisplay = Record::object();
  // The inputs kept for 30 days after each successful calculation, in the
  // order they are restored (a handler of an earlier field may fill lists
  // that a later one needs).
  std::vector<std::string> savedFields;
  // Tools with row lists keep the whole state record (rows and last results)
  // instead, and restore every field of it as saved.
  bool savesWholeState = false;

  // The tables have arrived: fill the lists. Missing tables are toasted here.
  Handler onData;
  Handler setDefaults;
  // Run after the user changes the field (and, with restoring() set, after
  // the field is restored).
  std::map<std::string, Handler, std::less<>> onChange;
  // The tool's own steps, after the frame's common start. False ends the
  // calculation quietly (a check already said why); errors are thrown.
  std::function<bool(Calculator&)> calculate;
  // Whether the frame's own calculations (once the data are in, and after a
  // settings change) run now; absent: always. A tool with an empty row list
  // has nothing to calculate and must not greet the user with a complaint.
  std::function<bool(const Calculator&)> calculatesAutomatically;
  // Buttons other than the frame's own, and inputs kept outside the state.
  std::map<std::string, Action, std::less<>> actions;
  std::map<std::string, Edit, std::less<>> edits;
  // Sub-panels by name; Calculator::openPanel shows one instead of the frame.
  std::map<std::string, SubPanel, std::less<>> panels;

  FormBuilder inputs;
  FormBuilder results;
  std::function<CalcBookOptions(const Calculator&)> reportOptions;

  // Five digits with leading zeros, as in component and template names.
  std::string paddedId() const;
  // Without leading zeros, as in the saved-input key.
  std::string saveKey() const { return "save_" + std::to_string(id); }
};

// Report options that print the fields whose keys contain a fragment with
// that many decimal places, and change nothing else.
std::function<CalcBookOptions(const Calculator&)> reportWithPlaces(Record placesByKeyFragment);

}  // namespace hydrova::calc
