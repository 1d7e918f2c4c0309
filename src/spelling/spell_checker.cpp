/*
 * Wraps one or more Hunspell dictionaries behind a UTF-8 interface, with a shared accept list and
 * a memo of answers. Each Dictionary owns a Hunspell object plus two iconv converters, built from
 * the encoding its .aff declares; Encode and Decode move words between UTF-8 and that encoding.
 * Check looks first in cache_, then in accepted_ (ignored and user words), then in each dictionary
 * in load order. Every call that changes what is accepted clears cache_. User-dictionary words are
 * added into every dictionary, whether it was loaded before or after them, and AddToUserDictionary
 * rewrites the user file whole.
 */
#include "spelling/spell_checker.h"

#include <hunspell/hunspell.hxx>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/ci_string.h"
#include "common/encoding.h"
#include "common/safe_file.h"

namespace tav {

namespace {

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const size_t before = i;
    const char32_t cp = DecodeUtf8(s, i);
    // A decoded 0xFFFD counts as invalid input unless it was read from exactly the three bytes
    // compared here.
    if (cp == 0xFFFD && !(i - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD")) return false;
  }
  return true;
}

// Only ASCII letters change; every other byte passes through as it is.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Hunspell's names for code pages that iconv spells otherwise.
std::string IconvName(const std::string& hunspell_name) {
  std::string name = Upper(hunspell_name);
  // Example: "microsoft-cp1251" becomes "MICROSOFT-CP1251" and then "CP1251"; 10 is the length of
  // the prefix.
  if (name.rfind("MICROSOFT-", 0) == 0) name = name.substr(10);
  if (name == "TIS620-2533") name = "TIS-620";
  return name;
}

// One direction of iconv, kept open for the dictionary's life.
class Converter {
 public:
  // iconv_open returns (iconv_t)-1 on failure; ok reports that, and the destructor then closes
  // nothing.
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // False when a character has no place in the target set.
  bool Convert(std::string_view in, std::string& out) const {
    out.clear();
    // Resets the conversion state so that a shift state left by an earlier word does not carry
    // over.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    // Output is taken in 256-byte pieces; E2BIG only means the piece is full, so the loop appends
    // it and goes on with the rest of the input.
    char buffer[256];
    while (src_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      const size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      // Any other error, such as a character the target set cannot hold or an incomplete sequence,
      // ends with false; out keeps what was converted before it.
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

enum class LetterCase { kNone, kSmall, kFirstCapital, kCapitals, kMixed };

// Latin letters are what the dictionaries carry; others have no case here.
bool IsCapital(char32_t c) {
  // Beyond Latin-1, every even code point from 0x100 to 0x17F counts as a capital, and IsSmall
  // counts the odd ones as small.
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
         (c >= 0x100 && c <= 0x17F && c % 2 == 0);
}
bool IsSmall(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) || (c >= 0x100 && c <= 0x17F && c % 2 == 1);
}

// Caseless characters are skipped and do not decide first_capital. Examples: "Art" is
// kFirstCapital, "ART" kCapitals, "aRt" kMixed, a lone "A" kFirstCapital, "12" kNone.
LetterCase CaseOf(std::string_view word) {
  size_t capitals = 0, smalls = 0;
  bool first_capital = false;
  bool first = true;
  for (size_t i = 0; i < word.size();) {
    const char32_t c = DecodeUtf8(word, i);
    const bool cap = IsCapital(c);
    if (!cap && !IsSmall(c)) continue;
    if (first) first_capital = cap;
    first = false;
    (cap ? capitals : smalls)++;
  }
  if (capitals == 0) return smalls == 0 ? LetterCase::kNone : LetterCase::kSmall;
  if (smalls == 0) return capitals == 1 ? LetterCase::kFirstCapital : LetterCase::kCapitals;
  if (capitals == 1 && first_capital) return LetterCase::kFirstCapital;
  return LetterCase::kMixed;
}

bool Readable(const std::filesystem::path& path) {
  // Opening the file is the whole test; nothing is read from it.
  std::ifstream in(path, std::ios::binary);
  return in.good();
}

}  // namespace

std::vector<std::string> SameCaseFirst(std::string_view word, std::vector<std::string> suggestions) {
  const LetterCase want = CaseOf(word);
  // stable_partition keeps each group's order, so the dictionaries' best-first order holds within
  // each case group.
  std::stable_partition(suggestions.begin(), suggestions.end(),
                        [want](const std::string& s) { return CaseOf(s) == want; });
  return suggestions;
}

std::vector<DictionaryFiles> FindDictionaries(const std::filesystem::path& folder) {
  std::vector<DictionaryFiles> out;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // A missing or unreadable folder sets ec and yields no files; an error during iteration stops it
  // with the files found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  // Sorting gives the name order and makes the pairing below independent of the directory's own
  // order.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    if (!EqualsIgnoreCase(f.extension().string(), ".dic")) continue;
    // The ".aff" beside it, spelled in any case.
    for (const auto& g : files) {
      // Stems compare exactly, so only the extension's letter case may differ; the first matching
      // .aff in name order is taken.
      if (g.stem() == f.stem() && EqualsIgnoreCase(g.extension().string(), ".aff")) {
        out.push_back({g, f});
        break;
      }
    }
  }
  return out;
}

std::string AffixEncoding(const std::filesystem::path& aff) {
  std::ifstream in(aff, std::ios::binary);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // Only the first line may carry the byte-order mark.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    // The keyword must be followed by a space or tab, so a line such as "SETTING" is not taken.
    if (line.rfind("SET", 0) == 0 && line.size() > 3 && (line[3] == ' ' || line[3] == '\t')) {
      return Upper(std::string(Trim(std::string_view(line).substr(4))));
    }
  }
  return "ISO8859-1";
}

struct SpellChecker::Dictionary {
  // The converters are built even for a UTF-8 dictionary, but they are checked and used only when
  // utf8 is false.
  Dictionary(const DictionaryFiles& files, const std::string& encoding)
      : hunspell(files.aff.c_str(), files.dic.c_str()),
        utf8(encoding == "UTF-8"),
        to_dic(IconvName(encoding), "UTF-8"),
        from_dic("UTF-8", IconvName(encoding)) {}

