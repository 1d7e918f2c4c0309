// Placeholders and section tags: the two primitives every merge rests on.
//
// A placeholder is plain text such as "{{PREFEITO}}" in the document body or
// in a footnote or endnote referenced there; a section tag is a placeholder
// whose name a generator expands into paragraphs or a table, in the body only
// (a generated table has no place in a note: a tag there stays as typed).
// Headers and footers are never searched: placeholders there stay as typed.
#pragma once

#include <functional>
#include <string_view>

#include "doc/edit.h"

namespace tav {

// Replaces every occurrence of `find` in the body by `replacement`, and then
// every one in the contents of the footnotes and endnotes referenced there.
//
// - The search always starts at the top of the body, whatever the caret was.
// - Case is ignored (ASCII letters and Portuguese accented letters), matches
//   may lie anywhere (not whole words only), and a match never runs across a
//   change of text style, a picture, a break, or a paragraph or cell
//   boundary: a placeholder of which one part has another style is not found.
// - Occurrences are replaced in document order; the replaced text takes the
//   text style of the matched text (a bold placeholder yields a bold value).
// - Inserted text is never searched again, so a replacement that contains
//   `find` does not loop.
// - CR LF (or a lone LF or CR) in `replacement` starts a new paragraph with
//   the paragraph style of the one it is in. An empty replacement deletes
//   each occurrence.
//
// Returns true when at least one occurrence was replaced. Afterwards the
// caret stands right after the last replacement in the body, or at the start
// of the body when nothing was found there (replacements in notes leave it).
bool SubstituiTexto(DocCursor& editor, std::string_view find, std::string_view replacement);

// Whether the body or a note holds `find` as SubstituiTexto would find it.
// The caret stays where it is.
bool ContemTexto(DocCursor& editor, std::string_view find);

// The style of a section tag: searching downward from the current caret for
// "{" + `name` + "}" (case ignored, the match may run across text items),
// the text style of the item where the match ends; 0 when there is no match
// below the caret. The caret moves to the end of the match when found.
//
// A tag that lies above the caret gets style 0: the search starts where the
// previous step left the caret, not at the top.
int TagStyle(DocCursor& editor, std::string_view name);

// Inserts a section's content at the caret, given the tag style.
using TagGenerator = std::function<void(DocCursor& editor, int tag_style)>;

// The section-tag step:
//   1. the tag style is TagStyle(editor, name), from the current caret;
//   2. every "{{" + name + "}}" of the body is removed as SubstituiTexto
//      would (those in notes stay);
//   3. if any was there, `generator` is called once, with the caret where the
//      last occurrence was, and inserts its content there.
// Returns whether the tag was found (and the generator called). Whatever the
// generator throws reaches the caller, with the tags already removed.
bool ExpandeTag(DocCursor& editor, std::string_view name, const TagGenerator& generator);

// The bracket form of the secretariat modes: every "[[" of the body and the
// notes becomes "{{" and every "]]" becomes "}}", placeholder or not (two
// SubstituiTexto calls). Returns whether anything changed.
bool NormalizeBrackets(DocCursor& editor);

}  // namespace tav
