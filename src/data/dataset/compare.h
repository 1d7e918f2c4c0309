// Orders values the way the datasets sort and search them.
#pragma once

#include <string_view>

#include "data/fb/value.h"

namespace tav::data {

// -1, 0 or 1. Nulls come first; numbers compare by value whatever their
// kind; texts compare letters first (accents and case ignored: "avião" sorts
// between "avenida" and "axila"), then accents, then case (lower case
// first), as the suite's Windows clients sort; 0 only for equal texts.
int CompareValues(const fb::Value& a, const fb::Value& b);

// Texts equal when letter case is ignored (also for accented letters).
bool EqualsFolded(std::string_view a, std::string_view b);
// `prefix` starts `text` when letter case is ignored.
bool StartsWithFolded(std::string_view text, std::string_view prefix);

}  // namespace tav::data
