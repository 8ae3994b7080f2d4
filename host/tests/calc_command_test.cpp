#include "host/calc_command.h"

#include "core/record/record.h"
#include "host/tests/command_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace hydrova::host {
namespace {

class CalcCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("hydrova-calc-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  CommandRun run(const std::string& tool, const Value& inputs, bool report = false) {
    const auto file = dir_ / "inputs.json";
    std::ofstream(file, std::ios::binary) << inputs.dump();
    const std::string path = file.string();
    std::vector<std::string_view> arguments{tool, "--inputs", path};
    if (report) arguments.emplace_back("--report");
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCalcCommand(arguments, out, err);
    return {status, out.str(), err.str()};
  }

 private:
  std::filesystem::path dir_;
};

// Rows as the add button stores them: the chosen entries' texts and the
// length and count as typed.
Value fittingRows(int rows, const std::string& length, const std::string& count) {
  Value inputs{{"I_总行数", rows}};
  for (int k = 1; k <= rows; ++k) {
    const std::string n = std::to_string(k);
    inputs["S_管件" + n] = "90°标准弯头";
    inputs["S_连接" + n] = "无凹口螺纹";
    inputs["S_管径" + n] = "DN15";
    inputs["S_折算管长_m" + n] = length;
    inputs["S_管件数量" + n] = count;
  }
  return inputs;
}

TEST_F(CalcCommand, RowListToolSumsTheRowsGiven) {
  const CommandRun result = run("1003", fittingRows(10, "0.3", "4"), true);
  ASSERT_EQ(result.status, 0) << result.err;
  const Value printed = Value::parse(result.out);
  EXPECT_EQ(printed["state"]["S_总折算管长_m"], "12");
  EXPECT_EQ(printed["state"]["S_管件数量10"], "4");
  // The report repeats its row blocks once per row, so the tenth row is in it.
  const std::string report = printed["report"].get<std::string>();
  EXPECT_NE(report.find("10．90°标准弯头（DN15），无凹口螺纹"), std::string::npos) << report;
  EXPECT_EQ(report.find("11．"), std::string::npos) << report;
  EXPECT_NE(report.find("Ld = 12.00 m"), std::string::npos) << report;
}

TEST_F(CalcCommand, RowListToolWithoutRowsSaysSo) {
  const CommandRun result = run("1003", Value{{"I_总行数", 0}});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("请先添加管件"), std::string::npos);
}

TEST_F(CalcCommand, RowListInputsOutsideTheRowsAreRefused) {
  Value pastTheCount = fittingRows(2, "0.3", "4");
  pastTheCount["S_管件数量3"] = "1";
  Value noCount = fittingRows(1, "0.3", "4");
  noCount.erase("I_总行数");
  const struct {
    const char* name;
    Value inputs;
    const char* message;
  } cases[] = {
      {"row past the count", pastTheCount, "S_管件数量3 is past the 2 rows"},
      {"rows without a count", noCount, "S_管件1 is past the 0 rows"},
      {"count not a number", Value{{"I_总行数", "2"}}, "I_总行数 must be a whole number"},
      {"negative count", Value{{"I_总行数", -1}}, "I_总行数 must be a whole number"},
      {"unknown field", Value{{"I_总行数", 0}, {"S_口径", "1"}}, "S_口径 is not an input of tool 1003"},
      {"row zero", Value{{"I_总行数", 1}, {"S_管件0", "x"}}, "S_管件0 is not an input of tool 1003"},
  };
  for (const auto& c : cases) {
    const CommandRun result = run("1003", c.inputs);
    EXPECT_EQ(result.status, 2) << c.name;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
    EXPECT_EQ(result.out, "") << c.name;
  }
}

}  // namespace
}  // namespace hydrova::host
