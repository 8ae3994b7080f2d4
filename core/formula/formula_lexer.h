// Reads the characters of a formula text on the parser's demand: blanks,
// numbers, strings, names and operators. It works on the UTF-8 bytes; every
// byte of a multi-byte character is 128 or above and so part of a name,
// which lets Chinese names through without decoding.
#pragma once

#include "core/formula/syntax_tree.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hydrova::formula {

struct BinaryOperatorInfo {
  Operator op;
  int precedence;  // higher binds tighter
  bool rightAssociative;
};

class FormulaLexer {
 public:
  static constexpr int kEnd = -1;

  explicit FormulaLexer(std::string_view text) : text_(text) {}

  int peek() const { return peekAt(0); }
  int peekAt(std::size_t offset) const {
    return index_ + offset < text_.size() ? static_cast<unsigned char>(text_[index_ + offset]) : kEnd;
  }
  bool atEnd() const { return index_ >= text_.size(); }
  std::size_t index() const { return index_; }
  void advance(std::size_t count = 1) { index_ += count; }
  void retreat(std::size_t count = 1) { index_ -= count; }

  void skipBlanks();

  // The whole character at the position ("" at the end), for messages.
  std::string currentCharacter() const;

  // Raises FormulaError with the message and " at character " and the
  // zero-based count of characters before the position.
  [[noreturn]] void fail(std::string_view message) const;

  // Skips blanks, then takes the longest binary operator at the position.
  std::optional<BinaryOperatorInfo> takeBinaryOperator();
  // Takes a prefix operator (-, +, !, ~) at the position, or gives None.
  Operator takeUnaryOperator();
  // At a digit or a point: takes a number and gives its text as written.
  std::string_view takeNumber();
  // At a quote: takes a string literal and gives its value.
  std::string takeString();
  // Takes a name; anything else at the position is "Unexpected " and it.
  std::string_view takeIdentifier();

  static bool isDigit(int c) { return c >= '0' && c <= '9'; }
  static bool isIdentifierStart(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '_' || c >= 128;
  }
  static bool isIdentifierPart(int c) { return isIdentifierStart(c) || isDigit(c); }

 private:
  std::string_view text_;
  std::size_t index_ = 0;
};

}  // namespace hydrova::formula