  // The word in the dictionary's encoding; false when it cannot be written.
  bool Encode(std::string_view word, std::string& out) const {
    if (utf8) {
      out.assign(word);
      return true;
    }
    return to_dic.Convert(word, out);
  }
  std::string Decode(const std::string& text) const {
    if (utf8) return text;
    std::string out;
    // A failed conversion leaves only the part converted before it; Suggest drops an empty result.
    from_dic.Convert(text, out);
    return out;
  }

  Hunspell hunspell;
  bool utf8;
  Converter to_dic;
  Converter from_dic;
};

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

Status SpellChecker::AddDictionary(const DictionaryFiles& files) {
  // Hunspell itself says nothing about files it cannot open.
  if (!Readable(files.aff)) return Status::Error("Não foi possível ler o arquivo: " + files.aff.string());
  if (!Readable(files.dic)) return Status::Error("Não foi possível ler o arquivo: " + files.dic.string());
  const std::string encoding = AffixEncoding(files.aff);
  auto dictionary = std::make_unique<Dictionary>(files, encoding);
  // A failure here drops the built dictionary and leaves dictionaries_ and cache_ untouched.
  if (!dictionary->utf8 && (!dictionary->to_dic.ok() || !dictionary->from_dic.ok())) {
    return Status::Error("Codificação desconhecida (" + encoding + ") no dicionário: " + files.aff.string());
  }
  // Words already read from the user dictionary go into the new dictionary too; a word its
  // encoding cannot write is skipped for that dictionary.
  for (const auto& word : user_words_) {
    std::string encoded;
    if (dictionary->Encode(word, encoded)) dictionary->hunspell.add(encoded);
  }
  dictionaries_.push_back(std::move(dictionary));
  // Answers cached earlier may change now that another dictionary can accept words.
  cache_.clear();
  return Status::Ok();
}

Status SpellChecker::SetUserDictionary(const std::filesystem::path& path) {
  // The path is kept even when the file is missing or unreadable, so AddToUserDictionary knows
  // where to write.
  user_path_ = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    // A file that exists but cannot be opened is an error; a missing one is an empty dictionary.
    if (std::filesystem::exists(path, ec)) return Status::Error("Não foi possível ler o arquivo: " + path.string());
    return Status::Ok();
  }
  std::string line;
  while (std::getline(in, line)) {
    std::string word(Trim(line));
    if (word.empty()) continue;
    // Each line is judged on its own, so a file that mixes UTF-8 lines and Windows-1252 lines
    // still reads.
    if (!IsValidUtf8(word)) word = Cp1252ToUtf8(word);
    // A repeated line is skipped, so it is neither accepted nor added a second time.
    if (!user_words_.insert(word).second) continue;
    accepted_.insert(word);
    for (auto& d : dictionaries_) {
      std::string encoded;
      if (d->Encode(word, encoded)) d->hunspell.add(encoded);
    }
  }
  cache_.clear();
  return Status::Ok();
}

