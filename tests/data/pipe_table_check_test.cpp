// Checks datebase_pipe.json against what the calculators rely on: the record
// layout, sizes and inner diameters that match by position, coefficients that
// make sense, and pipe families whose members suit the tools that offer them.

#include "tests/data/reference_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hydrova::data_check {
namespace {

enum Column {
  kId = 0, kName = 1, kPrefix = 3, kSizes = 5, kInner = 6, kOuter = 7,
  kWall = 8, kHwSupply = 9, kHwSprinkler = 10, kHwHydrant = 11,
  kManning = 12, kManningHydrant = 13, kRoughness = 14, kPipeType = 15,
};
constexpr int kColumnCount = 16;
constexpr int kMaterialCount = 118;

using Record = nlohmann::json;
using IdRanges = std::vector<std::pair<int, int>>;

const nlohmann::json& pipeTable() {
  static const nlohmann::json table = loadTable("datebase_pipe.json");
  return table;
}

std::string text(const Record& record, Column column) {
  return record.at(column).get<std::string>();
}

bool contains(const std::string& haystack, const char* needle) {
  return haystack.find(needle) != std::string::npos;
}

std::vector<double> numbers(const Record& record, Column column) {
  std::vector<double> values;
  for (const std::string& part : splitBar(text(record, column))) {
    double value = 0;
    EXPECT_TRUE(parseNumber(part, value)) << "column " << column << ": '" << part << "'";
    values.push_back(value);
  }
  return values;
}

std::map<int, const Record*> recordsById() {
  std::map<int, const Record*> byId;
  for (const Record& record : pipeTable()) byId[record.at(kId).get<int>()] = &record;
  return byId;
}

bool isMetal(const Record& record) {
  const std::string type = text(record, kPipeType);
  return type == "钢管" || type == "不锈钢管" || type == "铸铁管" || type == "铜管";
}

bool isLined(const Record& record) {
  const std::string name = text(record, kName);
  return contains(name, "内衬") || contains(name, "衬里");
}

// One value, or "(a~b)" with a < b; returns the bounds.
bool parseRange(const std::string& value, double& low, double& high) {
  if (value.size() > 2 && value.front() == '(' && value.back() == ')') {
    const std::string inner = value.substr(1, value.size() - 2);
    const std::size_t tilde = inner.find('~');
    return tilde != std::string::npos && parseNumber(inner.substr(0, tilde), low) &&
           parseNumber(inner.substr(tilde + 1), high) && low < high;
  }
  if (!parseNumber(value, low)) return false;
  high = low;
  return true;
}

TEST(PipeTable, HoldsEveryMaterialIdFromOneTo118ExactlyOnce) {
  ASSERT_TRUE(pipeTable().is_array());
  std::multiset<int> ids;
  for (const Record& record : pipeTable()) {
    ASSERT_TRUE(record.is_array() && !record.empty() && record.at(kId).is_number_integer());
    ids.insert(record.at(kId).get<int>());
  }
  for (int id = 1; id <= kMaterialCount; ++id) EXPECT_EQ(ids.count(id), 1u) << "id " << id;
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kMaterialCount));
}

TEST(PipeTable, RecordsHaveSixteenColumnsAllTextButTheId) {
  for (const Record& record : pipeTable()) {
    SCOPED_TRACE(record.dump());
    ASSERT_EQ(record.size(), static_cast<std::size_t>(kColumnCount));
    for (int column = 1; column < kColumnCount; ++column) {
      EXPECT_TRUE(record.at(column).is_string()) << "column " << column;
    }
    EXPECT_FALSE(text(record, kName).empty());
    const std::string prefix = text(record, kPrefix);
    EXPECT_TRUE(prefix == "DN" || prefix == "De") << prefix;
  }
}

TEST(PipeTable, SizesAndDiametersMatchByPositionAndGrowTogether) {
  for (const Record& record : pipeTable()) {
    SCOPED_TRACE(text(record, kName));
    const std::vector<double> sizes = numbers(record, kSizes);
    const std::vector<double> inner = numbers(record, kInner);
    const std::vector<double> outer = numbers(record, kOuter);
    const std::vector<double> walls = numbers(record, kWall);
    ASSERT_FALSE(sizes.empty());
    ASSERT_EQ(inner.size(), sizes.size());
    ASSERT_EQ(outer.size(), sizes.size());
    ASSERT_TRUE(walls.empty() || walls.size() == sizes.size());
    const bool outsideSeries = text(record, kPrefix) != "DN";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_GT(inner[i], 0) << "position " << i;
      EXPECT_LT(inner[i], outer[i]) << "position " << i;
      if (i > 0) {
        EXPECT_GT(sizes[i], sizes[i - 1]) << "position " << i;
        EXPECT_GT(inner[i], inner[i - 1]) << "position " << i;
      }
      // An outside-diameter series is named by its outside diameter.
      // A nominal bore stays near the real bore; a shifted column would not.
      if (outsideSeries) {
        EXPECT_DOUBLE_EQ(sizes[i], outer[i]) << "position " << i;
      } else {
        EXPECT_NEAR(inner[i] / sizes[i], 1.0, 0.3) << "position " << i;
      }
      if (walls.empty()) continue;
      EXPECT_GT(walls[i], 0) << "position " << i;
      const double bareBore = outer[i] - 2 * walls[i];
      if (isLined(record)) {
        EXPECT_LT(inner[i], bareBore) << "a lining narrows the bore, position " << i;
      } else {
        EXPECT_NEAR(inner[i], bareBore, 1e-9) << "position " << i;
      }
    }
  }
}

