// Cuts RTF bytes into groups, control words, control symbols, text and
// binary data. Knows nothing of what the control words mean.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/rtf/rtf_keywords.h"

namespace tav::rtf {

enum class ErrorCode {
  kNotRtf,             // the input does not start with "{\rtf"
  kGroupUnderflow,     // a "}" without its "{"
  kGroupOverflow,      // groups nested deeper than the reader allows
  kBadHex,             // \' not followed by two hex digits
  kUnexpectedEnd,      // the input ends inside a group or an escape
  kControlWordTooLong, // more than 32 letters
  kBadParameter,       // a numeric parameter of more than 10 digits
};

const char* ErrorCodeName(ErrorCode code);

// A fault with its place (1-based line and column, in bytes).
struct Error {
  ErrorCode code;
  size_t line = 1;
  size_t column = 1;
  std::string ToString() const;  // "bad hex escape at line 3, column 14"
};

enum class TokenKind : uint8_t {
  kGroupStart,
  kGroupEnd,
  kControlWord,    // `text` is the name; `has_param`/`param`
  kControlSymbol,  // `symbol` is the character after the backslash
  kHex,            // \'hh; `param` is the byte
  kBadHex,         // \' without two hex digits (reading may go on)
  kText,           // raw bytes, CR and LF left out
  kBinary,         // the N bytes after \binN (in `text`)
  kEnd,            // end of input
  kError,          // see RtfTokenizer::error()
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string_view text;
  bool has_param = false;
  int32_t param = 0;
  uint32_t hash = 0;  // of a control word's name, see KeywordHashStep
  char symbol = 0;
  size_t offset = 0;  // where the token starts in the input
};

// Control words are at most this many letters long.
inline constexpr size_t kMaxControlWordLength = 32;

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view input) : in_(input) {}

  // The next token. After kEnd or kError every call returns the same kind.
  Token Next();

  // Skips to just after the "}" that closes the group the tokenizer is in
  // (the caller has just read that group's "{" and maybe some tokens of it).
  // Returns false when the input ends first.
  bool SkipGroup();

  // Valid after a kError token.
  const Error& error() const { return error_; }
  // An Error for `code` at byte `offset` of the input.
  Error MakeError(ErrorCode code, size_t offset) const;
  size_t offset() const { return pos_; }
  bool at_end() const { return pos_ >= in_.size(); }

 private:
  Token Fail(ErrorCode code, size_t offset);
  Token ReadControl(size_t start);

  std::string_view in_;
  size_t pos_ = 0;
  bool failed_ = false;
  Error error_{ErrorCode::kUnexpectedEnd};
};

}  // namespace tav::rtf
