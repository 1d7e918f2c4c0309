// The filter texts of the datasets, such as
//   (SITUACAO = 'Aceito') AND (CODIF IS NOT NULL) AND (ADJUDICADO = 'S')
//   (((TRIM(SITUACAO) <> 'ACEITO') AND (CODIF = -1)) OR (CODIF <> -1))
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "data/fb/value.h"

namespace tav::data {

// Grammar (keywords and function names in any letter case):
//   expr     := term { OR term }
//   term     := factor { AND factor }
//   factor   := NOT factor | "(" expr ")" | operand compare
//   compare  := ("=" | "<>" | "!=" | "<" | ">" | "<=" | ">=") operand | IS [NOT] NULL
//   operand  := number | 'text' (a doubled quote stands for one) | field name
//               | [field name] | TRIM|UPPER|LOWER "(" operand ")"
// Rules: a comparison with null is neither true nor false (so NOT of it is
// not true either) and the row does not pass; a number compares with a text
// field holding a number, a text 'YYYY-MM-DD' or 'DD/MM/YYYY' with a date;
// anything else that does not convert does not pass. Texts compare exactly
// with = and <>, letters first with < and >.
class Filter {
 public:
  struct Node;

  Filter();
  ~Filter();
  Filter(Filter&&) noexcept;
  Filter& operator=(Filter&&) noexcept;

  // A filter, or the message "Invalid filter at position N: expected X,
  // found Y" (N counts characters from 1).
  static Result<Filter> Parse(std::string_view text);

  // The field names the filter reads, upper-cased, each once.
  std::vector<std::string> FieldNames() const;
  // Ties each field name to a column; `index_of` gives -1 for a name the
  // dataset lacks, and Bind then fails naming it.
  template <typename F>
  Status Bind(F index_of) {
    for (auto& [name, slot] : fields_) {
      slot = index_of(name);
      if (slot < 0) return Status::Error("Field '" + name + "' not found");
    }
    return Status::Ok();
  }

  // True when the row passes. Call after a successful Bind.
  bool Matches(const std::vector<fb::Value>& row) const;

 private:
  std::unique_ptr<Node> root_;
  std::vector<std::pair<std::string, int>> fields_;
  friend class FilterParser;
};

}  // namespace tav::data
