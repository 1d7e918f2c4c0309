// Drives the tokenizer and hands each piece to a Listener by kind. Knows the
// few rules that are the same for every listener: \uN with its \ucN fallback,
// \'hh and control symbols as text, \* before an unknown word skips the whole
// group, and the group depth limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/rtf/rtf_keywords.h"
#include "formats/rtf/rtf_tokenizer.h"

namespace tav::rtf {

// Receives an RTF document piece by piece. Text arrives as UTF-8: raw bytes
// and \'hh are read in the code page CodePage() names at that point
// (Windows-1252 unless the listener says otherwise), \uN as Unicode (a surrogate half
// without its partner right beside it, fallback characters aside, as U+FFFD).
class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnGroupStart() = 0;
  virtual void OnGroupEnd() = 0;
  virtual void OnText(std::string_view utf8) = 0;
  virtual void OnBinary(std::string_view bytes) = 0;
  // Returns true to skip the rest of the group (its end still arrives).
  virtual bool OnDestination(Kw kw) = 0;
  virtual void OnFlag(Kw kw) = 0;
  virtual void OnToggle(Kw kw, bool on) = 0;
  virtual void OnValue(Kw kw, int32_t value) = 0;
  virtual void OnSymbol(Kw kw) = 0;
  // A \'hh escape below 0x20 other than a tab: no text, but the list
  // table's level templates are made of them.
  virtual void OnControlByte(unsigned char /*byte*/) {}
  // The Windows code page of text bytes at this point of the document.
  virtual int CodePage() const { return 1252; }
};

struct ParseOptions {
  size_t max_depth = 10000;   // deeper nesting is kGroupOverflow
  bool allow_truncated = true; // a missing final "}" or a cut escape still reads
};

struct ParseReport {
  size_t bad_escapes = 0;  // \' without hex digits, skipped
  bool truncated = false;  // the input ended inside a group or an escape
};

// Reads `input` into `listener`. Stops after the group that holds \rtf
// closes; bytes after it are ignored. Returns the fault that stopped it.
std::optional<Error> Parse(std::string_view input, Listener& listener, const ParseOptions& options,
                           ParseReport* report = nullptr);

}  // namespace tav::rtf
