#include "app/account/password_digest.h"
#include "app/account/sign_in_input.h"

#include <gtest/gtest.h>

namespace hydrova::app {
namespace {

SignInInput valid() { return SignInInput{"13800000000", "abcd1234", "", "", false, false, true}; }

struct Case {
  const char* name;
  SignInInput input;
  bool skipSms;
  const char* expected;  // nullptr: passes
  int durationMs;
};

std::vector<Case> cases() {
  auto with = [](auto change) {
    SignInInput input = valid();
    change(input);
    return input;
  };
  return {
      {"eleven digits from 1 pass", valid(), false, nullptr, 0},
      {"blanks around the phone are trimmed", with([](auto& i) { i.phone = " 13800000000 "; }), false, nullptr, 0},
      {"phone starting with 2", with([](auto& i) { i.phone = "23800000000"; }), false, "手机号码不正确", 1500},
      {"1 and six digits", with([](auto& i) { i.phone = "1380000"; }), false, "手机号码不正确", 1500},
      {"letters in the phone", with([](auto& i) { i.phone = "1380000000a"; }), false, "手机号码不正确", 1500},
      {"phone wins over every later test", SignInInput{"2", "", "", "", true, true, false}, false, "手机号码不正确", 1500},
      {"seven characters", with([](auto& i) { i.password = "abc1234"; }), false, "密码不能小于8位", 1500},
      {"twenty-one characters", with([](auto& i) { i.password = std::string(21, 'a'); }), false, "密码不能小于8位", 1500},
      {"twenty characters", with([](auto& i) { i.password = std::string(20, 'a'); }), false, nullptr, 0},
      {"a space", with([](auto& i) { i.password = "abcd 1234"; }), false, "密码只能由A-Za-z0-9`~!?@#$%^&*-_组成", 2000},
      {"a CJK character", with([](auto& i) { i.password = "abcd1234码"; }), false, "密码只能由A-Za-z0-9`~!?@#$%^&*-_组成", 2000},
      {"every listed punctuation", with([](auto& i) { i.password = "`~!?@#$%^&*-_"; }), false, nullptr, 0},
      {"short captcha while shown", with([](auto& i) { i.captchaShown = true; i.captchaCode = "123"; }), false, "图形验证码不正确", 1500},
      {"captcha not tested while hidden", with([](auto& i) { i.captchaCode = ""; }), false, nullptr, 0},
      {"short SMS code while shown", with([](auto& i) { i.smsShown = true; i.smsCode = "12"; }), false, "手机验证码不正确", 1500},
      {"SMS code skipped for the SMS request", with([](auto& i) { i.smsShown = true; }), true, nullptr, 0},
      {"captcha before SMS code", with([](auto& i) { i.captchaShown = i.smsShown = true; }), false, "图形验证码不正确", 1500},
      {"agreement last", with([](auto& i) { i.agreed = false; }), false, "请阅读和勾选协议和政策", 1500},
  };
}

TEST(SignInInputTest, FirstFailingTestWins) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto problem = checkSignInInput(c.input, c.skipSms);
    if (c.expected == nullptr) {
      EXPECT_FALSE(problem.has_value()) << problem->message;
    } else {
      ASSERT_TRUE(problem.has_value());
      EXPECT_EQ(problem->message, c.expected);
      EXPECT_EQ(problem->durationMs, c.durationMs);
    }
  }
}

TEST(SignInInputTest, FieldLimitsCountCharactersNotBytes) {
  EXPECT_EQ(characterCount("水力ab"), 4u);
  EXPECT_EQ(firstCharacters("水力计算", 2), "水力");
  EXPECT_EQ(firstCharacters("abc", 12), "abc");
}

TEST(PasswordDigestTest, RfcVectorsInLowerCaseHex) {
  EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
}

}  // namespace
}  // namespace hydrova::app
