#include "core/hydraulics/hazen_williams.h"

#include "core/display/diagnostics.h"
#include "core/hydraulics/routine_failure.h"
#include "core/record/formula_value.h"

namespace hydrova {

std::optional<Record> hazenWilliamsLoss(const Value& c, const Value& flow, const Value& nominalSize,
                                        const Value& innerDiameter, const Value& length,
                                        const Value& localLossPercent, bool useInner) {
  try {
    const Value& diameter = useInner ? innerDiameter : nominalSize;
    std::string dj = evalFormula("{计算管径}/1000", {{"计算管径", diameter}});
    // kPa per metre.
    std::string unitLoss = evalFormula("105*{海曾威廉系数}**(-1.85)*{计算管径}**(-4.87)*{流量}**(1.85)",
                                       {{"海曾威廉系数", c}, {"计算管径", dj}, {"流量", flow}});
    std::string unitLossMpa = evalFormula("{单位长度水头损失}/1000", {{"单位长度水头损失", unitLoss}});
    std::string velocity = evalFormula("{流量}/(PI()*({计算管径}/2)**2)", {{"流量", flow}, {"计算管径", dj}});
    std::string friction = evalFormula("({单位长度水头损失}/1000)*{管长}",
                                       {{"单位长度水头损失", unitLoss}, {"管长", length}});
    std::string local = evalFormula("{沿程水头损失}*{局部水头损失百分比}/100",
                                    {{"沿程水头损失", friction}, {"局部水头损失百分比", localLossPercent}});
    std::string total = evalFormula("{沿程水头损失}+{局部水头损失}",
                                    {{"沿程水头损失", friction}, {"局部水头损失", local}});
    return Record{{"S_实际计算管径_mm", diameter},    {"S_平均流速_ms", velocity},
                  {"S_单位长度水头损失_mpam", unitLossMpa}, {"S_沿程水头损失_mpa", friction},
                  {"S_局部水头损失_mpa", local},      {"S_全部水头损失_mpa", total}};
  } catch (...) {
    logDiagnostic("计算给水流速和水头损失时出错:" +
                  hydraulics::failureMessage(std::current_exception(), "计算过程发生未知错误！"));
    return std::nullopt;
  }
}

}  // namespace hydrova