TEST(PipeTable, CoefficientsArePlausibleWhereGiven) {
  for (const Record& record : pipeTable()) {
    SCOPED_TRACE(text(record, kName));
    for (Column column : {kHwSupply, kHwSprinkler, kHwHydrant}) {
      const std::string value = text(record, column);
      double c = 0;
      if (value.empty()) continue;
      ASSERT_TRUE(parseNumber(value, c)) << value;
      EXPECT_GE(c, 90);
      EXPECT_LE(c, 150);
    }
    for (Column column : {kManning, kManningHydrant}) {
      const std::string value = text(record, column);
      double low = 0, high = 0;
      if (value.empty()) continue;
      ASSERT_TRUE(parseRange(value, low, high)) << value;
      EXPECT_GE(low, 0.008);
      EXPECT_LE(high, 0.017);
    }
    const std::string roughness = text(record, kRoughness);
    double low = 0, high = 0;
    if (roughness.empty()) continue;
    ASSERT_TRUE(parseRange(roughness, low, high)) << roughness;
    EXPECT_GT(low, 0);
    EXPECT_LE(high, 0.003) << "equivalent roughness is in metres";
  }
}

struct FamilyRule {
  const char* family;
  IdRanges ids;
  const char* requirement;
  bool (*holds)(const Record&);
};

const std::vector<FamilyRule>& familyRules() {
  static const std::vector<FamilyRule> rules = {
      {"Pipe_Supply", {{1, 76}}, "a supply Hazen-Williams C",
       [](const Record& r) { return !text(r, kHwSupply).empty(); }},
      {"Pipe_Sprinkler", {{1, 9}, {15, 20}, {31, 33}}, "a sprinkler Hazen-Williams C",
       [](const Record& r) { return !text(r, kHwSprinkler).empty(); }},
      {"Pipe_Hydrant_HW_HydrantNotEmpty", {{1, 9}, {15, 20}, {23, 29}, {31, 33}},
       "a hydrant Hazen-Williams C",
       [](const Record& r) { return !text(r, kHwHydrant).empty(); }},
      {"Pipe_Hydrant_HW_HydrantNotEmpty (left out)", {{30, 30}}, "no hydrant C",
       [](const Record& r) { return text(r, kHwHydrant).empty(); }},
      {"Pipe_Hydrant_DangLiangCuCaoDuNotEmpty", {{1, 9}, {15, 20}, {23, 33}},
       "an equivalent roughness",
       [](const Record& r) { return !text(r, kRoughness).empty(); }},
      {"Pipe_Drainage", {{4, 9}, {77, 108}, {117, 118}}, "a Manning n",
       [](const Record& r) { return !text(r, kManning).empty(); }},
      {"Pipe_Drainage", {{4, 9}, {77, 108}, {117, 118}},
       "'钢管' or '铸铁' in the name exactly when it is metal",
       [](const Record& r) {
         const std::string name = text(r, kName);
         return isMetal(r) == (contains(name, "钢管") || contains(name, "铸铁"));
       }},
      {"Pipe_WaterSpray", {{4, 9}, {15, 20}},
       "'不锈钢管' or '铜管' in the name of stainless steel and copper",
       [](const Record& r) {
         const std::string name = text(r, kName);
         const std::string type = text(r, kPipeType);
         if (type == "不锈钢管" || contains(name, "不锈钢")) return contains(name, "不锈钢管");
         if (type == "铜管") return contains(name, "铜管");
         return type == "钢管";
       }},
      {"Pipe_OutsideSupply_SuLiaoGuan", {{1, 2}, {10, 14}, {21, 29}, {31, 76}},
       "a plastic or plastic-lined pipe",
       [](const Record& r) {
         const std::string type = text(r, kPipeType);
         return type == "塑料管" || type == "复合管";
       }},
      // The outdoor Hazen-Williams tool picks its coefficient kind by name and
      // finds plastics by "塑料管"; otherwise a plastic gets a metal's C.
      {"Pipe_OutsideSupply", {{1, 76}, {109, 116}}, "'塑料管' in the name of a plastic",
       [](const Record& r) {
         return text(r, kPipeType) != "塑料管" || contains(text(r, kName), "塑料管");
       }},
      {"Pipe_OutsideSupply_HunNingTuGuan", {{3, 3}, {109, 116}},
       "a concrete or cement-mortar-lined pipe",
       [](const Record& r) {
         const std::string name = text(r, kName);
         return contains(name, "混凝土") || contains(name, "水泥砂浆");
       }},
      {"Pipe_Hydrant_NeiChenShuiNiZhuTieGuan", {{3, 3}},
       "cement-mortar-lined ductile iron",
       [](const Record& r) { return contains(text(r, kName), "内衬水泥砂浆球墨铸铁管"); }},
  };
  return rules;
}

TEST(PipeTable, FamilyMembersSuitTheToolsThatOfferThem) {
  const std::map<int, const Record*> byId = recordsById();
  for (const FamilyRule& rule : familyRules()) {
    for (const auto& [first, last] : rule.ids) {
      for (int id = first; id <= last; ++id) {
        const auto found = byId.find(id);
        ASSERT_NE(found, byId.end()) << "id " << id;
        EXPECT_TRUE(rule.holds(*found->second))
            << rule.family << ": id " << id << " (" << text(*found->second, kName)
            << ") needs " << rule.requirement;
      }
    }
  }
}

}  // namespace
}  // namespace hydrova::data_check
