/*
 * Search-and-replace helpers over a DocEditor for merge placeholders. SubstituiTexto replaces
 * every match from the top and reports whether any was found. ContemTexto only tests for a match
 * and puts the caret back. ExpandeTag reads the tag's style, removes "{{name}}" and lets a
 * generator write with that style.
 */
#include "merge/placeholders.h"

#include <string>

namespace tav {

bool SubstituiTexto(DocEditor& editor, std::string_view find, std::string_view replacement) {
  // Every call searches from the top (the engine's full format put the
  // caret there).
  editor.MoveToStart();
  bool replaced = false;
  while (auto match = editor.Find(find, FindScope::kWithinItem)) {
    editor.Replace(*match, replacement);
    replaced = true;
  }
  return replaced;
}

bool ContemTexto(DocEditor& editor, std::string_view find) {
  const Position caret = editor.caret();
  editor.MoveToStart();
  const bool found = editor.Find(find, FindScope::kWithinItem).has_value();
  // The caret is restored so a presence check leaves the editing position unchanged.
  editor.SetCaret(caret);
  return found;
}

int TagStyle(DocEditor& editor, std::string_view name) {
  std::string inner;
  inner.reserve(name.size() + 2);
  inner += '{';
  inner += name;
  inner += '}';
  auto match = editor.Find(inner, FindScope::kAcrossItems);
  // The match on "{name}" also hits inside "{{name}}"; 0 means no match.
  return match ? editor.TextStyleAt(match->end) : 0;
}

bool ExpandeTag(DocEditor& editor, std::string_view name, const TagGenerator& generator) {
  // Read before the removal below, because afterwards the tag text is gone.
  const int style = TagStyle(editor, name);
  std::string tag;
  tag.reserve(name.size() + 4);
  tag += "{{";
  tag += name;
  tag += "}}";
  if (!SubstituiTexto(editor, tag, "")) return false;
  if (generator) generator(editor, style);
  return true;
}

bool NormalizeBrackets(DocEditor& editor) {
  // Both calls run before the OR, so each bracket kind is always rewritten.
  const bool open = SubstituiTexto(editor, "[[", "{{");
  const bool close = SubstituiTexto(editor, "]]", "}}");
  return open || close;
}

}  // namespace tav
