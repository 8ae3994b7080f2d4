// Decimal text: what the constructor accepts, the text forms it prints, and
// conversion from and to double.
#include "core/decimal/decimal.h"
#include "core/record/record.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hydrova {
namespace {

// Takes decimals from text or double and back again, mostly by tables of input and expected text.
// Parsing is checked for accepted and rejected forms, then printing in its plain, exponential,
// fixed-place and significant-digit forms. The later tests turn doubles and integers into decimals
// and decimals into the nearest double. The last one holds valueText for records to the same text
// form as Decimal.
struct TextCase {
  const char* input;
  const char* printed;
};

// The quotes show where the input starts and ends.
void PrintTo(const TextCase& c, std::ostream* out) { *out << '"' << c.input << '"'; }

class AcceptedText : public ::testing::TestWithParam<TextCase> {};

// isValidText and the constructor are checked on the same input, so the two cannot drift apart on
// what they accept.
TEST_P(AcceptedText, ParsesExactlyAndPrintsCanonically) {
  const auto& [input, printed] = GetParam();
  EXPECT_TRUE(Decimal::isValidText(input));
  EXPECT_EQ(Decimal(input).toString(), printed);
}

// Parsing keeps every digit, here 39 of them, and does not round to the default precision. An
// exponent may be too long for 64 bits: 1e99999999999999999999 becomes Infinity and its negative
// counterpart 0. A zero coefficient wins over any exponent, so 0e99999999999999999999 is 0.
INSTANTIATE_TEST_SUITE_P(
    Decimal, AcceptedText,
    ::testing::Values(TextCase{"0", "0"}, TextCase{"-0", "0"}, TextCase{"+1", "1"}, TextCase{"1.", "1"},
                      TextCase{".5", "0.5"}, TextCase{"-.5", "-0.5"}, TextCase{"007.2500", "7.25"},
                      TextCase{"1e5", "100000"}, TextCase{"1E+5", "100000"}, TextCase{"-1.5e-3", "-0.0015"},
                      TextCase{"120", "120"}, TextCase{"-3.25", "-3.25"},
                      TextCase{"123456789012345678901234567890.123456789", "1.23456789012345678901234567890123456789e+29"},
                      TextCase{"0.000000000000000000000000000001", "1e-30"},
                      TextCase{"NaN", "NaN"}, TextCase{"Infinity", "Infinity"}, TextCase{"+Infinity", "Infinity"},
                      TextCase{"-Infinity", "-Infinity"}, TextCase{"0e99999999999999999999", "0"},
                      TextCase{"1e99999999999999999999", "Infinity"}, TextCase{"-1e9000000000000001", "-Infinity"},
                      TextCase{"1e-99999999999999999999", "0"}, TextCase{"1e9000000000000000", "1e+9000000000000000"},
                      TextCase{"1e-9000000000000000", "1e-9000000000000000"}));

class RejectedText : public ::testing::TestWithParam<const char*> {};

// The message must repeat the input unchanged. For the empty text it simply ends after the colon
// and the space.
TEST_P(RejectedText, IsAnInvalidArgumentNamingTheText) {
  const std::string input = GetParam();
  EXPECT_FALSE(Decimal::isValidText(input));
  try {
    Decimal value(input);
    FAIL() << "accepted " << input;
  } catch (const DecimalError& error) {
    EXPECT_EQ(std::string(error.what()), "[DecimalError] Invalid argument: " + input);
  }
}

// Spaces are not trimmed, the words are case-sensitive, and NaN takes no sign while Infinity may.
// A digit is needed on at least one side of the point, so "." fails where "1." and ".5" pass, and
// "e" must be followed by an integer.
INSTANTIATE_TEST_SUITE_P(Decimal, RejectedText,
                         ::testing::Values("", " 1", "1 ", "1,000", "abc", "e5", "1e", "1e+", "1e-x", "--1", "+-1",
                                           ".", "-.", "-", "0x10", "nan", "infinity", "-NaN", "+NaN", "1.2.3",
                                           "1_000", "Infinity1", "12a", "undefined", "1e5.5"));

class TextThresholds : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextThresholds, SwitchesToExponentialAtMinus7And21) {
  EXPECT_EQ(Decimal(GetParam().input).toString(), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, TextThresholds,
    ::testing::Values(TextCase{"0.0000001", "1e-7"}, TextCase{"0.000001", "0.000001"},
                      TextCase{"0.00000123", "0.00000123"}, TextCase{"0.000000123", "1.23e-7"},
                      TextCase{"1.2e-7", "1.2e-7"}, TextCase{"-0.00000012", "-1.2e-7"},
                      TextCase{"1e20", "100000000000000000000"}, TextCase{"999999999999999999999", "999999999999999999999"},
                      TextCase{"1e21", "1e+21"}, TextCase{"-1.23e25", "-1.23e+25"},
                      TextCase{"1234567890123456789012.5", "1.2345678901234567890125e+21"}));

// Shared by two suites: places counts decimals for toFixed and significant digits for
// toSignificantDigits.
struct FixedCase {
  const char* input;
  int places;
  const char* printed;
};

void PrintTo(const FixedCase& c, std::ostream* out) { *out << c.input << ", " << c.places; }

class FixedText : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedText, RoundsHalfAwayFromZeroAndPadsWithZeros) {
  const auto& [input, places, printed] = GetParam();
  EXPECT_EQ(Decimal(input).toFixed(places), printed);
}

