#include "doc/placeholders.h"

#include <string>
#include <vector>

namespace tav {

namespace {

// Every occurrence in the editor's story, searched from its top (the
// engine's full format put the caret there); with `notes`, the contents of
// the notes referenced there are gathered on the way.
bool ReplaceInStory(DocCursor& editor, std::string_view find, std::string_view replacement,
                    std::vector<Story*>* notes = nullptr) {
  editor.MoveToStart();
  bool replaced = false;
  while (auto match = editor.Find(find, FindScope::kWithinItem, notes)) {
    editor.Replace(*match, replacement);
    replaced = true;
  }
  return replaced;
}

}  // namespace

bool SubstituiTexto(DocCursor& editor, std::string_view find, std::string_view replacement) {
  std::vector<Story*> notes;
  bool replaced = ReplaceInStory(editor, find, replacement, &notes);
  // Notes get editors of their own, so that the body's caret stays where the
  // body's last replacement left it. An empty note has nothing to find (and
  // an editor would give it a paragraph).
  for (Story* note : notes) {
    if (note->empty()) continue;
    DocCursor in_note(editor.document(), *note);
    if (ReplaceInStory(in_note, find, replacement)) replaced = true;
  }
  return replaced;
}

bool ContemTexto(DocCursor& editor, std::string_view find) {
  const Position caret = editor.caret();
  editor.MoveToStart();
  std::vector<Story*> notes;
  const bool found = editor.Find(find, FindScope::kWithinItem, &notes).has_value();
  editor.SetCaret(caret);
  if (found) return true;
  // Not in the body: the search went through all of it, and past every note.
  for (Story* note : notes) {
    if (note->empty()) continue;
    DocCursor in_note(editor.document(), *note);
    if (in_note.Find(find, FindScope::kWithinItem)) return true;
  }
  return false;
}

int TagStyle(DocCursor& editor, std::string_view name) {
  std::string inner;
  inner.reserve(name.size() + 2);
  inner += '{';
  inner += name;
  inner += '}';
  auto match = editor.Find(inner, FindScope::kAcrossItems);
  return match ? editor.TextStyleAt(match->end) : 0;
}

bool ExpandeTag(DocCursor& editor, std::string_view name, const TagGenerator& generator) {
  const int style = TagStyle(editor, name);
  std::string tag;
  tag.reserve(name.size() + 4);
  tag += "{{";
  tag += name;
  tag += "}}";
  if (!ReplaceInStory(editor, tag, "")) return false;
  if (generator) generator(editor, style);
  return true;
}

bool NormalizeBrackets(DocCursor& editor) {
  const bool open = SubstituiTexto(editor, "[[", "{{");
  const bool close = SubstituiTexto(editor, "]]", "}}");
  return open || close;
}

}  // namespace tav
