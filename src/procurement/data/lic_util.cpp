/*
 * Implements the loaders' shared helpers. Field reads treat null as 0 or empty. Rows are copied
 * between datasets by field name. Query texts are edited in place, and a missing piece throws
 * std::logic_error. Quotes are doubled for filter literals. Datasets are tidied up:
 * TrimComputedTexts leaves the cursor on the first row, and Reset leaves the dataset closed.
 */
#include "procurement/data/lic_util.h"

#include <stdexcept>

#include "common/ci_string.h"

namespace tav::lic {

bool Blank(const Value& v) { return v.is_null() || TrimView(v.AsString()).empty(); }

std::string Text(const Dataset& ds, std::string_view field) { return ds.Get(field).AsString(); }

double Num(const Dataset& ds, std::string_view field) {
  const Value& v = ds.Get(field);
  // A null field reads as 0.0 without going through AsDouble.
  return v.is_null() ? 0.0 : v.AsDouble();
}

int64_t Int(const Dataset& ds, std::string_view field) {
  const Value& v = ds.Get(field);
  return v.is_null() ? 0 : v.AsInt64();
}

void Copy(Dataset& to, const Dataset& from, std::initializer_list<std::string_view> fields) {
  for (std::string_view f : fields) Set(to, f, from.Get(f));
}

void CopyAll(Dataset& to, const Dataset& from) {
  // Fields that `to` lacks (FieldIndex below 0) are skipped, so the two datasets need not share a
  // layout.
  for (const auto& f : from.Fields())
    if (to.FieldIndex(f.name) >= 0) Set(to, f.name, from.Get(f.name));
}

std::string ReplaceOnce(std::string text, std::string_view what, std::string_view with) {
  const size_t at = text.find(what);
  if (at == std::string::npos) throw std::logic_error("query text without \"" + std::string(what) + "\"");
  return text.replace(at, what.size(), with);
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  size_t at = text.find(what);
  if (at == std::string::npos) throw std::logic_error("query text without \"" + std::string(what) + "\"");
  while (at != std::string::npos) {
    text.replace(at, what.size(), with);
    // The search resumes after the inserted text, so a `with` that contains `what` cannot loop:
    // replacing "A" with "AA" in "A-A" gives "AA-AA".
    at = text.find(what, at + with.size());
  }
  return text;
}

std::string ReplaceQuotes(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    // Each quote is kept and then repeated, so O'Neil becomes O''Neil.
    if (c == '\'') out += c;
  }
  return out;
}

void TrimComputedTexts(Dataset& ds) {
  std::vector<size_t> computed;
  const auto& fields = ds.Fields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].type == data::FieldType::kString && fields[i].origin_table.empty()) computed.push_back(i);
  if (computed.empty() || ds.IsEmpty()) return;
  // Rows must not move or hide while they are edited.
  const std::string index = ds.IndexFieldNames();
  const bool filtered = ds.Filtered();
  if (!index.empty()) ds.SetIndexFieldNames("");
  if (filtered) ds.SetFiltered(false);
  for (ds.First(); !ds.Eof(); ds.Next()) {
    bool editing = false;
    for (size_t i : computed) {
      const Value& v = ds.Get(fields[i].name);
      // Only texts that end in a blank are changed, so a row with nothing to trim gets no Edit or
      // Post.
      if (v.kind() != Value::Kind::kText || v.text().empty() || v.text().back() != ' ') continue;
      std::string t = v.text();
      // For an all-blank text, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
      // whole text is erased.
      t.erase(t.find_last_not_of(' ') + 1);
      // A row is put in edit mode once, however many of its fields change, and is posted once
      // below.
      if (!editing) ds.Edit();
      editing = true;
      Set(ds, fields[i].name, t);
    }
    if (editing) ds.Post();
  }
  if (!index.empty()) ds.SetIndexFieldNames(index);
  if (filtered) ds.SetFiltered(true);
  ds.First();
}

std::string DobraPropostas(std::string_view sql, std::string_view propostas, std::string_view colunas,
                           std::string_view condicao, std::string_view ordem) {
  constexpr std::string_view kOnde = "WHERE CADPRO_PROPOSTA.NUMLIC = ";
  const size_t from = sql.find(propostas);
  const size_t onde = sql.rfind(kOnde);
  // The process-key comparison must come after the proposals text and end the query exactly;
  // otherwise the pieces cannot be cut apart.
  if (from == std::string_view::npos || onde == std::string_view::npos || onde < from + propostas.size() ||
      onde + kOnde.size() != sql.size())
    throw std::logic_error("item query without its proposals");
  // This is the text between the proposals and the final WHERE, i.e. the joins that run after
  // folding. For sql "SELECT X" + propostas + " JOIN T ON ..." + kOnde, juncoes is " JOIN T ON
  // ...". The result is then "SELECT X FROM (SELECT DISTINCT " + colunas + propostas + kOnde +
  // condicao + ") CADPRO_PROPOSTA  JOIN T ON ..." + ordem.
  const std::string_view juncoes = sql.substr(from + propostas.size(), onde - from - propostas.size());
  std::string out(sql.substr(0, from));
  out += " FROM (SELECT DISTINCT ";
  out += colunas;
  out += propostas;
  out += kOnde;
  out += condicao;
  out += ") CADPRO_PROPOSTA ";
  out += juncoes;
  out += ordem;
  return out;
}

void Reset(Dataset& ds) {
  ds.SetFiltered(false);
  ds.SetFilter("");
  ds.SetIndexFieldNames("");
  // Filter and index are cleared before closing, so the next open of this dataset starts without
  // them.
  ds.Close();
}

}  // namespace tav::lic
