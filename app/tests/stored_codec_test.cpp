#include "app/store/stored_codec.h"

#include <gtest/gtest.h>

namespace hydrova::app {
namespace {

struct CodecCase {
  const char* text;
  const char* encoded;
};

// Expected forms worked out by hand from the byte layout: Chinese in three
// bytes per unit, an emoji as two surrogates of three bytes each, and "+"/"/"
// of Base64 turned into "-"/"_".
class StoredCodecExamples : public ::testing::TestWithParam<CodecCase> {};

TEST_P(StoredCodecExamples, EncodesAndDecodesBothWays) {
  EXPECT_EQ(encodeStored(GetParam().text), GetParam().encoded);
  EXPECT_EQ(decodeStored(GetParam().encoded), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Examples, StoredCodecExamples,
                         ::testing::Values(CodecCase{"abc", "jJWY"}, CodecCase{"", ""},
                                           CodecCase{"中文", "Hap5tiL5"}, CodecCase{"😀", "Aib79Ca7"},
                                           CodecCase{"?>?~", "gf_4zP"},
                                           CodecCase{"rain_storm-自定义-自定义",
                                                     "JmL5a6a5qeI6tkYukrprlr6ho3Sby9Gdz9lbpFmc"},
                                           CodecCase{"{\"data\":1}", "QfxojIhRXYkJye"}));

TEST(StoredCodec, CarriageReturnLineFeedComesBackAsLineFeed) {
  EXPECT_EQ(encodeStored("a\r\nb"), "ipQY");
  EXPECT_EQ(decodeStored(encodeStored("a\r\nb")), "a\nb");
  EXPECT_EQ(decodeStored(encodeStored("a\rb\n")), "a\rb\n");  // lone ones stay
}

TEST(StoredCodec, DecodingIgnoresForeignCharactersAndAcceptsStandardBase64Letters) {
  EXPECT_EQ(decodeStored(" j J\nW Y!"), "abc");
  EXPECT_EQ(decodeStored("gf/4zP"), "?>?~");  // "/" as well as "_"
}

TEST(StoredCodec, DamagedInputGivesTextInsteadOfFailing) {
  EXPECT_EQ(decodeStored("j"), "");          // half a byte
  EXPECT_EQ(decodeStored("iL5"), "");        // a three-byte unit cut short
  EXPECT_EQ(encodeStored("\xff"), encodeStored("\xEF\xBF\xBD"));  // bad UTF-8 as U+FFFD
}

TEST(StoredCodec, EveryBasicPlaneCharacterSurvivesTheRoundTrip) {
  std::string text;
  for (char32_t c = 1; c < 0x10000; c += 7) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x80) text += static_cast<char>(c);
    else if (c < 0x800) text += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    else text += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (c & 0x3F))};
  }
  // "\r\n" cannot occur: 7 apart never gives 13 then 10.
  EXPECT_EQ(decodeStored(encodeStored(text)), text);
}

}  // namespace
}  // namespace hydrova::app
