// The management branches of the show-time sequence for the editor program:
// the procurement settings, the procurement merge, the budget merge, the
// invisible run and the spelling dictionary.
#pragma once

#include "editor/editor_form.h"
#include "merge/show_sequence.h"

namespace tav {

// Returns the branches that ShowSequence runs for `form`. The returned
// functions keep no reference to `form` beyond the one they are called with.
RamosGestao RamosGestaoEditor(EditorForm& form);

}  // namespace tav
