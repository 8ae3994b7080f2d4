// The check run before every request of the sign-in page. The order of the
// tests is the order in which the user reads the form, and the first
// failing one is the one shown.
#pragma once

#include <optional>
#include <string>

namespace hydrova::app {

struct SignInInput {
  std::string phone;
  std::string password;
  std::string captchaCode;
  std::string smsCode;
  bool captchaShown = false;
  bool smsShown = false;
  bool agreed = false;
};

struct InputProblem {
  std::string message;
  int durationMs = 1500;
};

// `skipSmsTest`: the SMS code is what is being asked for, so it cannot be there yet.
std::optional<InputProblem> checkSignInInput(const SignInInput& input, bool skipSmsTest);

// Counted in characters, as the fields limit them.
std::size_t characterCount(const std::string& utf8);
// The first `limit` characters.
std::string firstCharacters(const std::string& utf8, std::size_t limit);

}  // namespace hydrova::app
