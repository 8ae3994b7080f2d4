#include "core/hydraulics/stack_capacity.h"

#include "core/display/record_decimal.h"
#include "core/hydraulics/routine_failure.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace hydrova {
namespace {

struct StackRow {
  std::string_view capacity;     // L/s, also the largest flow the row takes
  std::string_view nominalBore;  // mm, for DN pipes
  std::string_view outsideDiameter;  // mm, for outside-diameter series
};

struct StackRows {
  std::vector<int> stackTypes;
  std::vector<StackRow> rows;  // smallest first
};

// Largest design discharge of drainage stacks by venting arrangement, after
// the national design code for building water supply and drainage.
const std::vector<StackRows>& stackTable() {
  static const std::vector<StackRows> kTable = {
      {{1}, {{"1.0", "50", "50"}, {"4.0", "100", "110"}, {"6.4", "150", "160"}}},
      {{2}, {{"2.0", "75", "75"}, {"4.0", "100", "110"}, {"6.4", "150", "160"}}},
      {{3}, {{"6.3", "100", "110"}}},
      {{4}, {{"5.2", "100", "110"}}},
      {{5}, {{"10", "100", "110"}}},
      {{6, 7, 15}, {{"8", "100", "110"}}},
      {{8}, {{"4.4", "100", "110"}}},
      {{9}, {{"5.9", "100", "110"}}},
      {{10, 11, 13, 16}, {{"7.5", "100", "110"}}},
      {{12}, {{"5.5", "100", "110"}}},
      {{14}, {{"6.5", "100", "110"}}},
      {{17}, {{"9", "100", "110"}}},
      {{18}, {{"8.5", "100", "110"}}},
      {{19}, {{"6", "100", "110"}}},
  };
  return kTable;
}

const std::vector<StackRow>* rowsFor(int stackType) {
  for (const StackRows& entry : stackTable()) {
    if (std::find(entry.stackTypes.begin(), entry.stackTypes.end(), stackType) != entry.stackTypes.end()) {
      return &entry.rows;
    }
  }
  return nullptr;
}

}  // namespace

Record stackCapacity(int stackType, const Value& flow, const Value& symbol) {
  return hydraulics::reportingFailures({"计算过程发生未知错误！"}, [&] {
    std::optional<Decimal> q = finiteDecimalOf(flow);
    if (!q) return Record{{"error", "设计秒流量不能为空或无效值"}};

    const std::vector<StackRow>* rows = rowsFor(stackType);
    if (rows) {
      bool nominalBore = symbol.is_string() && symbol.get_ref<const std::string&>() == "DN";
      for (const StackRow& row : *rows) {
        if (q->lte(Decimal(row.capacity))) {
          return Record{{"error", ""},
                        {"S_立管排水能力_ls", std::string(row.capacity)},
                        {"S_立管管径_mm", std::string(nominalBore ? row.nominalBore : row.outsideDiameter)}};
        }
      }
    }
    return Record{{"error", "立管流量过大，请分拆或更换立管形式！"}};
  });
}

}  // namespace hydrova
