#include "core/pipes/pipe_record.h"

#include "core/pipes/tests/pipe_fixture.h"

#include <gtest/gtest.h>

namespace hydrova {
namespace {

using testing_fixture::galvanizedSteelPipe;
using testing_fixture::pe100Sdr11Pipe;

TEST(PipeRecord, ReadsColumnsByName) {
  Value steel = galvanizedSteelPipe();
  EXPECT_EQ(pipeId(steel), 5);
  EXPECT_EQ(pipeText(steel, PipeColumn::PipeName), "热浸镀锌钢管");
  EXPECT_EQ(pipeText(steel, PipeColumn::Prefix), "DN");
  EXPECT_EQ(pipeText(steel, PipeColumn::HW_Hydrant), "120");
  EXPECT_EQ(pipeText(steel, PipeColumn::CrudeRadio_Supply), "0.012");
  EXPECT_EQ(pipeText(steel, PipeColumn::PipeType), "钢管");
  EXPECT_EQ(pipeText(pe100Sdr11Pipe(), PipeColumn::HW_Sprinkler), "");
}

TEST(PipeRecord, SplitsSizesAndInnerDiametersIntoParallelLists) {
  Value pe = pe100Sdr11Pipe();
  std::vector<std::string> sizes = pipeSizes(pe);
  std::vector<std::string> inner = pipeInnerDiameters(pe);
  ASSERT_EQ(sizes.size(), 7u);
  ASSERT_EQ(inner.size(), sizes.size());
  EXPECT_EQ(sizes[5], "63");
  EXPECT_EQ(inner[5], "51.4");
  EXPECT_EQ(inner.back(), "90");
}

TEST(PipeRecord, BuildsTheSizeDropDownFromPrefixAndSize) {
  std::vector<Option> options = pipeSizeOptions(galvanizedSteelPipe());
  ASSERT_EQ(options.size(), 6u);
  EXPECT_EQ(options.front(), (Option{0, "DN15"}));
  EXPECT_EQ(options.back(), (Option{5, "DN50"}));
  EXPECT_EQ(pipeSizeOptions(pe100Sdr11Pipe())[1], (Option{1, "De25"}));
}

TEST(PipeRecord, BuildsTheMaterialDropDownFromIdAndName) {
  Value table = Value::array({galvanizedSteelPipe(), pe100Sdr11Pipe()});
  std::vector<Option> options = pipeMaterialOptions(table);
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0], (Option{5, "热浸镀锌钢管"}));
  EXPECT_EQ(options[1], (Option{40, "PE100给水管(SDR11)"}));
}

TEST(PipeRecord, TakesTheUpperBoundOfTheEquivalentRoughness) {
  EXPECT_EQ(pipeEquivalentRoughness(galvanizedSteelPipe()), "0.0002");
  Value single = galvanizedSteelPipe();
  single[14] = "0.00001";
  EXPECT_EQ(pipeEquivalentRoughness(single), "0.00001");
}

TEST(PipeRecord, ToleratesShortAndMalformedRecords) {
  EXPECT_TRUE(pipeColumn(Value::array({1, "x"}), PipeColumn::Diamter).is_null());
  EXPECT_TRUE(pipeColumn(Value("text"), PipeColumn::id).is_null());
  EXPECT_TRUE(pipeSizes(Value::array({1})).empty());
  EXPECT_TRUE(pipeSizeOptions(Value()).empty());
  EXPECT_EQ(pipeId(Value::array({"12"})), 12);
  EXPECT_EQ(pipeId(Value::array({12.5})), std::nullopt);
  EXPECT_EQ(pipeId(Value::array({"abc"})), std::nullopt);
  EXPECT_EQ(pipeId(Value::array()), std::nullopt);
}

}  // namespace
}  // namespace hydrova