// A negative number that rounds to zero keeps its sign, so -0.001 gives "-0.00", but -0 itself
// gives "0.0". 1.005 is a true tie here and goes to 1.01, though the double nearest to it lies
// slightly below. toFixed does not switch to exponential form, even at 1e21.
INSTANTIATE_TEST_SUITE_P(
    Decimal, FixedText,
    ::testing::Values(FixedCase{"-0.001", 2, "-0.00"}, FixedCase{"1.005", 2, "1.01"}, FixedCase{"2.5", 0, "3"},
                      FixedCase{"-2.5", 0, "-3"}, FixedCase{"3", 2, "3.00"}, FixedCase{"0", 2, "0.00"},
                      FixedCase{"-0", 1, "0.0"}, FixedCase{"1e21", 0, "1000000000000000000000"},
                      FixedCase{"123.456", 1, "123.5"}, FixedCase{"0.000001234", 8, "0.00000123"},
                      FixedCase{"0.000001235", 8, "0.00000124"}, FixedCase{"9.995", 2, "10.00"},
                      FixedCase{"1.2e-7", 3, "0.000"}, FixedCase{"NaN", 2, "NaN"},
                      FixedCase{"-Infinity", 2, "-Infinity"}));

TEST(FixedText, RefusesNegativePlaces) { EXPECT_THROW(Decimal(1).toFixed(-1), DecimalError); }

class SignificantDigits : public ::testing::TestWithParam<FixedCase> {};

TEST_P(SignificantDigits, RoundHalfAwayFromZero) {
  const auto& [input, digits, printed] = GetParam();
  EXPECT_EQ(Decimal(input).toSignificantDigits(digits).toString(), printed);
}

// Unlike toFixed this does not pad: 1.2 at five digits stays "1.2". Rounding 9.5e20 to one digit
// carries to 10^21, which also moves the text to exponential form.
INSTANTIATE_TEST_SUITE_P(Decimal, SignificantDigits,
                         ::testing::Values(FixedCase{"123456", 2, "120000"}, FixedCase{"0.00012345", 3, "0.000123"},
                                           FixedCase{"9.99", 2, "10"}, FixedCase{"-2.5", 1, "-3"},
                                           FixedCase{"1.25", 2, "1.3"}, FixedCase{"1.2", 5, "1.2"},
                                           FixedCase{"9.5e20", 1, "1e+21"}, FixedCase{"Infinity", 3, "Infinity"}));

// Zero digits would leave no number to return, so the call throws and the message names the count.
TEST(SignificantDigits, RefuseZeroDigitsWithTheCount) {
  try {
    Decimal(1).toSignificantDigits(0);
    FAIL();
  } catch (const DecimalError& error) {
    EXPECT_STREQ(error.what(), "[DecimalError] Invalid argument: 0");
  }
}

