#include "formats/rtf/rtf_parser.h"

#include <vector>

#include "common/encoding.h"
#include "formats/rtf/code_pages.h"

namespace tav::rtf {

namespace {

class Driver {
 public:
  Driver(std::string_view input, Listener& listener, const ParseOptions& options, ParseReport& report)
      : in_(input), tz_(input), l_(listener), opt_(options), rep_(report) {}

  // Returns nullopt when the document group closes, or when truncated input is allowed and has run
  // out.
  std::optional<Error> Run();

 private:
  // Closes `depth_` groups after the input ran out.
  std::optional<Error> EndOfInput(size_t offset);
  // After a skipped group's "}" was consumed.
  void PopGroup();
  void EmitCodePoint(char32_t cp);
  // A high surrogate whose low half did not follow at once stands as U+FFFD.
  void EndSurrogate();
  // True when `t` may come between the halves of a surrogate pair: a
  // fallback character of the high half that is skipped whole, or the low
  // half itself.
  bool KeepsSurrogate(const Token& t) const;
  void EmitText(std::string_view raw);
  // A byte of text in the code page of the font it is written in.
  void EmitByte(unsigned char byte);
  void Flush();

  std::string_view in_;
  Tokenizer tz_;
  Listener& l_;
  const ParseOptions& opt_;
  ParseReport& rep_;

  std::vector<int32_t> uc_stack_;
  int32_t uc_ = 1;
  int64_t skip_ = 0;    // fallback characters still to drop after \uN
  bool star_ = false;   // the last token was \*
  char32_t high_surrogate_ = 0;
  size_t depth_ = 0;
  // Decoded text not yet passed to OnText; text, hex escapes and symbols merge here into one call.
  std::string buf_;
  CodePageDecoder decoder_;
};

void Driver::EmitByte(unsigned char byte) {
  // The code page is asked for on each byte so that a font change takes effect at once; a result
  // of 0 means a lead byte is waiting.
  if (const char32_t c = decoder_.Feed(l_.CodePage(), byte); c != 0) EmitCodePoint(c);
}

void Driver::Flush() {
  if (!buf_.empty()) {
    l_.OnText(buf_);
    buf_.clear();
  }
}

void Driver::EmitCodePoint(char32_t cp) {
  if (cp < 0x20 && cp != '\t') return;  // controls carry no text
  AppendUtf8(buf_, cp);
}

void Driver::EndSurrogate() {
  // For example, a high half followed by plain text "a" gives U+FFFD and then "a".
  if (high_surrogate_ != 0) EmitCodePoint(0xFFFD);
  high_surrogate_ = 0;
}

bool Driver::KeepsSurrogate(const Token& t) const {
  switch (t.kind) {
    case TokenKind::kControlWord:
      // While skipping, a control word counts as one fallback character, so it does not break the
      // pair.
      if (skip_ > 0) return true;
      // Whether it is \u with a low half is for the word's own handling.
      return t.text == "u";
    case TokenKind::kControlSymbol:
    case TokenKind::kHex:
    case TokenKind::kBinary:
      return skip_ > 0;
    case TokenKind::kText:
      // Text keeps the pair only when all of it is dropped: with skip_ 1, "?" keeps it, but "?x"
      // would print x between the halves.
      return skip_ >= static_cast<int64_t>(t.text.size());
    default:
      return false;
  }
}

void Driver::EmitText(std::string_view raw) {
  bool plain = true;
  for (char c : raw) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x80) {
      plain = false;
      break;
    }
  }
  // Fast path: printable ASCII with nothing buffered or pending goes straight to the listener, and
  // order still holds because buf_ is empty.
  if (plain && buf_.empty() && !decoder_.pending()) {
    l_.OnText(raw);
    return;
  }
  for (char c : raw) {
    const auto u = static_cast<unsigned char>(c);
    // Any byte after a lead goes to the decoder; raw controls below 0x20 other than tab, such as
    // CR and LF, are dropped.
    if (decoder_.pending() || u >= 0x80) {
      EmitByte(u);
    } else if (u >= 0x20 || u == '\t') {
      buf_.push_back(c);
    }
  }
}

void Driver::PopGroup() {
  Flush();
  l_.OnGroupEnd();
  if (!uc_stack_.empty()) {
    uc_ = uc_stack_.back();
    uc_stack_.pop_back();
  }
  --depth_;
  // Fallback counts and a pending \* never cross a group boundary.
  skip_ = 0;
  star_ = false;
}

std::optional<Error> Driver::EndOfInput(size_t offset) {
  Flush();
  // Set even when an error is returned.
  rep_.truncated = true;
  if (!opt_.allow_truncated) return tz_.MakeError(ErrorCode::kUnexpectedEnd, offset);
  while (depth_ > 0) PopGroup();
  return std::nullopt;
}

