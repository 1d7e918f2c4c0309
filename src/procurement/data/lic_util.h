// Small helpers shared by the loaders of the procurement data module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dataset/dataset.h"
#include "data/module/dm_editor.h"

namespace tav::lic {

using data::Dataset;
using fb::Value;

// Null, or a text that is blank once trimmed.
bool Blank(const Value& v);
std::string Text(const Dataset& ds, std::string_view field);
double Num(const Dataset& ds, std::string_view field);
// The integer of a field; 0 for null.
int64_t Int(const Dataset& ds, std::string_view field);

// Sets a field of the row being edited.
inline void Set(Dataset& ds, std::string_view field, Value v) { ds.FieldByName(field).Set(std::move(v)); }
// Copies fields of the current row of `from` to the row being edited in
// `to`, by name.
void Copy(Dataset& to, const Dataset& from, std::initializer_list<std::string_view> fields);
// Every field of `from` that `to` also has.
void CopyAll(Dataset& to, const Dataset& from);

// Replaces the one occurrence of `what`; a text without it is a fault of
// ours (std::logic_error).
std::string ReplaceOnce(std::string text, std::string_view what, std::string_view with);
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with);

// A text between single quotes in a filter: inner quotes doubled.
std::string ReplaceQuotes(std::string_view text);

// The server pads the texts of CASE expressions to the longest branch
// ("Aceito    "); the filters and comparisons of the loaders mean the
// words. Trailing blanks of texts computed by the query (no table column
// behind them) are dropped.
void TrimComputedTexts(Dataset& ds);

// Several item queries read every bidder's proposal of an item, join it to
// the item's tables (and ask the item's bids) once per proposal, before
// DISTINCT folds the proposals into one row per item. When everything after
// the proposals depends only on the proposal columns `colunas`, folding the
// proposals first gives the same rows for a fraction of the work: the
// proposals are read under the name CADPRO_PROPOSTA, which the rest of the
// query keeps reading.
//   sql: the query up to and ending with "WHERE CADPRO_PROPOSTA.NUMLIC = ";
//   propostas: its text from " FROM CADPRO_PROPOSTA " up to the joins that
//     may run after folding (tables the condition reads stay inside);
//   condicao, ordem: what the caller appends after the process key.
// A text without those pieces is a fault of ours (std::logic_error).
std::string DobraPropostas(std::string_view sql, std::string_view propostas, std::string_view colunas,
                           std::string_view condicao, std::string_view ordem);

// Unfilters, clears the index and closes.
void Reset(Dataset& ds);

// The progress window for one load: shown with `caption` when made, closed
// when the guard goes, whatever way the load ends.
class Carregando {
 public:
  Carregando(TdmEditor& editor, std::string caption) : editor_(editor), caption_(std::move(caption)) {
    editor_.ShowCarregando(true, caption_, 0, 0);
  }
  ~Carregando() { editor_.ShowCarregando(false, "Carregando ...", 0, 0); }
  Carregando(const Carregando&) = delete;
  Carregando& operator=(const Carregando&) = delete;
  // A new caption with a bar of `total` parts.
  void Etapa(std::string caption, int total) {
    caption_ = std::move(caption);
    total_ = total;
    shown_ = 0;
    editor_.ShowCarregando(true, caption_, 0, 0);
    if (total > 0) editor_.ShowCarregando(true, caption_, 0, total);
  }
  // Moves the bar. Each move lets the window repaint, which costs more than
  // a row of the load: with a known total the bar moves in steps of a
  // hundredth of it, and always reaches the end.
  void Parte(int part) {
    if (part <= 0) return;
    if (total_ > 0 && part < total_ && static_cast<int64_t>(part - shown_) * 100 < total_) return;
    shown_ = part;
    editor_.ShowCarregando(true, caption_, part, 0);
  }

 private:
  TdmEditor& editor_;
  std::string caption_;
  int total_ = 0;
  int shown_ = 0;
};

inline constexpr std::string_view kPropostaTodos = "Proposta para todos os itens";

}  // namespace tav::lic
