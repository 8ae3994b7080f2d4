#include "core/pipes/pipe_families.h"

#include "core/display/diagnostics.h"
#include "core/pipes/pipe_record.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace hydrova {
namespace {

struct IdRange {
  long long first;
  long long last;  // inclusive
};

struct Family {
  std::string_view name;
  std::vector<IdRange> ids;
};

const std::vector<Family>& families() {
  static const std::vector<Family> kFamilies = {
      {"Pipe_Supply", {{1, 76}}},
      {"Pipe_Drainage", {{4, 9}, {77, 108}, {117, 118}}},
      {"Pipe_OutsideSupply_SuLiaoGuan", {{1, 2}, {10, 14}, {21, 29}, {31, 76}}},
      {"Pipe_OutsideSupply_HunNingTuGuan", {{3, 3}, {109, 116}}},
      {"Pipe_OutsideSupply", {{1, 76}, {109, 116}}},
      {"Pipe_Hydrant_DangLiangCuCaoDuNotEmpty", {{1, 9}, {15, 20}, {23, 33}}},
      {"Pipe_Hydrant_NeiChenShuiNiZhuTieGuan", {{3, 3}}},
      // Material 30 has no Hazen-Williams coefficient for hydrants.
      {"Pipe_Hydrant_HW_HydrantNotEmpty", {{1, 9}, {15, 20}, {23, 29}, {31, 33}}},
      {"Pipe_Hydrant_OnlyForStopPumpPress", {{3, 9}, {23, 29}}},
      {"Pipe_Sprinkler", {{1, 9}, {15, 20}, {31, 33}}},
      {"Pipe_WaterSpray", {{4, 9}, {15, 20}}},
  };
  return kFamilies;
}

constexpr std::string_view kAllPipes = "Pipe_All";

}  // namespace

bool pipeFamilyContains(std::string_view family, long long id) {
  if (family == kAllPipes) return true;
  auto found = std::find_if(families().begin(), families().end(),
                            [&](const Family& f) { return f.name == family; });
  if (found == families().end()) return false;
  return std::any_of(found->ids.begin(), found->ids.end(),
                     [&](const IdRange& range) { return range.first <= id && id <= range.last; });
}

Value filterPipes(const Value& table, const Value& family) {
  if (!table.is_array() || !family.is_string()) {
    logDiagnostic("参数类型错误：第一个参数必须是数组，第二个参数必须是string");
    return Value::array();
  }
  const std::string& name = family.get_ref<const std::string&>();
  if (name == kAllPipes) return table;

  Value chosen = Value::array();
  for (const Value& pipe : table) {
    std::optional<long long> id = pipeId(pipe);
    if (id && pipeFamilyContains(name, *id)) chosen.push_back(pipe);
  }
  return chosen;
}

}  // namespace hydrova
