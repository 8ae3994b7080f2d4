#include "core/formula/syntax_tree.h"

namespace hydrova::formula {

std::string_view kindName(NodeKind kind) {
  switch (kind) {
    case NodeKind::Literal: return "Literal";
    case NodeKind::Identifier: return "Identifier";
    case NodeKind::UnaryExpression: return "UnaryExpression";
    case NodeKind::BinaryExpression: return "BinaryExpression";
    case NodeKind::CallExpression: return "CallExpression";
    case NodeKind::ConditionalExpression: return "ConditionalExpression";
    case NodeKind::MemberExpression: return "MemberExpression";
    case NodeKind::ArrayExpression: return "ArrayExpression";
    case NodeKind::ThisExpression: return "ThisExpression";
    case NodeKind::Compound: return "Compound";
    case NodeKind::SequenceExpression: return "SequenceExpression";
  }
  return "";
}

std::string_view operatorText(Operator op) {
  switch (op) {
    case Operator::None: return "";
    case Operator::LogicalOr: return "||";
    case Operator::Nullish: return "??";
    case Operator::LogicalAnd: return "&&";
    case Operator::BitOr: return "|";
    case Operator::BitXor: return "^";
    case Operator::BitAnd: return "&";
    case Operator::Equal: return "==";
    case Operator::NotEqual: return "!=";
    case Operator::StrictEqual: return "===";
    case Operator::StrictNotEqual: return "!==";
    case Operator::Less: return "<";
    case Operator::Greater: return ">";
    case Operator::LessEqual: return "<=";
    case Operator::GreaterEqual: return ">=";
    case Operator::ShiftLeft: return "<<";
    case Operator::ShiftRight: return ">>";
    case Operator::ShiftRightUnsigned: return ">>>";
    case Operator::Plus: return "+";
    case Operator::Minus: return "-";
    case Operator::Times: return "*";
    case Operator::Divide: return "/";
    case Operator::Remainder: return "%";
    case Operator::Power: return "**";
    case Operator::Not: return "!";
    case Operator::BitNot: return "~";
  }
  return "";
}

}  // namespace hydrova::formula
