// One open calculator: its state and display records, its lists, its copy of
// the fetched tables and its report template, and the lifecycle steps the
// tool frame drives. No I/O: the frame brings the data and keeps the saves.
#pragma once

#include "calculators/framework/tool_definition.h"
#include "core/pipes/option.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hydrova::calc {

using ToastSink = std::function<void(const std::string& message)>;

class Calculator {
 public:
  Calculator(const ToolDefinition& tool, ToastSink toast);

  const ToolDefinition& tool() const { return tool_; }
  Record& state() { return state_; }
  const Record& state() const { return state_; }
  Record& display() { return display_; }
  const Record& display() const { return display_; }

  // The state field as text ("" for null), for the form and the handlers.
  std::string text(std::string_view key) const;

  // A fetched table; null when it did not come.
  const Value& table(std::string_view key) const;
  // Drop-down lists, by the state key they choose.
  std::vector<Option>& list(std::string_view key);
  const std::vector<Option>& list(std::string_view key) const;
  // Other working lists of the calculator (filtered tables, split columns).
  // Adding a new name may move the others: do not hold a reference across it.
  Value& work(std::string_view name);
  const Value& work(std::string_view name) const;

  bool restoring() const { return restoring_; }
  bool calculated() const { return calculated_; }
  bool hasTemplate() const { return template_.has_value(); }
  void toast(const std::string& message) const { toast_(message); }
  // The toast the input checks give.
  const ToastSink& toastSink() const { return toast_; }

  // Lifecycle step 2: keep the tables and the decoded template, fill lists.
  void receiveData(const Record& data);
  // Copies the saved fields back in order, each followed by its handler with
  // restoring() set; the first failure ends the restore silently.
  void restore(const Record& saved);
  void setDefaults();

  // Lifecycle step 4; true when the calculation completed (the inputs are
  // then to be saved). Errors are toasted as "出错：" and their message.
  bool calculate(const std::string& pressureMainUnit);
  // The fields to save after a successful calculation.
  Record savedInputs() const;

  // Lifecycle step 5. The frame toasts the problem; the text is empty before
  // a calculation and missing without a template or on an error.
  struct Report {
    std::optional<std::string> text;
    std::string problem;
  };
  Report report() const;

  // A change by the user: sets the field and runs its handler. A key the
  // state record does not have goes to the tool's edit of that name; false
  // when there is none, or when the value is of another kind than the field's.
  bool change(std::string_view key, Value value);
  // A click on one of the tool's own buttons; false when it has no such action.
  bool act(std::string_view id);

  // The sub-panel shown instead of the frame; "" while the frame shows.
  const std::string& shownPanel() const { return panel_; }
  void openPanel(std::string name) { panel_ = std::move(name); }
  void closePanel() { panel_.clear(); }

  // The calculated flag goes when a row is deleted: the last results no
  // longer describe the list.
  void forgetCalculation() { calculated_ = false; }

 private:
  const ToolDefinition& tool_;
  ToastSink toast_;
  Record state_;
  Record display_;
  Record tables_ = Record::object();
  std::map<std::string, std::vector<Option>, std::less<>> lists_;
  Value work_ = Value::object();
  std::optional<std::string> template_;
  std::string panel_;
  bool restoring_ = false;
  bool calculated_ = false;
};

// "出错：" followed by the message: how every calculation error reads.
std::string errorMessage(std::string_view message);

}  // namespace hydrova::calc
