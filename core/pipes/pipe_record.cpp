#include "core/pipes/pipe_record.h"

#include "core/display/range_bound.h"
#include "core/display/record_decimal.h"

#include <string_view>

namespace hydrova {
namespace {

std::vector<std::string> splitAtBar(const std::string& joined) {
  std::vector<std::string> parts;
  if (joined.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = joined.find('|', start);
    parts.emplace_back(joined.substr(start, bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

}  // namespace

const Value& pipeColumn(const Value& pipe, PipeColumn column) {
  static const Value kAbsent;
  auto index = static_cast<std::size_t>(column);
  if (!pipe.is_array() || index >= pipe.size()) return kAbsent;
  return pipe[index];
}

std::string pipeText(const Value& pipe, PipeColumn column) { return valueText(pipeColumn(pipe, column)); }

std::optional<long long> pipeId(const Value& pipe) {
  std::optional<Decimal> id = finiteDecimalOf(pipeColumn(pipe, PipeColumn::id));
  // Ids are small whole numbers; anything else matches no family.
  if (!id || !id->isInteger() || id->abs().gt(Decimal(1'000'000'000'000LL))) return std::nullopt;
  return static_cast<long long>(id->toNumber());
}

std::vector<std::string> pipeSizes(const Value& pipe) { return splitAtBar(pipeText(pipe, PipeColumn::Diamter)); }

std::vector<std::string> pipeInnerDiameters(const Value& pipe) {
  return splitAtBar(pipeText(pipe, PipeColumn::InnerDiamter));
}

std::vector<Option> pipeSizeOptions(const Value& pipe) {
  std::string prefix = pipeText(pipe, PipeColumn::Prefix);
  std::vector<Option> options;
  std::vector<std::string> sizes = pipeSizes(pipe);
  for (std::size_t position = 0; position < sizes.size(); ++position) {
    options.push_back({Value(position), prefix + sizes[position]});
  }
  return options;
}

std::vector<Option> pipeMaterialOptions(const Value& pipes) {
  std::vector<Option> options;
  if (!pipes.is_array()) return options;
  for (const Value& pipe : pipes) {
    options.push_back({pipeColumn(pipe, PipeColumn::id), pipeText(pipe, PipeColumn::PipeName)});
  }
  return options;
}

std::string pipeEquivalentRoughness(const Value& pipe) {
  return pickRangeBound(pipeColumn(pipe, PipeColumn::DangLiangCuCaoDu_Hydrant));
}

}  // namespace hydrova
