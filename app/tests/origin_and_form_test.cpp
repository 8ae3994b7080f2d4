#include "app/gateway/form_encoding.h"
#include "app/gateway/origin.h"

#include <gtest/gtest.h>

namespace hydrova::app {
namespace {

struct OriginCase {
  const char* address;
  const char* origin;  // "" for none
};

class Origins : public ::testing::TestWithParam<OriginCase> {};

TEST_P(Origins, AreSchemeHostAndPortWithDefaults) {
  const auto origin = originOf(GetParam().address);
  EXPECT_EQ(origin.value_or(""), GetParam().origin);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Origins,
    ::testing::Values(OriginCase{"https://Service.Example/api_gateway?x=1", "https://service.example:443"},
                      OriginCase{"https://service.example:443", "https://service.example:443"},
                      OriginCase{"http://service.example/a", "http://service.example:80"},
                      OriginCase{"https://service.example:8443#frag", "https://service.example:8443"},
                      OriginCase{"https://service.example@evil.example/", "https://evil.example:443"},
                      OriginCase{"https://[::1]:9000/x", "https://[::1]:9000"},
                      OriginCase{"ftp://service.example", ""}, OriginCase{"https:///path", ""},
                      OriginCase{"service.example", ""}));

TEST(FormEncoding, EscapesEverythingButUnreservedAndSpellsBlanksAsPlus) {
  EXPECT_EQ(formEncode({{"act", "getWebData"}, {"a b", "x&y=z+中"}, {"e", ""}}),
            "act=getWebData&a+b=x%26y%3Dz%2B%E4%B8%AD&e=");
  EXPECT_EQ(formEscape("A-z_0.9*~!'()"), "A-z_0.9*%7E%21%27%28%29");
}

}  // namespace
}  // namespace hydrova::app