bool SpellChecker::CheckUncached(const std::string& word) const {
  // The match is exact on the UTF-8 text, letter case included, and needs no conversion.
  if (accepted_.count(word) != 0) return true;
  std::string encoded;
  for (const auto& d : dictionaries_) {
    // A word the dictionary's encoding cannot write is not in that dictionary, and the next one is
    // tried.
    if (d->Encode(word, encoded) && d->hunspell.spell(encoded)) return true;
  }
  return false;
}

bool SpellChecker::Check(std::string_view word) const {
  if (word.empty()) return true;
  std::string key(word);
  // cache_ is mutable so that this const method can memoize; it is emptied by every change to the
  // dictionaries or the accepted words.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const bool right = CheckUncached(key);
  cache_.emplace(std::move(key), right);
  return right;
}

std::vector<std::string> SpellChecker::Suggest(std::string_view word) const {
  std::vector<std::string> out;
  // Check also fills the cache; a right word gets no suggestions.
  if (Check(word)) return out;
  std::string encoded;
  for (const auto& d : dictionaries_) {
    if (!d->Encode(word, encoded)) continue;
    for (const auto& s : d->hunspell.suggest(encoded)) {
      std::string utf8 = d->Decode(s);
      // Suggestions keep their first-seen order across dictionaries, with repeats and empty
      // conversions dropped.
      if (!utf8.empty() && std::find(out.begin(), out.end(), utf8) == out.end()) out.push_back(std::move(utf8));
    }
  }
  return SameCaseFirst(word, std::move(out));
}

void SpellChecker::IgnoreAll(std::string_view word) {
  if (word.empty()) return;
  accepted_.insert(std::string(word));
  cache_.clear();
}

Status SpellChecker::AddToUserDictionary(std::string_view word_in) {
  const std::string word(Trim(word_in));
  // A line break would split the word over two lines of the file.
  if (word.empty() || word.find_first_of("\r\n") != std::string::npos) {
    return Status::Error("Palavra inválida para o dicionário do usuário.");
  }
  // Accepted first, so the word counts as right for the session even if writing fails below.
  accepted_.insert(word);
  cache_.clear();
  if (user_words_.count(word) != 0) return Status::Ok();
  for (auto& d : dictionaries_) {
    std::string encoded;
    if (d->Encode(word, encoded)) d->hunspell.add(encoded);
  }
  // Without a path the word stays accepted and in the dictionaries, but for the session only.
  if (user_path_.empty()) return Status::Error("Nenhum dicionário do usuário foi definido.");
  // The file is written whole: what it held, its last line ended, and the
  // new word. Earlier lines keep their bytes (an older version wrote
  // Windows-1252).
  std::string bytes;
  std::error_code ec;
  if (std::filesystem::exists(user_path_, ec)) {
    std::ifstream in(user_path_, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return Status::Error("Não foi possível ler o dicionário do usuário: " + user_path_.string());
  }
  // Example: a file holding "casa" with no final newline becomes "casa", a newline, the word and a
  // newline.
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  bytes += word;
  bytes += '\n';
  // On failure user_words_ is not updated, so a later add of the same word tries to write it
  // again.
  if (Status s = WriteFileAtomically(user_path_, bytes); !s.ok()) {
    return Status::Error("Não foi possível gravar o dicionário do usuário: " + s.message());
  }
  user_words_.insert(word);
  return Status::Ok();
}

}  // namespace tav
