#include "calculators/framework/calculator.h"

#include "calculators/framework/percent_decode.h"
#include "core/display/display_record.h"

#include <exception>

namespace hydrova::calc {
namespace {

const Value& nullValue() {
  static const Value kNull;
  return kNull;
}

const std::vector<Option>& noOptions() {
  static const std::vector<Option> kNone;
  return kNone;
}

}  // namespace

std::string errorMessage(std::string_view message) { return "出错：" + std::string(message); }

Calculator::Calculator(const ToolDefinition& tool, ToastSink toast)
    : tool_(tool), toast_(std::move(toast)), state_(tool.initialState), display_(tool.initialDisplay) {}

std::string Calculator::text(std::string_view key) const {
  const auto found = state_.find(key);
  return found == state_.end() ? std::string() : valueText(*found);
}

const Value& Calculator::table(std::string_view key) const {
  const auto found = tables_.find(key);
  return found == tables_.end() ? nullValue() : *found;
}

std::vector<Option>& Calculator::list(std::string_view key) {
  auto found = lists_.find(key);
  if (found == lists_.end()) found = lists_.emplace(std::string(key), std::vector<Option>{}).first;
  return found->second;
}

const std::vector<Option>& Calculator::list(std::string_view key) const {
  const auto found = lists_.find(key);
  return found == lists_.end() ? noOptions() : found->second;
}

Value& Calculator::work(std::string_view name) { return work_[std::string(name)]; }

const Value& Calculator::work(std::string_view name) const {
  const auto found = work_.find(name);
  return found == work_.end() ? nullValue() : *found;
}

void Calculator::receiveData(const Record& data) {
  tables_ = data;
  const std::string templateKey = "calcbook_" + tool_.paddedId();
  if (const auto found = data.find(templateKey); found != data.end() && found->is_string()) {
    template_ = percentDecode(found->get_ref<const std::string&>());
  }
  if (tool_.onData) tool_.onData(*this);
  if (!template_) toast(errorMessage("获取计算书数据失败！"));
}

void Calculator::restore(const Record& saved) {
  restoring_ = true;
  if (tool_.savesWholeState) {
    for (const auto& [key, value] : saved.items()) state_[key] = value;
    restoring_ = false;
    return;
  }
  try {
    for (const auto& key : tool_.savedFields) {
      const auto value = saved.find(key);
      if (value == saved.end()) continue;
      state_[key] = *value;
      if (const auto handler = tool_.onChange.find(key); handler != tool_.onChange.end()) handler->second(*this);
    }
  } catch (const std::exception&) {
    // A saved record that no longer fits the tables restores what it could;
    // the calculation that follows names the first missing input.
  }
  restoring_ = false;
}

void Calculator::setDefaults() {
  if (tool_.setDefaults) tool_.setDefaults(*this);
}

bool Calculator::calculate(const std::string& pressureMainUnit) {
  state_["S_压力主单位"] = pressureMainUnit;
  clearResults(display_);
  calculated_ = false;
  try {
    if (!tool_.calculate || !tool_.calculate(*this)) return false;
  } catch (const std::exception& error) {
    toast(errorMessage(error.what()));
    return false;
  }
  calculated_ = true;
  return true;
}

Record Calculator::savedInputs() const {
  if (tool_.savesWholeState) return state_;
  Record saved = Record::object();
  for (const auto& key : tool_.savedFields) {
    if (const auto value = state_.find(key); value != state_.end()) saved[key] = *value;
  }
  return saved;
}

Calculator::Report Calculator::report() const {
  if (!template_) return {std::nullopt, "获取计算书失败，请刷新重试！"};
  if (!calculated_) return {std::string(), "请先完成计算！"};
  try {
    const CalcBookOptions options = tool_.reportOptions ? tool_.reportOptions(*this) : CalcBookOptions{};
    return {renderCalcBook(*template_, state_, options), {}};
  } catch (const std::exception& error) {
    return {std::nullopt, errorMessage(error.what())};
  }
}

namespace {

// "delete:3" names the action "delete" with the argument "3".
std::pair<std::string_view, std::string_view> splitId(std::string_view id) {
  const auto colon = id.find(':');
  if (colon == std::string_view::npos) return {id, {}};
  return {id.substr(0, colon), id.substr(colon + 1)};
}

}  // namespace

bool Calculator::act(std::string_view id) {
  const auto [name, argument] = splitId(id);
  const auto action = tool_.actions.find(name);
  if (action == tool_.actions.end()) return false;
  try {
    action->second(*this, argument);
  } catch (const std::exception& error) {
    toast(errorMessage(error.what()));
  }
  return true;
}

namespace {

// Text stays text, numbers numbers and flags flags: a command from the
// screen cannot turn a choice id into text that the steps would trip over.
bool sameKind(const Value& current, const Value& next) {
  if (current.is_null()) return true;
  if (current.is_number()) return next.is_number();
  return current.type() == next.type();
}

}  // namespace

bool Calculator::change(std::string_view key, Value value) {
  const auto field = state_.find(key);
  if (field == state_.end()) {
    const auto [name, argument] = splitId(key);
    const auto edit = tool_.edits.find(name);
    if (edit == tool_.edits.end()) return false;
    try {
      edit->second(*this, argument, value);
    } catch (const std::exception& error) {
      toast(errorMessage(error.what()));
    }
    return true;
  }
  if (!sameKind(*field, value)) return false;
  *field = std::move(value);
  if (const auto handler = tool_.onChange.find(key); handler != tool_.onChange.end()) {
    try {
      handler->second(*this);
    } catch (const std::exception& error) {
      toast(errorMessage(error.what()));
    }
  }
  return true;
}

}  // namespace hydrova::calc
