/*
 * Folds case byte by byte (ASCII capitals, and the capitals that encode as 0xC3 plus one byte) and
 * uses that folding three ways: a prepared needle that finds matches in a text, 128-bit signatures
 * of neighbouring folded byte pairs that let a search skip paragraphs, and a per-ordinal cache of
 * paragraph signatures. Folding always looks at the raw byte before, so a needle, a signature and
 * a match check agree only when they fold with the same previous byte.
 */
#include "doc/edit_find.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tav {
namespace {

// The accented capitals of Portuguese all encode as 0xC3 followed by one
// byte; their small letters are that byte plus 0x20.
constexpr unsigned char kLead = 0xC3;

// Builds a 256-entry lookup at compile time, so testing a byte costs one index; bytes not listed
// stay false.
constexpr std::array<bool, 256> MakeSet(std::initializer_list<unsigned char> bytes) {
  std::array<bool, 256> set{};
  for (unsigned char b : bytes) set[b] = true;
  return set;
}

//                                       À     Á     Â     Ã     Ç     É     Ê     Í     Ó     Ô     Õ     Ú     Ü
constexpr auto kCapitalAfterLead = MakeSet({0x80, 0x81, 0x82, 0x83, 0x87, 0x89, 0x8A, 0x8D, 0x93, 0x94, 0x95, 0x9A, 0x9C});
constexpr auto kSmallAfterLead = MakeSet({0xA0, 0xA1, 0xA2, 0xA3, 0xA7, 0xA9, 0xAA, 0xAD, 0xB3, 0xB4, 0xB5, 0xBA, 0xBC});

// `previous` is the raw byte before `byte`, or 0 at the start of a text: 0x80 after 0xC3 becomes
// 0xA0, but a 0x80 after any other byte stays as it is.
inline unsigned char Fold(unsigned char byte, unsigned char previous) {
  if (byte >= 'A' && byte <= 'Z') return static_cast<unsigned char>(byte + 32);
  if (previous == kLead && kCapitalAfterLead[byte]) return static_cast<unsigned char>(byte + 0x20);
  return byte;
}

// True when a folded needle byte can only come from the same byte.
inline bool SingleForm(unsigned char folded, unsigned char previous) {
  if (folded >= 'a' && folded <= 'z') return false;
  if (previous == kLead && kSmallAfterLead[folded]) return false;
  return true;
}

}  // namespace

PairSignature PairSignature::OfFolded(std::string_view folded) {
  PairSignature sig;
  for (size_t i = 1; i < folded.size(); ++i) {
    sig.AddPair(static_cast<unsigned char>(folded[i - 1]), static_cast<unsigned char>(folded[i]));
  }
  return sig;
}

PairSignature PairSignature::OfParagraph(const Paragraph& p) {
  PairSignature sig;
  bool has_last = false;
  unsigned char last_raw = 0, last_folded = 0;
  // Non-text runs are skipped without resetting the last byte, so a pair forms across them, as a
  // match running across items would see it.
  for (const Run& r : p.runs) {
    if (!r.is_text()) continue;
    for (size_t i = 0; i < r.text.size(); ++i) {
      const auto raw = static_cast<unsigned char>(r.text[i]);
      const unsigned char folded = Fold(raw, last_raw);
      if (has_last) sig.AddPair(last_folded, folded);
      if (i == 0 && i + 1 < r.text.size()) {
        // A search inside this item alone folds its first byte without the
        // byte before it; keep that pair too.
        const unsigned char alone = Fold(raw, 0);
        const auto next = static_cast<unsigned char>(r.text[1]);
        sig.AddPair(alone, Fold(next, raw));
      }
      last_raw = raw;
      last_folded = folded;
      has_last = true;
    }
  }
  return sig;
}

const ParagraphSummaries::Summary& ParagraphSummaries::Take(size_t ordinal, const Paragraph& p) {
  if (ordinal >= entries_.size()) entries_.resize(ordinal + 1);
  Entry& e = entries_[ordinal];
  e.summary.pairs = PairSignature::OfParagraph(p);
  e.summary.notes = std::any_of(p.runs.begin(), p.runs.end(), [](const Run& r) { return r.kind == RunKind::kNote; });
  // The run list's address and length identify the paragraph's runs, so Of can tell when they were
  // replaced and the entry must be taken again.
  e.runs = p.runs.data();
  e.count = static_cast<uint32_t>(p.runs.size());
  e.known = true;
  return e.summary;
}

void ParagraphSummaries::Forget(size_t ordinal) {
  if (ordinal < entries_.size()) entries_[ordinal].known = false;
}

void ParagraphSummaries::Insert(size_t at, size_t count) {
  if (at >= entries_.size()) return;  // entries past the end are made when met
  // Blank unknown entries move later entries to their paragraphs' new ordinals; each is taken at
  // its next Of.
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), count, Entry{});
}

std::string FoldCase(std::string_view s) {
  std::string out(s);
  unsigned char previous = 0;
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    c = static_cast<char>(Fold(byte, previous));
    previous = byte;
  }
  return out;
}

CaseFoldedNeedle::CaseFoldedNeedle(std::string_view needle) : folded_(FoldCase(needle)) {
  for (size_t i = 0; i < needle.size(); ++i) {
    const auto previous = static_cast<unsigned char>(i > 0 ? needle[i - 1] : 0);
    // The anchor is the first byte whose folded form can only come from itself; a needle of
    // letters only keeps npos and is searched position by position.
    if (SingleForm(static_cast<unsigned char>(folded_[i]), previous)) {
      anchor_ = i;
      break;
    }
  }
}

bool CaseFoldedNeedle::MatchesAt(std::string_view hay, size_t pos) const {
  // The length check subtracts only after `pos <= size` is known, so it cannot wrap around.
  if (folded_.empty() || pos > hay.size() || hay.size() - pos < folded_.size()) return false;
  auto previous = static_cast<unsigned char>(pos > 0 ? hay[pos - 1] : 0);
  for (size_t i = 0; i < folded_.size(); ++i) {
    const auto byte = static_cast<unsigned char>(hay[pos + i]);
    if (Fold(byte, previous) != static_cast<unsigned char>(folded_[i])) return false;
    previous = byte;
  }
  return true;
}

size_t CaseFoldedNeedle::FindIn(std::string_view hay, size_t from) const {
  constexpr size_t npos = std::string_view::npos;
  if (folded_.empty() || from > hay.size() || hay.size() - from < folded_.size()) return npos;
  const size_t last_start = hay.size() - folded_.size();
  if (anchor_ != npos) {
    // Scan for the single-form byte with memchr, then check the whole needle.
    const char anchor = folded_[anchor_];
    // The anchor lies anchor_ bytes into any match, so only bytes from+anchor_ through
    // last_start+anchor_ can hold it; e.g. hay of 10 bytes, needle of 3, anchor 1: last_start is 7
    // and bytes 1..8 are scanned.
    size_t scan = from + anchor_;
    const size_t scan_end = last_start + anchor_ + 1;
    while (scan < scan_end) {
      // memchr finds the next raw byte equal to the anchor; each hit is checked as a whole match
      // starting anchor_ bytes before it.
      const void* hit = std::memchr(hay.data() + scan, anchor, scan_end - scan);
      if (!hit) return npos;
      const size_t at = static_cast<const char*>(hit) - hay.data();
      if (MatchesAt(hay, at - anchor_)) return at - anchor_;
      scan = at + 1;
    }
    return npos;
  }
  for (size_t pos = from; pos <= last_start; ++pos) {
    if (MatchesAt(hay, pos)) return pos;
  }
  return npos;
}

}  // namespace tav
