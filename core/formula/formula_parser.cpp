#include "core/formula/formula_parser.h"

#include "core/formula/formula_lexer.h"
#include "core/formula/number_literal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace hydrova::formula {
namespace {

// Where an expression may stop at a closing character, the caller says
// which; the whole formula has none.
constexpr int kNoTerminator = -2;

const std::string kTooDeep = "Formula nested more than " + std::to_string(kMaxNesting) + " levels deep";

class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) {}

  SyntaxTree parse() {
    const std::vector<NodeId> expressions = expressionList(kNoTerminator);
    tree_.root = expressions.size() == 1 ? expressions.front() : add(kindOnly(NodeKind::Compound));
    return std::move(tree_);
  }

 private:
  // Guards every way the parser recurses, so that deeply nested text ends
  // in a message instead of exhausting the stack.
  class NestingGuard {
   public:
    explicit NestingGuard(Parser& parser) : parser_(parser) {
      if (++parser_.nesting_ > kMaxNesting) parser_.lexer_.fail(kTooDeep);
    }
    ~NestingGuard() { --parser_.nesting_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

   private:
    Parser& parser_;
  };

  static Node kindOnly(NodeKind kind) {
    Node node;
    node.kind = kind;
    return node;
  }

  NodeId add(Node node) {
    if (node.depth > kMaxNesting) lexer_.fail(kTooDeep);
    tree_.nodes.push_back(std::move(node));
    return static_cast<NodeId>(tree_.nodes.size() - 1);
  }

  int depthOf(NodeId id) const { return tree_.nodes[id].depth; }

  NodeId binary(Operator op, NodeId left, NodeId right) {
    Node node = kindOnly(NodeKind::BinaryExpression);
    node.op = op;
    node.left = left;
    node.right = right;
    node.depth = std::max(depthOf(left), depthOf(right) + 1);
    return add(std::move(node));
  }

  // Expressions separated by ";" or "," or simply side by side, up to the
  // terminator (not taken) or the end of the text.
  std::vector<NodeId> expressionList(int terminator) {
    std::vector<NodeId> nodes;
    while (!lexer_.atEnd()) {
      const int first = lexer_.peek();
      if (first == ';' || first == ',') {
        lexer_.advance();
        continue;
      }
      if (const auto node = expression()) {
        nodes.push_back(*node);
      } else if (!lexer_.atEnd()) {
        if (first == terminator) break;
        lexer_.fail("Unexpected \"" + lexer_.currentCharacter() + "\"");
      }
    }
    return nodes;
  }

  std::optional<NodeId> expression() {
    std::optional<NodeId> node = binaryExpression();
    lexer_.skipBlanks();
    if (node && lexer_.peek() == '?') node = conditionalRest();
    return node;
  }

  // After the test and its "?": the consequent, ":" and the alternate.
  NodeId conditionalRest() {
    NestingGuard guard(*this);
    lexer_.advance();
    if (!expression()) lexer_.fail("Expected expression");
    lexer_.skipBlanks();
    if (lexer_.peek() != ':') lexer_.fail("Expected :");
    lexer_.advance();
    if (!expression()) lexer_.fail("Expected expression");
    return add(kindOnly(NodeKind::ConditionalExpression));
  }

  // Operator precedence by an explicit stack, so long chains such as
  // 1+1+...+1 cost no recursion.
  std::optional<NodeId> binaryExpression() {
    const std::optional<NodeId> first = token();
    if (!first) return first;
    std::optional<BinaryOperatorInfo> op = lexer_.takeBinaryOperator();
    if (!op) return first;

    std::vector<NodeId> operands{*first};
    std::vector<BinaryOperatorInfo> operators;
    do {
      while (!operators.empty() && reducesBefore(*op, operators.back())) {
        const NodeId right = operands.back();
        operands.pop_back();
        const NodeId left = operands.back();
        operands.back() = binary(operators.back().op, left, right);
        operators.pop_back();
      }
      const std::optional<NodeId> right = token();
      if (!right) lexer_.fail("Expected expression after " + std::string(operatorText(op->op)));
      operators.push_back(*op);
      operands.push_back(*right);
    } while ((op = lexer_.takeBinaryOperator()));

    NodeId node = operands.back();
    for (std::size_t i = operators.size(); i-- > 0;) node = binary(operators[i].op, operands[i], node);
    return node;
  }

  static bool reducesBefore(const BinaryOperatorInfo& incoming, const BinaryOperatorInfo& stacked) {
    if (incoming.rightAssociative && stacked.rightAssociative) return incoming.precedence > stacked.precedence;
    return incoming.precedence <= stacked.precedence;
  }

  // One operand with its prefix operators and its suffixes, or nothing when
  // no operand starts here.
  std::optional<NodeId> token() {
    NestingGuard guard(*this);
    lexer_.skipBlanks();
    const int c = lexer_.peek();
    if (FormulaLexer::isDigit(c) || c == '.') return numberLiteral();

    std::optional<NodeId> node;
    if (c == '"' || c == '\'') {
      Node literal = kindOnly(NodeKind::Literal);
      literal.literal = LiteralType::String;
      literal.text = lexer_.takeString();
      node = add(std::move(literal));
    } else if (c == '[') {
      lexer_.advance();
      argumentList(']');
      node = add(kindOnly(NodeKind::ArrayExpression));
    } else if (const Operator op = lexer_.takeUnaryOperator(); op != Operator::None) {
      const std::optional<NodeId> operand = token();
      if (!operand) lexer_.fail("missing unaryOp argument");
      Node unary = kindOnly(NodeKind::UnaryExpression);
      unary.op = op;
      unary.left = *operand;
      unary.depth = depthOf(*operand) + 1;
      return add(std::move(unary));
    } else if (FormulaLexer::isIdentifierStart(c)) {
      node = add(wordNode(lexer_.takeIdentifier()));
    } else if (c == '(') {
      node = group();
    }
    if (!node) return node;
    return suffixes(*node);
  }

  NodeId numberLiteral() {
    Node literal = kindOnly(NodeKind::Literal);
    literal.number = numberLiteralValue(lexer_.takeNumber());
    return add(std::move(literal));
  }

  static Node wordNode(std::string_view word) {
    if (word == "true" || word == "false" || word == "null") {
      Node literal = kindOnly(NodeKind::Literal);
      literal.literal = word == "true" ? LiteralType::True : word == "false" ? LiteralType::False : LiteralType::Null;
      return literal;
    }
    if (word == "this") return kindOnly(NodeKind::ThisExpression);
    Node identifier = kindOnly(NodeKind::Identifier);
    identifier.text = std::string(word);
    return identifier;
  }

  // "(" expressions ")": one expression is itself, none is no operand,
  // several are a sequence.
  std::optional<NodeId> group() {
    lexer_.advance();
    const std::vector<NodeId> nodes = expressionList(')');
    if (lexer_.peek() != ')') lexer_.fail("Unclosed (");
    lexer_.advance();
    if (nodes.size() == 1) return nodes.front();
    if (nodes.empty()) return std::nullopt;
    return add(kindOnly(NodeKind::SequenceExpression));
  }

  // Calls, member accesses and optional accesses after an operand.
  NodeId suffixes(NodeId node) {
    lexer_.skipBlanks();
    int c = lexer_.peek();
    while (c == '.' || c == '[' || c == '(' || c == '?') {
      bool optional = false;
      if (c == '?') {
        if (lexer_.peekAt(1) != '.') break;
        optional = true;
        lexer_.advance(2);
        lexer_.skipBlanks();
        c = lexer_.peek();
      }
      lexer_.advance();
      if (c == '[') {
        if (!expression()) lexer_.fail("Unexpected \"" + lexer_.currentCharacter() + "\"");
        lexer_.skipBlanks();
        if (lexer_.peek() != ']') lexer_.fail("Unclosed [");
        lexer_.advance();
        node = add(kindOnly(NodeKind::MemberExpression));
      } else if (c == '(') {
        node = call(node, argumentList(')'));
      } else {
        if (optional) lexer_.retreat();
        lexer_.skipBlanks();
        lexer_.takeIdentifier();
        node = add(kindOnly(NodeKind::MemberExpression));
      }
      lexer_.skipBlanks();
      c = lexer_.peek();
    }
    return node;
  }

  NodeId call(NodeId callee, const std::vector<NodeId>& arguments) {
    Node node = kindOnly(NodeKind::CallExpression);
    node.left = callee;
    node.firstArgument = static_cast<std::uint32_t>(tree_.arguments.size());
    node.argumentCount = static_cast<std::uint32_t>(arguments.size());
    for (const NodeId argument : arguments) node.depth = std::max(node.depth, depthOf(argument));
    node.depth += 1;
    tree_.arguments.insert(tree_.arguments.end(), arguments.begin(), arguments.end());
    return add(std::move(node));
  }

  // After the opening "(" or "[": the items up to and including the
  // terminator. Holes ("[1,,2]") are allowed in arrays only.
  std::vector<NodeId> argumentList(char terminator) {
    std::vector<NodeId> items;
    std::size_t separators = 0;
    std::size_t holes = 0;
    bool closed = false;
    while (!lexer_.atEnd()) {
      lexer_.skipBlanks();
      const int c = lexer_.peek();
      if (c == terminator) {
        closed = true;
        lexer_.advance();
        if (terminator == ')' && separators != 0 && separators >= items.size()) {
          lexer_.fail(std::string("Unexpected token ") + terminator);
        }
        break;
      }
      if (c == ',') {
        lexer_.advance();
        ++separators;
        if (separators != items.size() + holes) {
          if (terminator == ')') lexer_.fail("Unexpected token ,");
          holes = separators - items.size();
        }
      } else if (items.size() + holes != separators && separators != 0) {
        lexer_.fail("Expected comma");
      } else {
        const std::optional<NodeId> item = expression();
        if (!item) lexer_.fail("Expected comma");
        items.push_back(*item);
      }
    }
    if (!closed) lexer_.fail(std::string("Expected ") + terminator);
    return items;
  }

  FormulaLexer lexer_;
  SyntaxTree tree_;
  int nesting_ = 0;
};

}  // namespace

SyntaxTree parseFormula(std::string_view text) { return Parser(text).parse(); }

}  // namespace hydrova::formula