struct DoubleCase {
  double number;
  const char* printed;
};

void PrintTo(const DoubleCase& c, std::ostream* out) { *out << c.printed; }

class FromDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(FromDouble, TakesTheShortestRoundTripDigits) {
  EXPECT_EQ(Decimal(GetParam().number).toString(), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Decimal, FromDouble,
                         ::testing::Values(DoubleCase{0.1, "0.1"}, DoubleCase{1e21, "1e+21"},
                                           DoubleCase{1.2e-7, "1.2e-7"}, DoubleCase{123.456, "123.456"},
                                           DoubleCase{5e-324, "5e-324"}, DoubleCase{1.7976931348623157e308, "1.7976931348623157e+308"},
                                           DoubleCase{-0.0, "0"}, DoubleCase{1.0 / 3, "0.3333333333333333"},
                                           DoubleCase{100, "100"}, DoubleCase{HUGE_VAL, "Infinity"},
                                           DoubleCase{-HUGE_VAL, "-Infinity"}, DoubleCase{std::nan(""), "NaN"}));

// The table can only show that -0.0 prints as "0", so the sign is checked here.
TEST(FromDouble, KeepsTheSignOfZero) {
  EXPECT_TRUE(Decimal(-0.0).isNegative());
  EXPECT_TRUE(Decimal(-0.0).isZero());
}

TEST(FromInteger, IsExactOverTheWholeRange) {
  // Written as a subtraction because 9223372036854775808 does not fit in long long, so its
  // negative cannot be a plain literal. Negating this value in 64 bits would overflow.
  EXPECT_EQ(Decimal(-9223372036854775807LL - 1).toString(), "-9223372036854775808");
  EXPECT_EQ(Decimal(1200).toString(), "1200");
  EXPECT_EQ(Decimal(1200).exponent(), 2);  // canonical: no trailing zeros in the coefficient
}

TEST(ToNumber, GivesTheNearestDouble) {
  EXPECT_EQ(Decimal("0.1").toNumber(), 0.1);
  // This is 2^53 + 1, halfway between two doubles. The excess of 1e-21 on the next line breaks the
  // tie upwards, so the conversion must look at every digit.
  EXPECT_EQ(Decimal("9007199254740993").toNumber(), 9007199254740992.0);  // tie to even
  EXPECT_EQ(Decimal("9007199254740993.000000000000000000001").toNumber(), 9007199254740994.0);
  EXPECT_EQ(Decimal("123456789012345678901234567890").toNumber(), 1.2345678901234568e29);
  // Beyond the range of double the result is infinite, and below it zero, with no exception.
  EXPECT_EQ(Decimal("1e400").toNumber(), HUGE_VAL);
  EXPECT_EQ(Decimal("1e-400").toNumber(), 0.0);
  // -0.0 == 0.0 is true, so only signbit can tell that the sign survived.
  EXPECT_TRUE(std::signbit(Decimal("-0").toNumber()));
  EXPECT_TRUE(std::isnan(Decimal::nan().toNumber()));
  EXPECT_EQ(Decimal("-Infinity").toNumber(), -HUGE_VAL);
}

// 1e20 and 1e21 sit on either side of the switch to exponential form, which must fall at the same
// place as in Decimal::toString.
TEST(RecordValueText, PrintsFloatingPointNumbersLikeDecimalText) {
  EXPECT_EQ(valueText(Value(0.1)), "0.1");
  EXPECT_EQ(valueText(Value(1e21)), "1e+21");
  EXPECT_EQ(valueText(Value(1.2e-7)), "1.2e-7");
  EXPECT_EQ(valueText(Value(0.000001)), "0.000001");
  EXPECT_EQ(valueText(Value(1e20)), "100000000000000000000");
  EXPECT_EQ(valueText(Value(2.5)), "2.5");
  EXPECT_EQ(valueText(Value(-0.0)), "0");
}

}  // namespace
}  // namespace hydrova
