// Word checks against Hunspell dictionaries: the spelling component the
// editor's live spelling, context menu and check dialog ask.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/result.h"

class Hunspell;

namespace tav {

// One dictionary: a ".dic" file and the ".aff" file of the same name.
struct DictionaryFiles {
  std::filesystem::path aff;
  std::filesystem::path dic;
  bool operator==(const DictionaryFiles&) const = default;
};

// Every dictionary of `folder`: each "*.dic" (extension in any letter case)
// that has an ".aff" of the same stem beside it, in name order. A ".dic"
// without its ".aff" is left out. A missing folder has none.
std::vector<DictionaryFiles> FindDictionaries(const std::filesystem::path& folder);

// The dictionary encoding an ".aff" file declares on its "SET" line (a
// byte-order mark before it is allowed), upper-cased; "ISO8859-1" when the
// file has none, as Hunspell assumes.
std::string AffixEncoding(const std::filesystem::path& aff);

// `suggestions` with those written in the letter case of `word` (all
// small, first capital, all capitals) first, each group in its own order:
// for "Art" the first is "Arte", not "ART". Letters without case are left
// out of the comparison.
std::vector<std::string> SameCaseFirst(std::string_view word, std::vector<std::string> suggestions);

// A word is accepted when any loaded dictionary, the user dictionary or the
// session's ignore list accepts it. Words come in and go out as UTF-8; each
// dictionary is spoken to in its own encoding (UTF-8 or a single-byte set),
// and a word with a letter that set cannot write is not in that dictionary.
// Not thread-safe: one object serves one thread at a time.
class SpellChecker {
 public:
  SpellChecker();
  ~SpellChecker();
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  // Adds a dictionary. Fails, adding nothing, when either file cannot be
  // read or the encoding it declares is unknown.
  Status AddDictionary(const DictionaryFiles& files);
  size_t dictionary_count() const { return dictionaries_.size(); }

  // Reads the user dictionary `path` (one word a line, UTF-8, or
  // Windows-1252 when it is not valid UTF-8) and remembers it: words added
  // later are appended there. A missing file is an empty dictionary; it is
  // created by the first word added.
  Status SetUserDictionary(const std::filesystem::path& path);
  const std::filesystem::path& user_dictionary() const { return user_path_; }

  // True when `word` is spelled right. An empty word is right.
  bool Check(std::string_view word) const;

  // Replacements for `word`, best first, those in the word's letter case
  // ahead (SameCaseFirst), without repeats (several dictionaries may offer
  // the same one). Empty for a right word.
  std::vector<std::string> Suggest(std::string_view word) const;

  // Accepts `word` until the checker is destroyed (the session).
  void IgnoreAll(std::string_view word);

  // Accepts `word` from now on and adds it as the last line of the user
  // dictionary file, which is replaced whole or not at all
  // (common/safe_file.h); nothing is written when the word is already
  // there. Fails when the word is empty or holds a line break, or the file
  // cannot be read or written (the message names the file and the reason);
  // the word is then accepted for the session only and the file stays as
  // it was. The file's folder must exist.
  Status AddToUserDictionary(std::string_view word);

 private:
  struct Dictionary;
  bool CheckUncached(const std::string& word) const;

  std::vector<std::unique_ptr<Dictionary>> dictionaries_;
  std::unordered_set<std::string> accepted_;  // ignored and user words
  std::unordered_set<std::string> user_words_;
  std::filesystem::path user_path_;
  mutable std::unordered_map<std::string, bool> cache_;
};

}  // namespace tav
