#include "core/pipes/pipe_families.h"

#include "core/display/diagnostics.h"
#include "core/pipes/pipe_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace hydrova {
namespace {

// Materials 0 … 125 in a shuffled order, so that a family comes back in
// table order only if the filter keeps it.
Value shuffledTable() {
  std::vector<long long> ids(126);
  for (long long id = 0; id < 126; ++id) ids[id] = id;
  std::shuffle(ids.begin(), ids.end(), std::mt19937(20240611));
  Value table = Value::array();
  for (long long id : ids) table.push_back(Value::array({id, "材料" + std::to_string(id)}));
  return table;
}

std::vector<long long> idsOf(const Value& pipes) {
  std::vector<long long> ids;
  for (const Value& pipe : pipes) ids.push_back(*pipeId(pipe));
  return ids;
}

std::set<long long> idSet(std::initializer_list<std::pair<long long, long long>> ranges) {
  std::set<long long> ids;
  for (auto [first, last] : ranges) {
    for (long long id = first; id <= last; ++id) ids.insert(id);
  }
  return ids;
}

struct FamilyCase {
  std::string family;
  std::set<long long> ids;
};

class PipeFamilies : public testing::TestWithParam<FamilyCase> {};

TEST_P(PipeFamilies, KeepExactlyTheirMaterialsInTableOrder) {
  Value table = shuffledTable();
  std::vector<long long> expected;
  for (long long id : idsOf(table)) {
    if (GetParam().ids.count(id)) expected.push_back(id);
  }
  EXPECT_EQ(idsOf(filterPipes(table, GetParam().family)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, PipeFamilies,
    testing::Values(
        FamilyCase{"Pipe_Supply", idSet({{1, 76}})},
        FamilyCase{"Pipe_Drainage", idSet({{4, 9}, {77, 108}, {117, 118}})},
        FamilyCase{"Pipe_OutsideSupply_SuLiaoGuan", idSet({{1, 2}, {10, 14}, {21, 29}, {31, 76}})},
        FamilyCase{"Pipe_OutsideSupply_HunNingTuGuan", idSet({{3, 3}, {109, 116}})},
        FamilyCase{"Pipe_OutsideSupply", idSet({{1, 76}, {109, 116}})},
        FamilyCase{"Pipe_Hydrant_DangLiangCuCaoDuNotEmpty", idSet({{1, 9}, {15, 20}, {23, 33}})},
        FamilyCase{"Pipe_Hydrant_NeiChenShuiNiZhuTieGuan", idSet({{3, 3}})},
        FamilyCase{"Pipe_Hydrant_HW_HydrantNotEmpty", idSet({{1, 9}, {15, 20}, {23, 29}, {31, 33}})},
        FamilyCase{"Pipe_Hydrant_OnlyForStopPumpPress", idSet({{3, 9}, {23, 29}})},
        FamilyCase{"Pipe_Sprinkler", idSet({{1, 9}, {15, 20}, {31, 33}})},
        FamilyCase{"Pipe_WaterSpray", idSet({{4, 9}, {15, 20}})},
        FamilyCase{"Pipe_Unknown", {}}, FamilyCase{"pipe_supply", {}}, FamilyCase{"", {}}),
    [](const testing::TestParamInfo<FamilyCase>& info) {
      return info.param.family.empty() ? std::string("EmptyName") : info.param.family;
    });

TEST(FilterPipes, HydrantHazenWilliamsFamilyLeavesOutMaterial30) {
  Value table = Value::array({Value::array({29}), Value::array({30}), Value::array({31})});
  EXPECT_EQ(idsOf(filterPipes(table, "Pipe_Hydrant_HW_HydrantNotEmpty")), (std::vector<long long>{29, 31}));
  EXPECT_EQ(idsOf(filterPipes(table, "Pipe_Hydrant_DangLiangCuCaoDuNotEmpty")),
            (std::vector<long long>{29, 30, 31}));
}

TEST(FilterPipes, AllReturnsTheTableUntouched) {
  Value table = shuffledTable();
  table.push_back(nullptr);
  table.push_back("not a record");
  EXPECT_EQ(filterPipes(table, "Pipe_All"), table);
}

TEST(FilterPipes, SkipsRecordsWithoutAUsableId) {
  Value table = Value::parse(R"([null, [], "5", [5.5], ["6"], [7, "x"], [-5]])");
  EXPECT_EQ(filterPipes(table, "Pipe_Drainage"), Value::parse(R"([["6"], [7, "x"]])"));
}

TEST(FilterPipes, LogsAndReturnsNothingForArgumentsOfTheWrongKind) {
  std::vector<std::string> lines;
  DiagnosticSink previous = setDiagnosticSink([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(filterPipes(Value::object(), "Pipe_Supply"), Value::array());
  EXPECT_EQ(filterPipes(shuffledTable(), 5), Value::array());
  setDiagnosticSink(previous);
  EXPECT_EQ(lines, std::vector<std::string>(2, "参数类型错误：第一个参数必须是数组，第二个参数必须是string"));
}

}  // namespace
}  // namespace hydrova
