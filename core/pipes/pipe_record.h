// The pipe table ("datebase_pipe"): a list of pipe materials, each a list of
// 16 columns. The column names are the table's own; calculators read a
// material through these accessors rather than by bare index.
#pragma once

#include "core/pipes/option.h"
#include "core/record/record.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hydrova {

enum class PipeColumn : std::size_t {
  id = 0,                     // material id, a JSON number
  PipeName = 1,               // shown in the material drop-down
  SystemType = 2,
  Prefix = 3,                 // size symbol: "DN" for nominal bore, else an outside-diameter series
  Sortid = 4,
  Diamter = 5,                // nominal sizes in mm, joined by "|"
  InnerDiamter = 6,           // calculation inner diameters in mm, one per size
  OuterDiamter = 7,
  Thickness = 8,
  HW_Supply = 9,              // Hazen-Williams C, water supply
  HW_Sprinkler = 10,          // Hazen-Williams C, sprinklers
  HW_Hydrant = 11,            // Hazen-Williams C, fire hydrants
  CrudeRadio_Supply = 12,     // Manning n
  CrudeRadio_Hydrant = 13,
  DangLiangCuCaoDu_Hydrant = 14,  // equivalent roughness in m, one value or "(a~b)"
  PipeType = 15,
};

// The column's value; null when the record is not a list or is too short.
const Value& pipeColumn(const Value& pipe, PipeColumn column);

// The column as text (numbers in their shortest form, null as "").
std::string pipeText(const Value& pipe, PipeColumn column);

// The material id when column 0 holds a whole number (or whole-number text).
std::optional<long long> pipeId(const Value& pipe);

// Column 5 and column 6 split at "|": parallel lists, matched by position.
// An empty column gives an empty list.
std::vector<std::string> pipeSizes(const Value& pipe);
std::vector<std::string> pipeInnerDiameters(const Value& pipe);

// The size drop-down: text = Prefix followed by the size, value = position from 0.
std::vector<Option> pipeSizeOptions(const Value& pipe);

// The material drop-down of a (filtered) table: text = PipeName, value = id.
std::vector<Option> pipeMaterialOptions(const Value& pipes);

// The equivalent roughness in m: the upper bound of column 14's range.
std::string pipeEquivalentRoughness(const Value& pipe);

}  // namespace hydrova
