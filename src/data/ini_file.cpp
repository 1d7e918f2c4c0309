#include "data/ini_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "common/ci_string.h"
#include "common/encoding.h"
#include "common/safe_file.h"

namespace tav {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1A';
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

enum class LineKind { kBlank, kSection, kKey, kOther };

// One physical line of the file; offsets index the file's bytes.
struct Line {
  size_t begin = 0;        // first byte of the line
  size_t next = 0;         // first byte of the next line (past the LF)
  size_t content_end = 0;  // end of the line once trailing blanks are gone
  LineKind kind = LineKind::kBlank;
  std::string_view name;   // section or key name
  size_t value_begin = 0;  // keys: first byte of the value
};

struct Parsed {
  std::string bytes;
  bool utf8 = false;  // the file starts with a UTF-8 byte-order mark
  std::vector<Line> lines;
};

std::vector<Line> SplitLines(std::string_view bytes, size_t start) {
  std::vector<Line> lines;
  size_t pos = start;
  while (pos < bytes.size()) {
    Line line;
    line.begin = pos;
    const size_t lf = bytes.find('\n', pos);
    line.next = lf == std::string_view::npos ? bytes.size() : lf + 1;
    pos = line.next;

    size_t b = line.begin;
    size_t e = line.next;
    while (b < e && IsBlank(bytes[b])) ++b;
    while (e > b && IsBlank(bytes[e - 1])) --e;
    line.content_end = e;
    const std::string_view text = bytes.substr(b, e - b);
    if (text.empty()) {
      line.kind = LineKind::kBlank;
    } else if (text.front() == '[') {
      const size_t close = text.rfind(']');
      if (close == std::string_view::npos) {
        line.kind = LineKind::kOther;  // unclosed header: no section, no key
      } else {
        line.kind = LineKind::kSection;
        line.name = text.substr(1, close - 1);
      }
    } else if (const size_t eq = text.find('='); eq != std::string_view::npos) {
      line.kind = LineKind::kKey;
      line.name = TrimBlanks(text.substr(0, eq));
      size_t v = b + eq + 1;
      while (v < e && IsBlank(bytes[v])) ++v;
      line.value_begin = v;
    } else {
      line.kind = LineKind::kOther;
    }
    lines.push_back(line);
  }
  return lines;
}

// Reads the whole file; nullopt when it does not exist. A file that exists
// but cannot be read is an error for writers and empty for readers.
Result<std::optional<std::string>> LoadBytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::optional<std::string>();
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::optional<std::string>>::Error("cannot read " + path.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return Result<std::optional<std::string>>::Error("cannot read " + path.string());
  return std::optional<std::string>(ss.str());
}

Parsed Parse(std::string bytes) {
  Parsed p;
  p.bytes = std::move(bytes);
  p.utf8 = std::string_view(p.bytes).substr(0, kUtf8Bom.size()) == kUtf8Bom;
  p.lines = SplitLines(p.bytes, p.utf8 ? kUtf8Bom.size() : 0);
  return p;
}

// Names and values travel in the file's own encoding.
std::string ToFile(const Parsed& p, std::string_view utf8) {
  return p.utf8 ? std::string(utf8) : Utf8ToCp1252(utf8);
}

std::string FromFile(const Parsed& p, std::string_view bytes) {
  return p.utf8 ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

// Where a section's lines are: [first, end) indexes into lines; first is the
// header. nullopt when the section does not exist.
struct SectionSpan {
  size_t header = 0;
  size_t end = 0;
};

std::optional<SectionSpan> FindSection(const Parsed& p, std::string_view name) {
  for (size_t i = 0; i < p.lines.size(); ++i) {
    const Line& l = p.lines[i];
    if (l.kind != LineKind::kSection || l.name.empty() || !EqualsIgnoreCase(l.name, name)) continue;
    size_t end = i + 1;
    while (end < p.lines.size() && p.lines[end].kind != LineKind::kSection) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

const Line* FindKey(const Parsed& p, const SectionSpan& s, std::string_view key) {
  for (size_t i = s.header + 1; i < s.end; ++i) {
    const Line& l = p.lines[i];
    if (l.kind == LineKind::kKey && EqualsIgnoreCase(l.name, key)) return &l;
  }
  return nullptr;
}

std::string_view RawValue(const Parsed& p, const Line& l) {
  return std::string_view(p.bytes).substr(l.value_begin, l.content_end - l.value_begin);
}

std::string_view StripQuotes(std::string_view v) {
  if (v.size() > 1 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

Parsed LoadForReading(const std::filesystem::path& path) {
  // Only a plain file: opening a FIFO would wait for a writer.
  std::error_code ec;
  const auto type = std::filesystem::status(path, ec).type();
  if (type != std::filesystem::file_type::regular) return Parse({});
  auto bytes = LoadBytes(path);
  if (!bytes.ok() || !bytes->has_value()) return Parse({});
  return Parse(std::move(**bytes));
}

const Line* Lookup(const Parsed& p, std::string_view section, std::string_view key) {
  const std::string file_section = ToFile(p, TrimBlanks(section));
  const std::string file_key = ToFile(p, TrimBlanks(key));
  if (file_key.empty()) return nullptr;
  const auto span = FindSection(p, file_section);
  return span ? FindKey(p, *span, file_key) : nullptr;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
  const Parsed p = LoadForReading(path_);
  const Line* line = Lookup(p, section, key);
  if (line == nullptr) return std::string(default_value);
  return FromFile(p, StripQuotes(RawValue(p, *line)));
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Parsed p = LoadForReading(path_);
  return Lookup(p, section, key) != nullptr;
}

namespace {

// Control bytes that text holds: tab, the line ends, VT, FF and the ^Z an
// old editor leaves at the end.
bool IsTextControl(unsigned char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

// Line number (from 1) of byte `pos`.
size_t LineOf(std::string_view bytes, size_t pos) {
  size_t line = 1;
  for (size_t i = 0; i < pos && i < bytes.size(); ++i)
    if (bytes[i] == '\n') ++line;
  return line;
}

// UTF-16 without a byte-order mark: NULs in one of the two byte columns
// (the high bytes of Latin text), few or none in the other.
std::optional<std::string_view> Utf16Without(std::string_view bytes) {
  size_t even = 0, odd = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\0') ++(i % 2 == 0 ? even : odd);
  const size_t half = bytes.size() / 2;
  if (half == 0) return std::nullopt;
  if (odd * 2 > half && even * 8 < half) return "UTF-16 LE";
  if (even * 2 > half && odd * 8 < half) return "UTF-16 BE";
  return std::nullopt;
}

}  // namespace

Status IniFile::CheckReadable() const {
  namespace fs = std::filesystem;
  const std::string nome = "O arquivo de configurações \"" + path_.string() + "\"";
  std::error_code ec;
  const fs::file_status st = fs::status(path_, ec);
  if (st.type() == fs::file_type::not_found) return Status::Ok();
  if (ec) return Status::Error(nome + " não pode ser examinado: " + ec.message() + ".");
  if (st.type() == fs::file_type::directory)
    return Status::Error(nome + " é uma pasta, não um arquivo.");
  if (st.type() != fs::file_type::regular) return Status::Error(nome + " não é um arquivo comum.");

  std::ifstream in(path_, std::ios::binary);
  if (!in) return Status::Error(nome + " não pode ser lido: " + std::strerror(errno) + ".");
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return Status::Error(nome + " não pode ser lido.");
  const std::string bytes = ss.str();
  const std::string_view v(bytes);

  std::optional<std::string_view> utf16 = Utf16Without(v);
  if (v.starts_with("\xFF\xFE")) utf16 = "UTF-16 LE";
  if (v.starts_with("\xFE\xFF")) utf16 = "UTF-16 BE";
  if (utf16)
    return Status::Error(nome + " está gravado em " + std::string(*utf16) +
                         "; ele deve ser texto Windows-1252 (ANSI).");
  if (const size_t nul = v.find('\0'); nul != std::string_view::npos)
    return Status::Error(nome + " contém um byte nulo (linha " + std::to_string(LineOf(v, nul)) +
                         "); não é um arquivo de texto.");
  for (size_t i = 0; i < v.size(); ++i) {
    const auto c = static_cast<unsigned char>(v[i]);
    if (c < 0x20 && !IsTextControl(c)) {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "%02X", c);
      return Status::Error(nome + " contém dados binários (byte " + hex + " hex na linha " +
                           std::to_string(LineOf(v, i)) + "); não é um arquivo de texto.");
    }
  }
  return Status::Ok();
}

Status IniFile::WriteString(std::string_view section, std::string_view key,
                            std::string_view value) const {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (section.empty() || key.empty()) return Status::Error("empty section or key name");
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      key.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos)
    return Status::Error("invalid character in section, key or value for " + path_.string());
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);

  auto loaded = LoadBytes(path_);
  if (!loaded.ok()) return loaded.status();
  const Parsed p = Parse(loaded->value_or(std::string()));
  const std::string file_section = ToFile(p, section);
  const std::string file_key = ToFile(p, key);
  const std::string file_value = ToFile(p, value);
  const std::string& bytes = p.bytes;

  std::string out;
  const auto span = FindSection(p, file_section);
  if (const Line* line = span ? FindKey(p, *span, file_key) : nullptr) {
    if (RawValue(p, *line) == file_value) return Status::Ok();
    // Keep the line's own spelling of the name and its line end.
    const std::string_view raw = std::string_view(bytes).substr(line->begin, line->next - line->begin);
    std::string_view eol;
    if (raw.ends_with("\r\n")) eol = "\r\n";
    else if (raw.ends_with("\n")) eol = "\n";
    out.append(bytes, 0, line->value_begin);
    out += file_value;
    out += eol;
    out.append(bytes, line->next);
  } else if (span) {
    // After the section's last non-blank line, so blank separators stay
    // between this section and the next.
    size_t last = span->header;
    for (size_t i = span->header + 1; i < span->end; ++i)
      if (p.lines[i].kind != LineKind::kBlank) last = i;
    const Line& after = p.lines[last];
    out.append(bytes, 0, after.next);
    if (out.empty() || out.back() != '\n') out += "\r\n";
    out += file_key + "=" + file_value + "\r\n";
    out.append(bytes, after.next);
  } else {
    out = bytes;
    const size_t header_bytes = p.utf8 ? kUtf8Bom.size() : 0;
    if (out.size() > header_bytes && out.back() != '\n') out += "\r\n";
    out += "[" + file_section + "]\r\n" + file_key + "=" + file_value + "\r\n";
  }
  // A reader sees the old file or the new one, never half of one.
  return WriteFileAtomically(path_, out);
}

}  // namespace tav
