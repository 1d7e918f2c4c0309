#include "formats/rtf/rtf_tokenizer.h"

#include <algorithm>
#include <cstring>

namespace tav::rtf {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::kNotRtf: return "not an RTF document";
    case ErrorCode::kGroupUnderflow: return "unmatched closing brace";
    case ErrorCode::kGroupOverflow: return "groups nested too deep";
    case ErrorCode::kBadHex: return "bad hex escape";
    case ErrorCode::kUnexpectedEnd: return "unexpected end of input";
    case ErrorCode::kControlWordTooLong: return "control word too long";
    case ErrorCode::kBadParameter: return "bad numeric parameter";
  }
  return "error";
}

std::string Error::ToString() const {
  return std::string(ErrorCodeName(code)) + " at line " + std::to_string(line) + ", column " +
         std::to_string(column);
}

Error Tokenizer::MakeError(ErrorCode code, size_t offset) const {
  Error e{code};
  if (offset > in_.size()) offset = in_.size();
  // Counted only when a fault is reported, so reading stays one pass.
  for (size_t i = 0; i < offset; ++i) {
    if (in_[i] == '\n') {
      ++e.line;
      e.column = 1;
    } else {
      ++e.column;
    }
  }
  return e;
}

Token Tokenizer::Fail(ErrorCode code, size_t offset) {
  failed_ = true;
  error_ = MakeError(code, offset);
  Token t;
  t.kind = TokenKind::kError;
  t.offset = offset;
  return t;
}

Token Tokenizer::Next() {
  Token t;
  if (failed_) {
    t.kind = TokenKind::kError;
    return t;
  }
  // CR and LF carry no meaning in RTF text.
  while (pos_ < in_.size() && (in_[pos_] == '\r' || in_[pos_] == '\n')) ++pos_;
  t.offset = pos_;
  if (pos_ >= in_.size()) {
    t.kind = TokenKind::kEnd;
    return t;
  }
  const char c = in_[pos_];
  if (c == '{') {
    ++pos_;
    t.kind = TokenKind::kGroupStart;
    return t;
  }
  if (c == '}') {
    ++pos_;
    t.kind = TokenKind::kGroupEnd;
    return t;
  }
  if (c == '\\') return ReadControl(pos_);
  const size_t start = pos_;
  while (pos_ < in_.size()) {
    const char d = in_[pos_];
    if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n') break;
    ++pos_;
  }
  t.kind = TokenKind::kText;
  t.text = in_.substr(start, pos_ - start);
  return t;
}

Token Tokenizer::ReadControl(size_t start) {
  Token t;
  t.offset = start;
  size_t p = start + 1;
  if (p >= in_.size()) return Fail(ErrorCode::kUnexpectedEnd, start);
  const char c = in_[p];
  if (!IsLetter(c)) {
    if (c == '\'') {
      if (p + 2 >= in_.size()) return Fail(ErrorCode::kUnexpectedEnd, start);
      const int hi = HexValue(in_[p + 1]);
      const int lo = HexValue(in_[p + 2]);
      if (hi < 0 || lo < 0) {
        // Not fatal: step over the backslash and quote and let the caller
        // decide; the digits that are there read as text.
        pos_ = p + 1;
        t.kind = TokenKind::kBadHex;
        return t;
      }
      pos_ = p + 3;
      t.kind = TokenKind::kHex;
      t.param = hi * 16 + lo;
      return t;
    }
    // "\" followed by CR or LF is a paragraph mark, like \par.
    pos_ = p + 1;
    t.kind = TokenKind::kControlSymbol;
    t.symbol = (c == '\r' || c == '\n') ? '\n' : c;
    return t;
  }
  size_t q = p;
  uint32_t hash = kKeywordHashSeed;
  const size_t limit = std::min(in_.size(), p + kMaxControlWordLength);
  while (q < limit && IsLetter(in_[q])) hash = KeywordHashStep(hash, in_[q++]);
  if (q == limit && q < in_.size() && IsLetter(in_[q])) return Fail(ErrorCode::kControlWordTooLong, start);
  t.hash = hash;
  t.kind = TokenKind::kControlWord;
  t.text = in_.substr(p, q - p);
  if (q < in_.size() && (in_[q] == '-' || IsDigit(in_[q]))) {
    bool negative = false;
    if (in_[q] == '-') {
      negative = true;
      ++q;
    }
    const size_t digits_start = q;
    int64_t value = 0;
    while (q < in_.size() && IsDigit(in_[q])) {
      if (q - digits_start >= 10) return Fail(ErrorCode::kBadParameter, start);
      value = value * 10 + (in_[q] - '0');
      ++q;
    }
    if (q > digits_start) {
      if (negative) value = -value;
      if (value > INT32_MAX) value = INT32_MAX;
      if (value < INT32_MIN) value = INT32_MIN;
      t.has_param = true;
      t.param = static_cast<int32_t>(value);
    }
  }
  // One space after a control word is part of it.
  if (q < in_.size() && in_[q] == ' ') ++q;
  pos_ = q;

  if (t.has_param && t.text.size() == 3 && t.text[0] == 'b' && t.text[1] == 'i' && t.text[2] == 'n') {
    // Raw bytes follow; a length past the end takes what is there.
    const size_t n = t.param < 0 ? 0 : static_cast<size_t>(t.param);
    const size_t avail = in_.size() - pos_;
    if (n > avail) {
      t.kind = TokenKind::kBinary;
      t.text = in_.substr(pos_);
      pos_ = in_.size();
      return t;
    }
    t.kind = TokenKind::kBinary;
    t.text = in_.substr(pos_, n);
    pos_ += n;
  }
  return t;
}

bool Tokenizer::SkipGroup() {
  size_t depth = 1;
  while (pos_ < in_.size()) {
    const char* base = in_.data();
    const size_t n = in_.size();
    // Jump to the next character that matters.
    while (pos_ < n && base[pos_] != '\\' && base[pos_] != '{' && base[pos_] != '}') ++pos_;
    if (pos_ >= n) break;
    const char c = base[pos_];
    if (c == '{') {
      ++depth;
      ++pos_;
    } else if (c == '}') {
      ++pos_;
      if (--depth == 0) return true;
    } else {
      // A control: only \binN changes how the bytes after it read.
      const size_t save = pos_;
      Token t = ReadControl(pos_);
      if (t.kind == TokenKind::kError) {
        // Too long a word or a bad number inside skipped text: step over it.
        failed_ = false;
        pos_ = save + 1;
      }
    }
  }
  pos_ = in_.size();
  return false;
}

}  // namespace tav::rtf
