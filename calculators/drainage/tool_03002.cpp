// 生活排水(当量法): design flow of a drainage section from its fixture units,
// then the smallest horizontal pipe that carries it and the stack size of
// the chosen venting arrangement. A tally panel adds up fixture units.
#include "calculators/framework/calculator.h"
#include "calculators/framework/form.h"
#include "calculators/framework/pipe_choice.h"
#include "calculators/tools.h"
#include "core/display/display.h"
#include "core/display/record_decimal.h"
#include "core/hydraulics/option_lists.h"
#include "core/hydraulics/partial_flow.h"
#include "core/hydraulics/stack_capacity.h"
#include "core/record/formula_value.h"

#include <charconv>

namespace hydrova::calc {
namespace {

using namespace form;

struct BuildingUse {
  int value;
  const char* text;
  const char* alpha;
  const char* alphaHint;
};

// The building-use coefficient α of the fixture-unit formula.
constexpr BuildingUse kBuildingUses[] = {
    {1,
     "住宅、宿舍（居室内设卫生间）、宾馆、酒店式公寓、医院、疗养院、幼儿园、养老院的卫生间 α=1.5",
     "1.5", "1.5"},
    {2,
     "旅馆、办公楼、商场、图书馆、书店、客运中心、航站楼、会展中心、中小学教学楼、食堂或营业餐厅等其他公共建筑的盥洗室和厕所间 "
     "α=2.0~2.5",
     "2.0", "2.0~2.5"},
};

const std::vector<Option>& buildingUseOptions() {
  static const std::vector<Option> kOptions = [] {
    std::vector<Option> options;
    for (const auto& use : kBuildingUses) options.push_back(Option{use.value, use.text});
    return options;
  }();
  return kOptions;
}

PipeChoice drainPipe() {
  PipeChoice choice;
  choice.family = "Pipe_Drainage";
  return choice;
}

const PipeChoice kPipe = drainPipe();

Record initialState() {
  Record s = Record::object();
  s["S_压力主单位"] = "";
  s["I_建筑物用途id"] = 1;
  for (const char* key : {"S_建筑物用途", "S_建筑α值", "S_建筑α值hint", "S_管段当量", "S_最大卫生器具排水额定流量_ls"}) {
    s[key] = "";
  }
  s["I_管材id"] = 77;
  for (const char* key : {"S_管材", "S_坡度_千分之", "S_充满度"}) s[key] = "";
  s["I_立管类型id"] = 2;
  for (const char* key : {"S_立管形式", "S_排水额定流量累计_ls", "S_设计秒流量初算_ls", "S_设计秒流量_ls",
                          "S_设计秒流量_m3h", "S_设计秒流量_m3s"}) {
    s[key] = "";
  }
  s["B_按内径计算"] = true;
  for (const char* key : {"S_管径符号", "S_管径_mm", "S_平均流速_ms", "S_横管排水能力_ls", "S_横管排水能力_m3h",
                          "S_横管排水能力_m3s", "S_立管管径_mm", "S_立管排水能力_ls", "S_立管排水能力_m3h",
                          "S_立管排水能力_m3s"}) {
    s[key] = "";
  }
  return s;
}

Record initialDisplay() {
  Record d = Record::object();
  for (const char* key : {"S_设计秒流量_ls", "S_横管管径", "S_横管排水能力_ls", "S_立管管径", "S_立管排水能力_ls"}) {
    d[key] = "";
  }
  return d;
}

std::vector<std::string> allFields() {
  const Record state = initialState();
  std::vector<std::string> keys;
  for (auto field = state.begin(); field != state.end(); ++field) {
    if (field.key() != "S_压力主单位") keys.push_back(field.key());
  }
  return keys;
}

const BuildingUse* buildingUse(const Value& value) {
  for (const auto& use : kBuildingUses) {
    if (value.is_number_integer() && value.get<int>() == use.value) return &use;
  }
  return nullptr;
}

void chooseBuildingUse(Calculator& calc) {
  if (calc.restoring()) return;  // the saved α stays as it was typed
  const BuildingUse* use = buildingUse(calc.state()["I_建筑物用途id"]);
  if (!use) return;
  calc.state()["S_建筑α值"] = use->alpha;
  calc.state()["S_建筑α值hint"] = use->alphaHint;
}

void setDefaults(Calculator& calc) {
  Record& s = calc.state();
  s["I_建筑物用途id"] = 1;
  s["S_建筑物用途"] = "";
  s["S_管段当量"] = "5.5";
  s["S_最大卫生器具排水额定流量_ls"] = "1.5";
  s["I_管材id"] = 77;
  s["S_坡度_千分之"] = "26";
  s["S_充满度"] = "0.5";
  s["I_立管类型id"] = 2;
  s["S_立管形式"] = "";
  chooseBuildingUse(calc);
}

// qp = 0.12·α·√Np + qmax, but never more than the fixtures' own flows added
// up (0.33 L/s per fixture unit).
void designFlow(Record& s) {
  s["S_排水额定流量累计_ls"] = evalFormula("{管段当量}*0.33", {{"管段当量", s["S_管段当量"]}});
  s["S_设计秒流量初算_ls"] = evalFormula("0.12*{建筑α值}*{管段当量}**0.5+{最大器具流量}",
                                         {{"建筑α值", s["S_建筑α值"]},
                                          {"管段当量", s["S_管段当量"]},
                                          {"最大器具流量", s["S_最大卫生器具排水额定流量_ls"]}});
  const bool cumulativeSmaller = decimalOf(s["S_排水额定流量累计_ls"]).lt(decimalOf(s["S_设计秒流量初算_ls"]));
  const Value flow = cumulativeSmaller ? s["S_排水额定流量累计_ls"] : s["S_设计秒流量初算_ls"];
  const auto converted = convertFlow("L/s", flow);
  if (!converted) throw std::invalid_argument("设计秒流量换算失败");
  s["S_设计秒流量_ls"] = (*converted)["S_ls"];
  s["S_设计秒流量_m3h"] = (*converted)["S_m3h"];
  s["S_设计秒流量_m3s"] = (*converted)["S_m3s"];
}

void fillFlows(Record& s, const std::string& prefix, std::string_view unit, const Value& capacity) {
  const auto converted = convertFlow(unit, capacity);
  if (!converted) throw std::invalid_argument(prefix + "换算失败");
  s["S_" + prefix + "_ls"] = (*converted)["S_ls"];
  s["S_" + prefix + "_m3h"] = (*converted)["S_m3h"];
  s["S_" + prefix + "_m3s"] = (*converted)["S_m3s"];
}

bool horizontalPipe(Calculator& calc) {
  Record& s = calc.state();
  s["B_按内径计算"] = true;
  const Value& pipe = kPipe.material(calc);
  s["S_管材"] = pipeText(pipe, PipeColumn::PipeName);
  const Record chosen = selectPipeByCapacity(pipe, s["S_坡度_千分之"], s["S_充满度"], s["S_设计秒流量_m3s"], true);
  if (const std::string error = chosen.value("error", ""); !error.empty()) {
    calc.toast(error);
    return false;
  }
  fillFlows(s, "横管排水能力", "m3/s", chosen["S_流量_m3s"]);
  s["S_管径符号"] = chosen["S_管径符号"];
  s["S_管径_mm"] = chosen["S_管径_mm"];
  s["S_平均流速_ms"] = chosen["S_平均流速_ms"];
  fillDisplay(s, calc.display());
  calc.display()["S_横管管径"] = calc.text("S_管径符号") + calc.text("S_管径_mm");
  return true;
}

bool stack(Calculator& calc) {
  Record& s = calc.state();
  const Record chosen = stackCapacity(s["I_立管类型id"].get<int>(), s["S_设计秒流量_ls"], s["S_管径符号"]);
  if (const std::string error = chosen.value("error", ""); !error.empty()) {
    calc.toast(error);
    return false;
  }
  fillFlows(s, "立管排水能力", "L/s", chosen["S_立管排水能力_ls"]);
  s["S_立管管径_mm"] = chosen["S_立管管径_mm"];
  fillDisplay(s, calc.display());
  calc.display()["S_立管管径"] = calc.text("S_管径符号") + calc.text("S_立管管径_mm");
  return true;
}

bool calculate(Calculator& calc) {
  Record& s = calc.state();
  if (!checkInputs(calc.toastSink(), {{"建筑α值", s["S_建筑α值"]},
                                      {"管段当量", s["S_管段当量"]},
                                      {"最大器具流量", s["S_最大卫生器具排水额定流量_ls"]},
                                      {"横管坡度", s["S_坡度_千分之"]},
                                      {"充满度", s["S_充满度"]}})) {
    return false;
  }
  if (decimalOf(s["S_充满度"]).gt(Decimal(1))) {
    calc.toast("排水管道充满度取值应大于0且小于等于1");
    return false;
  }
  // The report names the chosen use and stack type, so their texts go in.
  s["S_建筑物用途"] = optionText(buildingUseOptions(), s["I_建筑物用途id"]);
  s["S_立管形式"] = optionText(stackTypeOptions(), s["I_立管类型id"]);
  designFlow(s);
  fillDisplay(s, calc.display());
  return horizontalPipe(calc) && stack(calc);
}

// The tally panel: one line per fixture of the fixture table, its unit and
// count editable, and the number of identical sections the sum is for.
constexpr const char* kFixtureTable = "datebase_DrainageWaterFlowDL";
constexpr const char* kTallyPanel = "tally";

void fillTally(Calculator& calc) {
  const Value& fixtures = calc.table(kFixtureTable);
  calc.work("sections") = "1";
  // Taken after every other working value exists: adding one moves them.
  Value& lines = calc.work("tally");
  lines = Value::array();
  if (!fixtures.is_array() || fixtures.empty()) {
    calc.toast(errorMessage("获取卫生器具排水当量数据失败！"));
    return;
  }
  // Exactly two decimals: every unit of the table is at least 0.15, so one
  // significant digit never asks for more places.
  FormatOverrides twoPlaces;
  twoPlaces.decimalPlaces = 2;
  twoPlaces.significantDigits = 1;
  twoPlaces.keepTrailingZeros = true;
  for (const auto& fixture : fixtures) {
    if (!fixture.is_array() || fixture.size() < 4) continue;
    lines.push_back(Value{{"id", fixture[0]},
                          {"FName", valueText(fixture[1])},
                          {"FFlow", valueText(fixture[2])},
                          {"FDL", formatNumber(fixture[3], twoPlaces)},
                          {"FNum", "0"}});
  }
}

void receiveTables(Calculator& calc) {
  kPipe.fillMaterials(calc);
  fillTally(calc);
}

// The tally line an edit or a field id names ("unit:3" is line 3, from 1).
Value* tallyLine(Calculator& calc, std::string_view argument) {
  Value& lines = calc.work("tally");
  int line = 0;
  const auto end = argument.data() + argument.size();
  if (const auto [last, error] = std::from_chars(argument.data(), end, line); error != std::errc() || last != end) {
    return nullptr;
  }
  if (line <= 0 || !lines.is_array() || static_cast<std::size_t>(line) > lines.size()) return nullptr;
  return &lines[static_cast<std::size_t>(line - 1)];
}

void editTallyField(Calculator& calc, std::string_view argument, const Value& value, const char* field) {
  if (Value* line = tallyLine(calc, argument); line && value.is_string()) (*line)[field] = value;
}

void clearTally(Calculator& calc, std::string_view) {
  for (auto& line : calc.work("tally")) line["FNum"] = "0";
}

// Σ count × unit, times the identical sections, becomes the section's fixture
// units; a tally that adds up to nothing leaves them as they were.
void confirmTally(Calculator& calc, std::string_view) {
  const Value& lines = calc.work("tally");
  std::vector<InputField> fields;
  for (const auto& line : lines) {
    const std::string quoted = "\"" + line.value("FName", "") + "\"";
    fields.emplace_back(quoted + "当量", line["FDL"]);
    fields.emplace_back(quoted + "数量", line["FNum"]);
  }
  if (!checkInputs(calc.toastSink(), fields, false)) return;
  std::string units = "0";
  for (const auto& line : lines) {
    units = evalFormula("{合计}+{数量}*{当量}", {{"合计", units}, {"数量", line["FNum"]}, {"当量", line["FDL"]}});
  }
  units = evalFormula("{合计}*{相同管段数}", {{"合计", units}, {"相同管段数", calc.work("sections")}});
  if (!decimalOf(units).isZero()) calc.state()["S_管段当量"] = formatNumber(units);
  calc.closePanel();
}

Value cellField(std::string id, const Value& value) {
  return Value{{"kind", "number"}, {"id", std::move(id)}, {"value", valueText(value)}};
}

Value tallyContent(const Calculator& calc) {
  std::vector<std::vector<Value>> cells;
  int line = 0;
  for (const auto& fixture : calc.work("tally")) {
    ++line;
    cells.push_back({Value(fixture.value("FName", "")), cellField("unit:" + std::to_string(line), fixture["FDL"]),
                     cellField("count:" + std::to_string(line), fixture["FNum"])});
  }
  return rows({table({"给水配件名称", "当量", "数量"}, std::move(cells)),
               row("相同管段数：", {cellField("sections", calc.work("sections"))})});
}

SubPanel tallyPanel() {
  SubPanel panel;
  panel.title = "当量统计";
  panel.buttons = {{"清 零", "tally-clear"}, {"确 定", "tally-confirm"}};
  panel.closeAction = "tally-close";
  panel.content = tallyContent;
  return panel;
}

Value inputs(const Calculator& calc) {
  return rows({
      row({radio(calc, "I_建筑物用途id", buildingUseOptions())}),
      row("建筑α值：", {number(calc, "S_建筑α值", placeholder(calc.text("S_建筑α值hint")))}),
      row("管段当量：", {number(calc, "S_管段当量"), button("tally-open", "…", "link")}),
      row("最大器具流量：", {number(calc, "S_最大卫生器具排水额定流量_ls"), label("L/s", 1)}),
      kPipe.materialRow(calc, "横管材质："),
      row("横管坡度(‰)：", {number(calc, "S_坡度_千分之")}),
      row("充满度(0~1)：", {number(calc, "S_充满度", placeholder("0~1"))}),
      row("立管类型：", {select(calc, "I_立管类型id", stackTypeOptions())}),
  });
}

Value results(const Calculator& calc) {
  return rows({
      result(calc, "设计秒流量：", "S_设计秒流量_ls", "L/s"),
      row({result(calc, "横管管径：", "S_横管管径", ""), result(calc, " 排水能力：", "S_横管排水能力_ls", "L/s")}),
      row({result(calc, "立管管径：", "S_立管管径", ""), result(calc, " 排水能力：", "S_立管排水能力_ls", "L/s")}),
  });
}

ToolDefinition define() {
  ToolDefinition tool;
  tool.id = 3002;
  tool.category = 3;
  tool.title = "生活排水(当量法)";
  tool.hint = "采用当量法计算生活排水设计秒流量";
  tool.data = {{"datebase", "pipe"}, {"datebase", "DrainageWaterFlowDL"}};
  tool.initialState = initialState();
  tool.initialDisplay = initialDisplay();
  tool.savedFields = allFields();
  tool.onData = receiveTables;
  tool.setDefaults = setDefaults;
  tool.onChange["I_建筑物用途id"] = chooseBuildingUse;
  tool.panels[kTallyPanel] = tallyPanel();
  tool.actions["tally-open"] = [](Calculator& calc, std::string_view) { calc.openPanel(kTallyPanel); };
  tool.actions["tally-close"] = [](Calculator& calc, std::string_view) { calc.closePanel(); };
  tool.actions["tally-clear"] = clearTally;
  tool.actions["tally-confirm"] = confirmTally;
  tool.edits["unit"] = [](Calculator& calc, std::string_view line, const Value& value) {
    editTallyField(calc, line, value, "FDL");
  };
  tool.edits["count"] = [](Calculator& calc, std::string_view line, const Value& value) {
    editTallyField(calc, line, value, "FNum");
  };
  tool.edits["sections"] = [](Calculator& calc, std::string_view, const Value& value) {
    if (value.is_string()) calc.work("sections") = value;
  };
  tool.calculate = calculate;
  tool.inputs = inputs;
  tool.results = results;
  tool.reportOptions = reportWithPlaces({{"单位长度水头损失", 6}});
  return tool;
}

}  // namespace

const ToolDefinition& tool03002() {
  static const ToolDefinition kTool = define();
  return kTool;
}

}  // namespace hydrova::calc
