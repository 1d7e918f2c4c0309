// Windows code pages of RTF text: \ansicpg for the document, and per font
// \fcharset (mapped to its code page) or \cpg. Bytes and \'hh escapes are
// text in the code page of the font they are written in.
#pragma once

#include <cstdint>

namespace tav::rtf {

// The code page of a font's \fcharset; 0 when the charset names none (ANSI,
// default, symbol: the document's code page applies).
int CodePageOfCharset(int32_t charset);

// Decodes bytes of one code page. Single-byte pages go through a table made
// once per page; the East Asian double-byte pages (932, 936, 949, 950) take
// a lead byte and the byte after it. An unknown page reads as Windows-1252.
class CodePageDecoder {
 public:
  CodePageDecoder() = default;
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;
  ~CodePageDecoder();

  // Feeds one byte (>= 0x80, or any byte after a lead byte). Returns the
  // character it completes, or 0 when it is a lead byte waiting for its
  // trail.
  char32_t Feed(int code_page, unsigned char byte);
  // A lead byte with nothing after it: U+FFFD, else 0.
  char32_t Flush();
  bool pending() const { return lead_ != 0; }

 private:
  int lead_page_ = 0;
  unsigned char lead_ = 0;
  // The converter of the last double-byte page, opened once per document
  // rather than once per character.
  void* converter_ = nullptr;
  int converter_page_ = 0;
};

}  // namespace tav::rtf
