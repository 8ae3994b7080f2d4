#include "core/display/convert_flow.h"
#include "core/display/convert_pressure.h"
#include "core/display/convert_rain_intensity.h"
#include "core/display/convert_temperature.h"
#include "core/display/format_number.h"
#include "core/display/tests/settings_scope.h"
#include "core/display/unit_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace hydrova {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using ::testing::StartsWith;

struct ConversionCase {
  const char* name;
  const char* unit;
  Value value;
  Record expected;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class FlowConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(FlowConversion, GivesAllFourUnits) {
  std::optional<Record> flow = convertFlow(GetParam().unit, GetParam().value);
  ASSERT_TRUE(flow.has_value());
  EXPECT_EQ(*flow, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Units, FlowConversion,
    ::testing::Values(
        ConversionCase{"litres per second kept as given", "L/s", "10",
                       {{"S_ls", "10"}, {"S_lm", "600"}, {"S_m3h", "36"}, {"S_m3s", "0.01"}}},
        // 7/3600 has 20 significant digits, but it enters the next formula as a
        // number of 17, so m3/h comes back just short of 7.
        ConversionCase{"cubic metres per hour computed back", "m3/h", "7",
                       {{"S_ls", "1.9444444444444444"},
                        {"S_lm", "116.666666666666664"},
                        {"S_m3h", "6.99999999999999984"},
                        {"S_m3s", "0.0019444444444444444444"}}},
        ConversionCase{"cubic metres per second, any case", "M3/S", "0.01",
                       {{"S_ls", "10"}, {"S_lm", "600"}, {"S_m3h", "36"}, {"S_m3s", "0.01"}}},
        ConversionCase{"litres per minute kept as given", "l/min", 60,
                       {{"S_ls", "1"}, {"S_lm", "60"}, {"S_m3h", "3.6"}, {"S_m3s", "0.001"}}}));

TEST(FlowConversion, SevenCubicMetresPerHourStillShowsAsSeven) {
  testing::SettingsScope defaults;
  std::optional<Record> flow = convertFlow("m3/h", "7");
  ASSERT_TRUE(flow.has_value());
  EXPECT_NE((*flow)["S_m3h"], "7");
  EXPECT_EQ(formatNumber((*flow)["S_m3h"]), "7.00");
}

TEST(FlowConversion, UnknownUnitOrBadValueGivesNothingAndALogLine) {
  testing::DiagnosticCapture log;
  EXPECT_FALSE(convertFlow("gpm", "10").has_value());
  EXPECT_FALSE(convertFlow("L/s", "").has_value());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_THAT(log.lines[0], StartsWith("流量转换错误:"));
  EXPECT_THAT(log.lines[0], HasSubstr("无效的流量单位:gpm"));
  EXPECT_THAT(log.lines[1], StartsWith("流量转换错误:"));
}

class PressureConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PressureConversion, GivesEveryUnit) {
  testing::SettingsScope defaults;
  std::optional<Record> pressure = convertPressure(GetParam().unit, GetParam().value);
  ASSERT_TRUE(pressure.has_value());
  EXPECT_EQ(*pressure, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Units, PressureConversion,
    ::testing::Values(
        ConversionCase{"a tenth of a megapascal", "MPa", "0.1",
                       {{"S_mpa", "0.1"}, {"S_mh2o", "10.1972"}, {"S_mmh2o", "10197.2"},
                        {"S_kpa", "100"}, {"S_pa", "100000"}, {"S_kgfcm2", "1.01971621"},
                        {"S_bar", "1"}, {"S_psi", "14.50377439"}}},
        ConversionCase{"kilopascals kept as given", "kpa", "100.0",
                       {{"S_mpa", "0.1"}, {"S_mh2o", "10.1972"}, {"S_mmh2o", "10197.2"},
                        {"S_kpa", "100.0"}, {"S_pa", "100000"}, {"S_kgfcm2", "1.01971621"},
                        {"S_bar", "1"}, {"S_psi", "14.50377439"}}},
        ConversionCase{"bar", "BAR", "1",
                       {{"S_mpa", "0.1"}, {"S_mh2o", "10.1972"}, {"S_mmh2o", "10197.2"},
                        {"S_kpa", "100"}, {"S_pa", "100000"}, {"S_kgfcm2", "1.01971621"},
                        {"S_bar", "1"}, {"S_psi", "14.50377439"}}},
        ConversionCase{"water column through the setting", "mH2O", "10",
                       {{"S_mpa", "0.098066135801984858589"},
                        {"S_mh2o", "10"},
                        {"S_mmh2o", "9999.9999999999991242"},
                        {"S_kpa", "98.06613580198485"},
                        {"S_pa", "98066.13580198485"},
                        {"S_kgfcm2", "0.99999628329345301719"},
                        {"S_bar", "0.9806613580198485"},
                        {"S_psi", "14.223291089710899786"}}}));

TEST(PressureConversion, WritesTheUsersFactorsIntoTheFormulas) {
  CalcSettings settings;
  settings.mpa2Shuizhu = "102";
  settings.mpa2PSI = "145";
  testing::SettingsScope scope(settings);
  std::optional<Record> pressure = convertPressure("MPa", "0.1");
  ASSERT_TRUE(pressure.has_value());
  EXPECT_EQ((*pressure)["S_mh2o"], "10.2");
  EXPECT_EQ((*pressure)["S_psi"], "14.5");
}

TEST(PressureConversion, UnknownUnitOrEmptyFactorGivesNothingAndALogLine) {
  CalcSettings settings;
  settings.mpa2Shuizhu = "";
  testing::SettingsScope scope(settings);
  testing::DiagnosticCapture log;
  EXPECT_FALSE(convertPressure("atm", "1").has_value());
  EXPECT_FALSE(convertPressure("MPa", "0.1").has_value());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_THAT(log.lines[0], StartsWith("转换压力时出错:"));
  EXPECT_THAT(log.lines[0], HasSubstr("atm"));
  EXPECT_THAT(log.lines[1], StartsWith("转换压力时出错:"));
}

class TemperatureConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(TemperatureConversion, GivesAllThreeScales) {
  EXPECT_EQ(convertTemperature(GetParam().unit, GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Units, TemperatureConversion,
    ::testing::Values(
        ConversionCase{"boiling point in fahrenheit", "F", "212",
                       {{"S_C", "100"}, {"S_F", "212"}, {"S_K", "373.15"}}},
        ConversionCase{"boiling point in celsius", "c", 100,
                       {{"S_C", "100"}, {"S_F", "212"}, {"S_K", "373.15"}}},
        ConversionCase{"negative celsius", "C", "-40",
                       {{"S_C", "-40"}, {"S_F", "-40"}, {"S_K", "233.15"}}},
        ConversionCase{"absolute zero", "k", "0",
                       {{"S_C", "-273.15"}, {"S_F", "-459.67"}, {"S_K", "0"}}},
        ConversionCase{"unknown scale leaves all unset", "R", "500", Record::object()}));

TEST(TemperatureConversion, RaisesTheEnginesErrorForABadValue) {
  EXPECT_THROW(convertTemperature("C", "abc"), std::exception);
  EXPECT_THROW(convertTemperature("C", ""), std::exception);
}

class RainIntensityConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(RainIntensityConversion, GivesAllThreeUnits) {
  EXPECT_EQ(convertRainIntensity(GetParam().unit, GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Units, RainIntensityConversion,
    ::testing::Values(
        ConversionCase{"litres per second and hectare", "L/S.ha", "100",
                       {{"S_lsha", "100"}, {"S_mmmin", "0.6"}, {"S_mmh", "36"}}},
        ConversionCase{"millimetres per minute, any case", "MM/MIN", "1",
                       {{"S_lsha", "166.66666666666666667"}, {"S_mmmin", "1"}, {"S_mmh", "60"}}},
        ConversionCase{"millimetres per hour", "mm/h", "60",
                       {{"S_lsha", "166.66666666666666667"}, {"S_mmmin", "1"}, {"S_mmh", "60"}}},
        ConversionCase{"unknown unit leaves all unset", "in/h", "1", Record::object()}));

TEST(RainIntensityConversion, RaisesTheEnginesErrorForABadValue) {
  EXPECT_THROW(convertRainIntensity("mm/h", "abc"), std::exception);
}

TEST(UnitLists, OfferTheSharedDropDownEntries) {
  EXPECT_THAT(flowUnits(), ElementsAre(Pair("L/s", "L/s"), Pair("m3/h", "m3/h"),
                                       Pair("m3/s", "m3/s"), Pair("L/min", "L/min")));
  EXPECT_THAT(pressureUnits(),
              ElementsAre(Pair("MPa", "MPa"), Pair("KPa", "KPa"), Pair("mH2O", "mH2O")));
  EXPECT_THAT(temperatureUnits(), ElementsAre(Pair("C", "℃"), Pair("F", "℉"), Pair("K", "K")));
}

}  // namespace
}  // namespace hydrova
