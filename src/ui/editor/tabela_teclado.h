// The keys of a table cell as word processors have them: Tab goes to the
// next cell (at the last one a row is added first), Shift+Tab to the one
// before, and Ctrl+Tab puts a tab character in the cell.
#pragma once

#include <Qt>

class QTextCursor;

namespace tav::qt {

// Applies `key` with `modificadores` to `c` when it is one of the table
// keys and `c` is in a table; the cell moved to has its text selected.
// False (and `c` untouched) for any other key or outside a table.
bool TeclaNaTabela(QTextCursor& c, int key, Qt::KeyboardModifiers modificadores);

}  // namespace tav::qt
