// Shared by the dataset's statements (apply, refresh); not part of its API.
#pragma once

#include <string>

namespace tav::data::internal {

// A column or table name as a statement writes it: as it is when it is a
// plain identifier, else in double quotes (inner quotes doubled).
inline std::string Ident(const std::string& name) {
  bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name) {
    plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$');
  }
  if (plain) return name;
  std::string q = "\"";
  for (char c : name) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

}  // namespace tav::data::internal
