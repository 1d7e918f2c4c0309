// The suite's INI files (sis.ini, KORV.INI): read at each use, never cached,
// and edited in place so that hosts and installers find their files as they
// left them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tav {

// One INI file of the suite, addressed by path. The object holds only the
// path: every call opens, reads (and for writes, rewrites) and closes the
// file, so a change made by a host is seen by the next read.
//
// Reading follows the platform's profile reader:
//   - lines end at LF; blanks (space, tab, CR, VT, FF, ^Z) around a line,
//     around the key name and around the value are ignored;
//   - "[name]" opens a section; the name is everything between '[' and the
//     last ']' as written (blanks inside the brackets are part of it);
//   - section and key names compare case-insensitively; the section and key
//     asked for are trimmed first;
//   - only the first section of a name is searched, and in it the first key
//     of a name wins;
//   - a value enclosed in a matching pair of single or double quotes loses
//     them;
//   - a line with no '=' and a '[' line with no ']' hold no key; keys above
//     the first section belong to no section.
// The file is Windows-1252 (UTF-8 when it starts with a UTF-8 byte-order
// mark); values come back as UTF-8. A missing or unreadable file reads as
// empty.
class IniFile {
 public:
  explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // The value of `key` in `section`, or `default_value` when the file, the
  // section or the key is missing. A key written as "KEY=" gives "".
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value = {}) const;

  // True when `key` exists (with a '=') in `section`.
  bool ValueExists(std::string_view section, std::string_view key) const;

  // Whether the file can be read as a settings file. Ok for a missing file
  // (it reads as empty) and for any Windows-1252 text (or UTF-8 with its
  // byte-order mark). Otherwise the error names the file and says, in
  // words for the user, what is wrong: a folder or something else that is
  // no plain file in its place, no permission to read it, UTF-16 text
  // (with or without a byte-order mark), a NUL byte, or control bytes that
  // no text holds (binary data). Readers never fail: they read such a file
  // as empty, so a start-up that does not check first would go on blind.
  Status CheckReadable() const;

  // Sets `key` in `section` to `value` (UTF-8; leading blanks dropped, as the
  // platform does). Every other byte of the file stays as it was: an
  // existing key keeps its line up to the value; a new key is added after
  // the last line of its section; a new section is appended at the end. New
  // lines end with CR LF. A missing file is created. Writing the value the
  // key already has leaves the file untouched.
  // Fails, leaving the file as it was, when a name is empty or a name or the
  // value holds a line break (or the key a '=', the section a ']'), or when
  // the file cannot be read or written.
  Status WriteString(std::string_view section, std::string_view key, std::string_view value) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tav