std::optional<Error> Driver::Run() {
  size_t start = 0;
  while (start < in_.size() && (in_[start] == ' ' || in_[start] == '\t' || in_[start] == '\r' ||
                                in_[start] == '\n')) {
    ++start;
  }
  if (in_.substr(start, 5) != "{\\rtf") return tz_.MakeError(ErrorCode::kNotRtf, start);

  for (;;) {
    const Token t = tz_.Next();
    if (high_surrogate_ != 0 && !KeepsSurrogate(t)) EndSurrogate();
    // A double-byte lead byte takes the next byte only.
    if (decoder_.pending() && t.kind != TokenKind::kHex && t.kind != TokenKind::kText) {
      // A lead cut off by, say, \par becomes U+FFFD ahead of the paragraph mark.
      EmitCodePoint(decoder_.Flush());
    }
    if (t.kind != TokenKind::kText && t.kind != TokenKind::kHex && t.kind != TokenKind::kControlWord &&
        t.kind != TokenKind::kControlSymbol) {
      Flush();
    }
    switch (t.kind) {
      case TokenKind::kGroupStart:
        if (depth_ >= opt_.max_depth) return tz_.MakeError(ErrorCode::kGroupOverflow, t.offset);
        uc_stack_.push_back(uc_);
        ++depth_;
        skip_ = 0;
        star_ = false;
        l_.OnGroupStart();
        break;

      case TokenKind::kGroupEnd:
        if (depth_ == 0) return tz_.MakeError(ErrorCode::kGroupUnderflow, t.offset);
        PopGroup();
        // Closing the outermost group ends parsing, and anything after it is not read.
        if (depth_ == 0) return std::nullopt;  // the document's group closed
        break;

      case TokenKind::kControlWord: {
        if (skip_ > 0) {
          --skip_;
          break;
        }
        const bool starred = star_;
        star_ = false;
        const Keyword* kw = FindKeyword(t.text, t.hash);
        if (kw == nullptr) {
          // An unknown word after \* drops its whole group; an unknown word without \* is ignored.
          if (starred) {
            Flush();
            // A false result means the input ended before the matching "}".
            if (!tz_.SkipGroup()) return EndOfInput(in_.size());
            PopGroup();
            if (depth_ == 0) return std::nullopt;
          }
          break;
        }
        const int32_t value = t.has_param ? t.param : kw->default_param;
        if (kw->kind == KeywordKind::kValue && kw->id == Kw::kUc) {
          uc_ = value < 0 ? 0 : value;
          break;
        }
        if (kw->kind == KeywordKind::kValue && kw->id == Kw::kU) {
          int32_t v = value;
          if (v < 0) v += 65536;
          const auto cp = static_cast<char32_t>(v < 0 ? 0xFFFD : v);
          if (cp >= 0xDC00 && cp <= 0xDFFF) {
            // A low half without a high half before it stands as U+FFFD.
            EmitCodePoint(high_surrogate_ ? 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (cp - 0xDC00)
                                          : 0xFFFD);
            high_surrogate_ = 0;
          } else {
            EndSurrogate();
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              high_surrogate_ = cp;
            } else {
              EmitCodePoint(cp > 0x10FFFF ? 0xFFFD : cp);
            }
          }
          // Each following token counts as one fallback character, except text, which counts
          // bytes.
          skip_ = uc_;
          break;
        }
        Flush();
        switch (kw->kind) {
          case KeywordKind::kDestination:
            if (l_.OnDestination(kw->id)) {
              if (!tz_.SkipGroup()) return EndOfInput(in_.size());
              PopGroup();
              if (depth_ == 0) return std::nullopt;
            }
            break;
          case KeywordKind::kFlag: l_.OnFlag(kw->id); break;
          // A bare toggle and any nonzero parameter turn it on; only a parameter of 0 turns it
          // off.
          case KeywordKind::kToggle: l_.OnToggle(kw->id, !t.has_param || t.param != 0); break;
          case KeywordKind::kValue: l_.OnValue(kw->id, value); break;
          case KeywordKind::kSymbol: l_.OnSymbol(kw->id); break;
        }
        break;
      }

      case TokenKind::kControlSymbol:
        if (skip_ > 0) {
          --skip_;
          break;
        }
        star_ = false;
        switch (t.symbol) {
          case '*': star_ = true; break;
          case '~': EmitCodePoint(0x00A0); break;
          case '_': EmitCodePoint(0x2011); break;
          case '-': break;  // optional hyphen: shown only at a line end
          case '\\': case '{': case '}': buf_.push_back(t.symbol); break;
          // A backslash before a newline is a paragraph mark, just like \par.
          case '\n':
            Flush();
            l_.OnSymbol(Kw::kPar);
            break;
          case '\t': buf_.push_back('\t'); break;
          default: break;  // \| \: and the like
        }
        break;

      case TokenKind::kHex:
        if (skip_ > 0) {
          --skip_;
          break;
        }
        // Hex escapes below 0x20 other than tab go to OnControlByte, unless they are the trail of
        // a pending lead.
        if (t.param >= 0 && t.param < 0x20 && t.param != '\t' && !decoder_.pending()) {
          Flush();
          l_.OnControlByte(static_cast<unsigned char>(t.param));
          break;
        }
        EmitByte(static_cast<unsigned char>(t.param));
        break;

      case TokenKind::kBadHex:
        ++rep_.bad_escapes;
        break;

      case TokenKind::kText: {
        std::string_view text = t.text;
        if (skip_ > 0) {
          // With skip_ 2, the text "ab c" loses "ab" and passes " c".
          const size_t drop = skip_ < static_cast<int64_t>(text.size()) ? static_cast<size_t>(skip_) : text.size();
          text.remove_prefix(drop);
          skip_ -= static_cast<int64_t>(drop);
        }
        if (!text.empty()) EmitText(text);
        break;
      }

      case TokenKind::kBinary:
        if (skip_ > 0) {
          --skip_;
          break;
        }
        l_.OnBinary(t.text);
        break;

      case TokenKind::kEnd:
        // The input ended with the document group still open.
        return EndOfInput(t.offset);

      case TokenKind::kError:
        // A file cut inside an escape ("\", "\'4") is cut like any other.
        if (tz_.error().code == ErrorCode::kUnexpectedEnd) return EndOfInput(t.offset);
        return tz_.error();
    }
  }
}

}  // namespace

std::optional<Error> Parse(std::string_view input, Listener& listener, const ParseOptions& options,
                           ParseReport* report) {
  ParseReport local;
  Driver d(input, listener, options, report ? *report : local);
  return d.Run();
}

}  // namespace tav::rtf
