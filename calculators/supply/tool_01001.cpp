// 生活给水管水力详算: velocity and Hazen-Williams head losses of one supply
// pipe run, with the economic-velocity check of its system type.
#include "calculators/framework/calculator.h"
#include "calculators/framework/form.h"
#include "calculators/framework/pipe_choice.h"
#include "calculators/tools.h"
#include "core/display/display.h"
#include "core/hydraulics/economic_velocity.h"
#include "core/hydraulics/hazen_williams.h"
#include "core/hydraulics/option_lists.h"

#include <array>
#include <cctype>

namespace hydrova::calc {
namespace {

using namespace form;

PipeChoice supplyPipe() {
  PipeChoice choice;
  choice.family = "Pipe_Supply";
  return choice;
}

const PipeChoice kPipe = supplyPipe();

Record initialState() {
  Record s = Record::object();
  s["S_压力主单位"] = "";
  s["I_系统类型id"] = -1;
  s["I_管材id"] = -1;
  s["I_管径id"] = -1;
  s["S_流量单位id"] = "";
  s["B_按内径计算"] = true;
  for (const char* key : {"S_海澄威廉系数", "S_管道计算内径_mm", "S_管长_m", "S_局部水损_百分之", "S_流量_tmp",
                          "S_管径符号", "S_管径_mm", "S_系统类型", "S_管材", "S_实际计算管径_mm", "S_流量_ls",
                          "S_流量_lm", "S_流量_m3h", "S_流量_m3s", "S_平均流速_ms",
                          "S_单位长度水头损失_mh2om", "S_单位长度水头损失_kpam", "S_单位长度水头损失_mpam",
                          "S_沿程水头损失_mh2o", "S_沿程水头损失_kpa", "S_沿程水头损失_mpa",
                          "S_局部水头损失_mh2o", "S_局部水头损失_kpa", "S_局部水头损失_mpa",
                          "S_全部水头损失_mh2o", "S_全部水头损失_kpa", "S_全部水头损失_mpa", "S_速度规则"}) {
    s[key] = "";
  }
  s["B_符合经济流速"] = true;
  return s;
}

Record initialDisplay() {
  Record d = Record::object();
  for (const char* key : {"S_流量_ls", "S_流量_lm", "S_流量_m3h", "S_流量_m3s", "S_平均流速_ms", "S_单位长度水头损失",
                          "S_沿程水头损失", "S_局部水头损失", "S_全部水头损失"}) {
    d[key] = "";
  }
  return d;
}

void setDefaults(Calculator& calc) {
  Record& s = calc.state();
  s["I_系统类型id"] = 101;
  s["I_管径id"] = 0;
  s["S_流量单位id"] = "L/s";
  s["B_按内径计算"] = true;
  s["S_管长_m"] = "100";
  s["S_局部水损_百分之"] = "30";
  s["S_流量_tmp"] = "10";
  kPipe.chooseFirstMaterial(calc);
}

std::string lowerCase(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Each loss in MPa from the routine, also in mH2O and kPa.
bool fillPressures(Record& s, const Record& loss) {
  struct Pressure {
    const char* name;
    const char* mpa;
    const char* mh2o;
    const char* kpa;
  };
  static constexpr std::array<Pressure, 4> kPressures{{
      {"S_单位长度水头损失_mpam", "S_单位长度水头损失_mpam", "S_单位长度水头损失_mh2om", "S_单位长度水头损失_kpam"},
      {"S_沿程水头损失_mpa", "S_沿程水头损失_mpa", "S_沿程水头损失_mh2o", "S_沿程水头损失_kpa"},
      {"S_局部水头损失_mpa", "S_局部水头损失_mpa", "S_局部水头损失_mh2o", "S_局部水头损失_kpa"},
      {"S_全部水头损失_mpa", "S_全部水头损失_mpa", "S_全部水头损失_mh2o", "S_全部水头损失_kpa"},
  }};
  for (const auto& p : kPressures) {
    const auto converted = convertPressure("MPa", loss[p.name]);
    if (!converted) return false;
    s[p.mpa] = loss[p.name];
    s[p.mh2o] = (*converted)["S_mh2o"];
    s[p.kpa] = (*converted)["S_kpa"];
  }
  return true;
}

bool calculate(Calculator& calc) {
  Record& s = calc.state();
  const bool useInner = s.value("B_按内径计算", false);
  std::vector<InputField> required = {
      {"海澄威廉系数", s["S_海澄威廉系数"]}, {"流量", s["S_流量_tmp"]}, {"管长", s["S_管长_m"]}};
  if (useInner) required.emplace_back("计算内径", s["S_管道计算内径_mm"]);
  if (!checkInputs(calc.toastSink(), required)) return false;

  s["S_系统类型"] = optionText(systemTypeOptions(), s["I_系统类型id"]);
  s["S_管材"] = optionText(calc.list("I_管材id"), s["I_管材id"]);

  const auto flow = convertFlow(calc.text("S_流量单位id"), s["S_流量_tmp"]);
  if (!flow) return false;
  s["S_流量_ls"] = (*flow)["S_ls"];
  s["S_流量_lm"] = (*flow)["S_lm"];
  s["S_流量_m3s"] = (*flow)["S_m3s"];
  s["S_流量_m3h"] = (*flow)["S_m3h"];

  const auto loss = hazenWilliamsLoss(s["S_海澄威廉系数"], s["S_流量_m3s"], s["S_管径_mm"], s["S_管道计算内径_mm"],
                                      s["S_管长_m"], s["S_局部水损_百分之"], useInner);
  if (!loss) return false;
  s["S_实际计算管径_mm"] = (*loss)["S_实际计算管径_mm"];
  s["S_平均流速_ms"] = (*loss)["S_平均流速_ms"];
  if (!fillPressures(s, *loss)) return false;

  // The rule is read by the nominal size, whatever diameter was computed with.
  const Record rule = checkEconomicVelocity(s["S_管径符号"], s["S_管径_mm"], s["I_系统类型id"].get<int>(),
                                            s["S_平均流速_ms"]);
  s["S_速度规则"] = rule["S_SpeedRule"];
  s["B_符合经济流速"] = rule["B_IsGoodSpeed"];

  fillDisplay(s, calc.display());
  // Unit losses are small: six places keep them readable in every unit.
  FormatOverrides sixPlaces;
  sixPlaces.decimalPlaces = 6;
  calc.display()["S_单位长度水头损失"] =
      formatNumber(s["S_单位长度水头损失_" + lowerCase(calc.text("S_压力主单位")) + "m"], sixPlaces);
  return true;
}

Value inputs(const Calculator& calc) {
  return rows({
      row("系统类型：", {select(calc, "I_系统类型id", systemTypeOptions())}),
      kPipe.materialRow(calc, "管材："),
      row("海威系数：", {number(calc, "S_海澄威廉系数", placeholder("请输入海澄-威廉系数"))}),
      valueWithUnit(calc, "流量：", "S_流量_tmp", "S_流量单位id", flowUnits(), placeholder("请输入流量")),
      kPipe.sizeRow(calc, "管径："),
      row("管长m：", {number(calc, "S_管长_m", placeholder("请输入管长(m)")), label("局部水损：", 1),
                     select(calc, "S_局部水损_百分之", percentOptions(100))}),
  });
}

Value results(const Calculator& calc) {
  const std::string unit = calc.text("S_流量单位id");
  const std::string pressure = calc.text("S_压力主单位");
  return rows({
      shownWhen(unit != "L/s", result(calc, "流量：", "S_流量_ls", "L/s")),
      shownWhen(unit != "m3/h", result(calc, "流量：", "S_流量_m3h", "m3/h")),
      shownWhen(unit != "m3/s", result(calc, "流量：", "S_流量_m3s", "m3/s")),
      result(calc, "平均流速：", "S_平均流速_ms", "m/s", !calc.state().value("B_符合经济流速", true)),
      result(calc, "沿程单位水损：", "S_单位长度水头损失", pressure + "/m"),
      result(calc, "沿程水头损失：", "S_沿程水头损失", pressure),
      result(calc, "局部水头损失：", "S_局部水头损失", pressure),
      result(calc, "全部水头损失：", "S_全部水头损失", pressure),
      note(calc.text("S_速度规则")),
  });
}

ToolDefinition define() {
  ToolDefinition tool;
  tool.id = 1001;
  tool.category = 1;
  tool.title = "生活给水管水力详算";
  tool.hint = "生活给水管水力详细计算";
  tool.data = {{"datebase", "pipe"}};
  tool.initialState = initialState();
  tool.initialDisplay = initialDisplay();
  tool.savedFields = {"I_系统类型id", "I_管材id",         "I_管径id",   "S_海澄威廉系数",    "S_流量单位id",
                      "B_按内径计算", "S_管道计算内径_mm", "S_管长_m", "S_局部水损_百分之", "S_流量_tmp"};
  tool.onData = [](Calculator& calc) { kPipe.fillMaterials(calc); };
  tool.setDefaults = setDefaults;
  kPipe.addHandlers(tool);
  tool.calculate = calculate;
  tool.inputs = inputs;
  tool.results = results;
  tool.reportOptions = reportWithPlaces({{"单位长度水头损失", 6}});
  return tool;
}

}  // namespace

const ToolDefinition& tool01001() {
  static const ToolDefinition kTool = define();
  return kTool;
}

}  // namespace hydrova::calc
