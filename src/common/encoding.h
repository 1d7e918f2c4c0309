// Text is UTF-8 in memory; the suite's databases and INI files are
// Windows-1252. These are the only conversions between the two.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// Windows-1252 bytes to UTF-8. The five bytes that code page leaves undefined
// (81, 8D, 8F, 90, 9D) map to the C1 control of the same value, as Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. A character the code page lacks, or a malformed
// UTF-8 sequence, becomes `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

// Decodes one UTF-8 character at `pos` and advances `pos`. A malformed
// sequence yields U+FFFD and advances by one byte.
char32_t DecodeUtf8(std::string_view s, size_t& pos);

// Appends `cp` encoded as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// The code point Windows-1252 gives `byte`, and the byte for a code point
// (-1 when the code page has none).
char32_t Cp1252ToUnicode(unsigned char byte);
int UnicodeToCp1252(char32_t cp);

}  // namespace tav
