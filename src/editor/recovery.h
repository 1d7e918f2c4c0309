// Recovery copies: a document whose save failed is kept as RTF in the
// user's data folder, offered back when the same document is opened again,
// and removed once it is saved to the database.
#pragma once

#include <filesystem>
#include <vector>

#include "editor/main_form.h"

namespace tav {

// $XDG_DATA_HOME (else ~/.local/share) + "/Tavernel/recuperacao/".
std::filesystem::path PastaRecuperacao();

// Writes the open document as RTF into PastaRecuperacao(), named after its
// key and the time ("documento-1-1-2026-13-20260314-101500.rtf"); returns
// the file or the reason it failed (the file and the system's reason). The
// copy is the user's alone: the file 0600 in a folder 0700 (made so, or
// tightened when it is the user's; a folder of another user is not used).
Result<std::filesystem::path> GravaCopiaRecuperacao(MainForm& form);

// The copies of the open document, oldest first.
std::vector<std::filesystem::path> CopiasRecuperacao(MainForm& form);

// Removes the copies of the open document (after it was saved).
void RemoveCopiasRecuperacao(MainForm& form);

// When copies of the open document exist, asks whether to open the newest;
// on Yes it replaces the shown text (the row goes into edit state; the next
// save stores it and removes the copies). Returns whether it was opened.
bool OfereceCopiaRecuperacao(MainForm& form);

}  // namespace tav
