#pragma once

#include <string>

#include "data/fb/value.h"

namespace tav::fb {

// How a column value becomes the text a document shows. The secretariat merge
// and the procurement sections show dates the same way and differ only in
// what the fields below say.
struct DisplayOptions {
  // A timestamp at midnight shows as its date alone ("dd/mm/yyyy"); when
  // false every timestamp carries " hh:mm:ss".
  bool midnight_as_date = true;
  // Decimals go through the empty number mask (up to 15 significant digits,
  // decimal comma, see text::FormatNumber); when false they are written with
  // the shortest digits that read back as the same double, "." turned to ",".
  bool decimals_with_mask = true;
  // A time of day shows as "hh:mm:ss"; when true a fraction of a second is
  // added as ".ffff" when there is one.
  bool time_fraction = false;
};

// The procurement sections' way (and the management merge's).
inline constexpr DisplayOptions kSectionDisplay{};
// The secretariat merge's way.
inline constexpr DisplayOptions kSecretariatDisplay{false, false, true};

// `v` as text: a date "dd/mm/yyyy"; a timestamp that date and " hh:mm:ss"
// (see `midnight_as_date`); a time "hh:mm:ss"; a decimal as `options` say;
// a null ""; anything else Value::AsString.
[[nodiscard]] std::string DisplayText(const Value& v, const DisplayOptions& options);

}  // namespace tav::fb
