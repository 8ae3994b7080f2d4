#include "core/formula/formula_evaluator.h"

#include "core/formula/formula.h"
#include "core/formula/formula_functions.h"

#include <cmath>
#include <string>
#include <vector>

namespace hydrova::formula {
namespace {

class Evaluator {
 public:
  Evaluator(const SyntaxTree& tree, const DecimalContext& context, const NormalisedBindings& bindings)
      : tree_(tree), context_(context), bindings_(bindings) {}

  FormulaValue evaluate(NodeId id) {
    const Node& node = tree_[id];
    switch (node.kind) {
      case NodeKind::Literal: return literal(node);
      case NodeKind::Identifier: return boundValue(node.text);
      case NodeKind::UnaryExpression: return unary(node);
      case NodeKind::BinaryExpression: return operatorChain(id);
      case NodeKind::CallExpression: return call(node);
      default: throw FormulaError("无法识别的语法: " + std::string(kindName(node.kind)));
    }
  }

 private:
  static FormulaValue literal(const Node& node) {
    switch (node.literal) {
      case LiteralType::Number: return numberValue(node.number);
      case LiteralType::String: return node.text;
      case LiteralType::True: return true;
      case LiteralType::False: return false;
      case LiteralType::Null: return nullptr;
    }
    return nullptr;
  }

  static Decimal numberValue(double number) {
    if (std::isnan(number)) return Decimal::nan();
    if (std::isinf(number)) return Decimal::infinity(number < 0);
    return Decimal(number);
  }

  FormulaValue boundValue(const std::string& name) const {
    const auto bound = bindings_.find(name);
    if (bound == bindings_.end()) throw FormulaError("无效的变量:" + name);
    return bound->second;
  }

  FormulaValue unary(const Node& node) {
    FormulaValue operand = evaluate(node.left);
    switch (node.op) {
      case Operator::Minus: return toDecimal(operand).neg().roundToContext(context_);
      case Operator::Plus: return operand;
      default: throw FormulaError("无法识别的一元操作符: " + std::string(operatorText(node.op)));
    }
  }

  // A chain such as 1+2+3+… leans left as deep as it is long; walking down
  // its left edge and back up keeps the native stack flat. The order is the
  // same as plain recursion: the left operand, then the right, at each node.
  FormulaValue operatorChain(NodeId top) {
    const std::size_t base = chain_.size();
    NodeId id = top;
    while (tree_[id].kind == NodeKind::BinaryExpression) {
      chain_.push_back(id);
      id = tree_[id].left;
    }
    FormulaValue value = evaluate(id);
    while (chain_.size() > base) {
      const Node& node = tree_[chain_.back()];
      chain_.pop_back();
      const FormulaValue right = evaluate(node.right);
      value = arithmetic(node.op, toDecimal(value), toDecimal(right));
    }
    return value;
  }

  Decimal arithmetic(Operator op, const Decimal& left, const Decimal& right) const {
    switch (op) {
      case Operator::Plus: return left.plus(right, context_);
      case Operator::Minus: return left.minus(right, context_);
      case Operator::Times: return left.times(right, context_);
      case Operator::Divide:
        if (right.isZero()) throw FormulaError("除法运算分母不能为0！");
        return left.div(right, context_);
      case Operator::Power: return left.pow(right, context_);
      default: throw FormulaError("无法识别的操作符" + std::string(operatorText(op)));
    }
  }

  FormulaValue call(const Node& node) {
    std::vector<FormulaValue> arguments;
    arguments.reserve(node.argumentCount);
    for (std::uint32_t i = 0; i < node.argumentCount; ++i) {
      arguments.push_back(evaluate(tree_.arguments[node.firstArgument + i]));
    }
    const Node& callee = tree_[node.left];
    // Only a plain name can be called: "(2)(3)" or "a.b(1)" names no function.
    if (callee.kind != NodeKind::Identifier) {
      throw FormulaError("无法识别的函数: " + std::string(kindName(callee.kind)));
    }
    return applyFunction(lowerCase(callee.text), arguments, context_);
  }

  static std::string lowerCase(std::string name) {
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
  }

  const SyntaxTree& tree_;
  const DecimalContext& context_;
  const NormalisedBindings& bindings_;
  std::vector<NodeId> chain_;  // the left edges of the operator chains being evaluated
};

}  // namespace

FormulaValue evaluateTree(const SyntaxTree& tree, const DecimalContext& context, const NormalisedBindings& bindings) {
  return Evaluator(tree, context, bindings).evaluate(tree.root);
}

}  // namespace hydrova::formula
