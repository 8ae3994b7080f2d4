#include "app/account/sign_in_input.h"

#include <algorithm>
#include <string_view>

namespace hydrova::app {
namespace {

constexpr std::string_view kPasswordPunctuation = "`~!?@#$%^&*-_";

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// "^1\d{10,}$": a 1 and at least ten more digits.
bool isMobilePhone(std::string_view phone) {
  return phone.size() >= 11 && phone.front() == '1' && std::all_of(phone.begin(), phone.end(), isAsciiDigit);
}

bool isPasswordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isAsciiDigit(c) ||
         kPasswordPunctuation.find(c) != std::string_view::npos;
}

}  // namespace

std::size_t characterCount(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string firstCharacters(const std::string& utf8, std::size_t limit) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == limit) return utf8.substr(0, i);
  }
  return utf8;
}

std::optional<InputProblem> checkSignInInput(const SignInInput& input, bool skipSmsTest) {
  if (!isMobilePhone(trimmed(input.phone))) return InputProblem{"手机号码不正确"};
  const std::size_t length = characterCount(input.password);
  if (length < 8 || length > 20) return InputProblem{"密码不能小于8位"};
  if (!std::all_of(input.password.begin(), input.password.end(), isPasswordCharacter)) {
    return InputProblem{"密码只能由A-Za-z0-9`~!?@#$%^&*-_组成", 2000};
  }
  if (input.captchaShown && characterCount(input.captchaCode) < 4) return InputProblem{"图形验证码不正确"};
  if (!skipSmsTest && input.smsShown && characterCount(input.smsCode) < 4) return InputProblem{"手机验证码不正确"};
  if (!input.agreed) return InputProblem{"请阅读和勾选协议和政策"};
  return std::nullopt;
}

}  // namespace hydrova::app
