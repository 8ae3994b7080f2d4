// Checks datebase_ITS_90.json: one row per whole degree from 0 to 100 ℃, the
// density maximum near 4 ℃, and agreement with published densities.

#include "tests/data/reference_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hydrova::data_check {
namespace {

constexpr int kHottest = 100;

std::vector<double> densities() {
  const nlohmann::json table = loadTable("datebase_ITS_90.json");
  std::vector<double> values;
  EXPECT_TRUE(table.is_array());
  for (const nlohmann::json& row : table) {
    EXPECT_TRUE(row.is_array() && row.size() == 2 && row[0].is_string() && row[1].is_string())
        << row.dump();
    double temperature = -1, density = 0;
    EXPECT_TRUE(parseNumber(row[0].get<std::string>(), temperature)) << row.dump();
    EXPECT_TRUE(parseNumber(row[1].get<std::string>(), density)) << row.dump();
    EXPECT_EQ(temperature, static_cast<double>(values.size())) << "rows go 0, 1, 2 … ℃";
    values.push_back(density);
  }
  return values;
}

TEST(WaterDensityTable, CoversZeroToHundredDegreesInWholeSteps) {
  EXPECT_EQ(densities().size(), static_cast<std::size_t>(kHottest + 1));
}

TEST(WaterDensityTable, PeaksAtFourDegreesAndFallsAbove) {
  const std::vector<double> rho = densities();
  ASSERT_EQ(rho.size(), static_cast<std::size_t>(kHottest + 1));
  for (int t = 1; t <= 4; ++t) EXPECT_GT(rho[t], rho[t - 1]) << t << " ℃";
  for (int t = 5; t <= kHottest; ++t) EXPECT_LT(rho[t], rho[t - 1]) << t << " ℃";
}

TEST(WaterDensityTable, AgreesWithPublishedDensities) {
  const std::vector<double> rho = densities();
  ASSERT_EQ(rho.size(), static_cast<std::size_t>(kHottest + 1));
  // kg/m3 at 101.325 kPa, as printed in the usual property tables.
  const struct {
    int celsius;
    double published;
  } cases[] = {{0, 999.84}, {4, 999.97}, {20, 998.21}, {40, 992.22}, {80, 971.80}, {100, 958.35}};
  for (const auto& c : cases) EXPECT_NEAR(rho[c.celsius], c.published, 0.01) << c.celsius << " ℃";
}

}  // namespace
}  // namespace hydrova::data_check
