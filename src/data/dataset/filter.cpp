/*
 * Turns a filter text into a tree of Node values by recursive descent and evaluates that tree
 * against a row. FilterParser reads the text once, left to right, building OR and AND nodes over
 * comparisons and IS NULL tests. It records each field name it meets in the filter's field list,
 * where the column index stays -1 until Bind fills it. Matches then walks the tree with Evaluator
 * using three-valued logic, and a row passes only when the root comes out true. On failure, the
 * first parse error is returned in place of a filter.
 */
#include "data/dataset/filter.h"

#include "common/ci_string.h"
#include "data/dataset/compare.h"

namespace tav::data {

using fb::Value;

namespace {

enum class Tri { kFalse, kTrue, kUnknown };

enum class Op { kEq, kNe, kLt, kGt, kLe, kGe };

enum class Func { kNone, kTrim, kUpper, kLower };

// Shows what was found at `pos` for an error message: up to 12 characters, stopping before a
// space, in single quotes. For "ABC DEF" at 0 this gives 'ABC'; at or past the end of the text it
// gives "end of text".
std::string Describe(std::string_view text, size_t pos) {
  if (pos >= text.size()) return "end of text";
  size_t end = pos + 1;
  while (end < text.size() && end - pos < 12 && text[end] != ' ') ++end;
  std::string out(1, '\'');
  out.append(text.substr(pos, end - pos));
  out.push_back('\'');
  return out;
}

}  // namespace

// One node of the parsed tree. Or and And hold two children and Not one; a comparison holds two
// operands, IS NULL and a function one. A field node holds a slot in Filter::fields_, not a column
// index, so the same tree works after any Bind.
struct Filter::Node {
  enum class Kind { kOr, kAnd, kNot, kCompare, kIsNull, kField, kLiteral, kFunc };
  Kind kind;
  std::vector<std::unique_ptr<Node>> children;
  Op op = Op::kEq;
  bool negated = false;  // IS NOT NULL
  size_t field = 0;      // into Filter::fields_
  Value literal;
  Func func = Func::kNone;
};

using Node = Filter::Node;

class FilterParser {
 public:
  FilterParser(std::string_view text, Filter& filter) : text_(text), filter_(filter) {}

  // Parses the whole text; anything left after a complete expression is an error. For "A = 1 B"
  // the expression ends after 1, and the message gives position 7, expected AND, OR or end of
  // text, found 'B'.
  Result<std::unique_ptr<Node>> Run() {
    auto e = Expr();
    if (!ok()) return Fail();
    Skip();
    if (pos_ < text_.size()) {
      Expect("AND, OR or end of text");
      return Fail();
    }
    return e;
  }

 private:
  bool ok() const { return error_.empty(); }
  Result<std::unique_ptr<Node>> Fail() { return Result<std::unique_ptr<Node>>::Error(error_); }

  // Keeps only the first error: later calls return at once, so a failure deep inside keeps its own
  // position and wording while the callers unwind. Positions are reported counting from 1.
  void Expect(const std::string& what) {
    if (!ok()) return;
    error_ = "Invalid filter at position " + std::to_string(pos_ + 1) + ": expected " + what + ", found " +
             Describe(text_, pos_);
  }

  void Skip() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                                   text_[pos_] == '\n'))
      ++pos_;
  }

  // Bytes at or above 0x80 count as word characters, so a name written in UTF-8 with accented
  // letters reads as one word.
  static bool WordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
  }

  // The word at the current position, without consuming it.
  std::string_view PeekWord() {
    Skip();
    size_t end = pos_;
    while (end < text_.size() && WordChar(text_[end])) ++end;
    return text_.substr(pos_, end - pos_);
  }

  // Matches only a whole word, so a field named ORDEM is not read as OR followed by DEM. The
  // spaces before the word are skipped even when it does not match.
  bool Keyword(std::string_view word) {
    std::string_view w = PeekWord();
    if (!EqualsIgnoreCase(w, word)) return false;
    pos_ += w.size();
    return true;
  }

  bool Symbol(char c) {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  std::unique_ptr<Node> Make(Node::Kind kind) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    return n;
  }

  // AND is handled one level lower, in Term, so it binds tighter than OR: "A = 1 OR B = 2 AND C =
  // 3" groups as A = 1 OR (B = 2 AND C = 3). Both loops build left-nested nodes.
  std::unique_ptr<Node> Expr() {
    auto left = Term();
    while (ok() && Keyword("OR")) {
      auto n = Make(Node::Kind::kOr);
      n->children.push_back(std::move(left));
      n->children.push_back(Term());
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<Node> Term() {
    auto left = Factor();
    while (ok() && Keyword("AND")) {
      auto n = Make(Node::Kind::kAnd);
      n->children.push_back(std::move(left));
      n->children.push_back(Factor());
      left = std::move(n);
    }
    return left;
  }

  // Returns null once an error is set; Run then discards the partial tree.
  std::unique_ptr<Node> Factor() {
    if (!ok()) return nullptr;
    // NOT takes one factor, so "NOT A = 1 AND B = 2" means (NOT A = 1) AND B = 2.
    if (Keyword("NOT")) {
      auto n = Make(Node::Kind::kNot);
      n->children.push_back(Factor());
      return n;
    }
    // Parentheses enclose a whole condition; "(A) = 1" fails because the inner expression needs
    // its own comparison.
    if (Symbol('(')) {
      auto e = Expr();
      if (ok() && !Symbol(')')) Expect("')'");
      return e;
    }
    auto left = Operand();
    if (!ok()) return nullptr;
    if (Keyword("IS")) {
      auto n = Make(Node::Kind::kIsNull);
      n->negated = Keyword("NOT");
      if (!Keyword("NULL")) {
        Expect("NULL");
        return nullptr;
      }
      n->children.push_back(std::move(left));
      return n;
    }
    Skip();
    auto n = Make(Node::Kind::kCompare);
    // Two-character operators are tried before "=", "<" and ">", so "<=" is not read as "<"
    // followed by an operand starting with "=".
    const std::string_view rest = text_.substr(pos_);
    if (rest.starts_with("<>") || rest.starts_with("!=")) {
      n->op = Op::kNe;
      pos_ += 2;
    } else if (rest.starts_with("<=")) {
      n->op = Op::kLe;
      pos_ += 2;
    } else if (rest.starts_with(">=")) {
      n->op = Op::kGe;
      pos_ += 2;
    } else if (rest.starts_with("=")) {
      n->op = Op::kEq;
      pos_ += 1;
    } else if (rest.starts_with("<")) {
      n->op = Op::kLt;
      pos_ += 1;
    } else if (rest.starts_with(">")) {
      n->op = Op::kGt;
      pos_ += 1;
    } else {
      Expect("a comparison (=, <>, <, >, <=, >=) or IS");
      return nullptr;
    }
    n->children.push_back(std::move(left));
    n->children.push_back(Operand());
    return ok() ? std::move(n) : nullptr;
  }

  std::unique_ptr<Node> Operand() {
    Skip();
    if (pos_ >= text_.size()) {
      Expect("a field name, a number or a quoted text");
      return nullptr;
    }
    const char c = text_[pos_];
    // A quoted text runs to the first single quote that is not doubled: 'O''Brien' gives O'Brien.
    // A text with no closing quote reports the error at the end of the text.
    if (c == '\'') {
      std::string s;
      size_t p = pos_ + 1;
      for (;;) {
        if (p >= text_.size()) {
          pos_ = p;
          Expect("a closing quote");
          return nullptr;
        }
        if (text_[p] == '\'') {
          if (p + 1 < text_.size() && text_[p + 1] == '\'') {
            s.push_back('\'');
            p += 2;
            continue;
          }
          break;
        }
        s.push_back(text_[p++]);
      }
      pos_ = p + 1;
      auto n = Make(Node::Kind::kLiteral);
      n->literal = Value(std::move(s));
      return n;
    }
    // A leading sign, dot or digit starts a number, which then takes digits and dots only. It
    // becomes an integer Value when ParseInteger accepts it, else a double: -1 gives an integer,
    // 1.5 a double. A field name that begins with a digit is read here as a number, not as a
    // field.
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
      size_t p = pos_ + 1;
      while (p < text_.size() && ((text_[p] >= '0' && text_[p] <= '9') || text_[p] == '.')) ++p;
      const std::string_view num = text_.substr(pos_, p - pos_);
      auto n = Make(Node::Kind::kLiteral);
      int64_t i = 0;
      double d = 0;
      if (fb::ParseInteger(num, &i)) {
        n->literal = Value(i);
      } else if (fb::ParseNumber(num, &d)) {
        n->literal = Value(d);
      } else {
        Expect("a number");
        return nullptr;
      }
      pos_ = p;
      return n;
    }
    // Brackets allow names with spaces or other characters a bare word cannot hold; FieldNode
    // trims the name inside.
    if (c == '[') {
      const size_t close = text_.find(']', pos_);
      if (close == std::string_view::npos) {
        pos_ = text_.size();
        Expect("']'");
        return nullptr;
      }
      auto n = FieldNode(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      return n;
    }
    std::string_view word = PeekWord();
    if (word.empty()) {
      Expect("a field name, a number or a quoted text");
      return nullptr;
    }
    static const std::pair<const char*, Func> kFuncs[] = {
        {"TRIM", Func::kTrim}, {"UPPER", Func::kUpper}, {"LOWER", Func::kLower}};
    for (const auto& [name, func] : kFuncs) {
      if (!EqualsIgnoreCase(word, name)) continue;
      // PeekWord already skipped the spaces, so restoring pos_ puts the word back for the
      // field-name path below.
      const size_t save = pos_;
      pos_ += word.size();
      if (!Symbol('(')) {
        pos_ = save;  // a field that happens to have that name
        break;
      }
      auto n = Make(Node::Kind::kFunc);
      n->func = func;
      n->children.push_back(Operand());
      if (ok() && !Symbol(')')) Expect("')'");
      return ok() ? std::move(n) : nullptr;
    }
    // Keywords are refused as bare field names; a field with such a name can still be written in
    // brackets.
    for (const char* reserved : {"AND", "OR", "NOT", "IS", "NULL"}) {
      if (EqualsIgnoreCase(word, reserved)) {
        Expect("a field name, a number or a quoted text");
        return nullptr;
      }
    }
    pos_ += word.size();
    return FieldNode(word);
  }

  // Names are kept trimmed and upper-cased, so [codif] and CODIF share one slot; a new name gets
  // -1 until Bind sets its column.
  std::unique_ptr<Node> FieldNode(std::string_view name) {
    auto n = Make(Node::Kind::kField);
    const std::string upper = AsciiUpper(Trim(name));
    size_t slot = filter_.fields_.size();
    for (size_t i = 0; i < filter_.fields_.size(); ++i) {
      if (filter_.fields_[i].first == upper) slot = i;
    }
    if (slot == filter_.fields_.size()) filter_.fields_.emplace_back(upper, -1);
    n->field = slot;
    return n;
  }

  std::string_view text_;
  Filter& filter_;
  size_t pos_ = 0;
  std::string error_;
};

namespace {

// Evaluates a tree against one row, using the column indexes Bind put into `fields`. row.at throws
// std::out_of_range if the row has fewer values than a bound column needs.
struct Evaluator {
  const std::vector<std::pair<std::string, int>>& fields;
  const std::vector<Value>& row;

  Value OperandValue(const Node& n) const {
    switch (n.kind) {
      case Node::Kind::kField:
        return row.at(static_cast<size_t>(fields[n.field].second));
      case Node::Kind::kLiteral:
        return n.literal;
      // A null stays null through any function, and a non-text value goes through AsString first.
      // UPPER and LOWER change ASCII letters only, so accented letters keep their case.
      case Node::Kind::kFunc: {
        Value v = OperandValue(*n.children[0]);
        if (v.is_null()) return v;
        std::string s = v.AsString();
        if (n.func == Func::kTrim) return Value(Trim(s));
        for (char& ch : s) {
          if (n.func == Func::kUpper && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
          if (n.func == Func::kLower && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
        }
        return Value(std::move(s));
      }
      default:
        return Value();
    }
  }

  // Brings a text to the other side's kind when it can; false when not.
  static bool Align(Value& text, const Value& other) {
    // A text against a number is parsed as a double. Against a date or timestamp it becomes a
    // timestamp when the text has a time part, else a date. Any other pairing, or a text that does
    // not parse, gives false, and the comparison is then unknown.
    if (other.is_number()) {
      double d = 0;
      if (!fb::ParseNumber(text.text(), &d)) return false;
      text = Value(d);
      return true;
    }
    if (other.kind() == Value::Kind::kDate || other.kind() == Value::Kind::kTimestamp) {
      fb::Date date;
      fb::Time time;
      bool has_time = false;
      if (!fb::ParseDate(text.text(), &date, &time, &has_time)) return false;
      text = has_time ? Value(fb::Timestamp{date, time}) : Value(date);
      return true;
    }
    return false;
  }

  Tri Compare(const Node& n) const {
    Value a = OperandValue(*n.children[0]);
    Value b = OperandValue(*n.children[1]);
    // Operands of different kinds that cannot be aligned give unknown, as does a number against a
    // non-number such as a date. Such a row does not pass, whichever way round the comparison is
    // written.
    if (a.is_null() || b.is_null()) return Tri::kUnknown;
    const bool a_text = a.kind() == Value::Kind::kText;
    const bool b_text = b.kind() == Value::Kind::kText;
    if (a_text != b_text) {
      if (a_text ? !Align(a, b) : !Align(b, a)) return Tri::kUnknown;
    } else if (!a_text && a.is_number() != b.is_number()) {
      return Tri::kUnknown;
    }
    int c;
    // Equality of two texts is exact, byte for byte, so 'aceito' = 'ACEITO' is false; ordering
    // goes through CompareValues.
    if (a_text && b_text && (n.op == Op::kEq || n.op == Op::kNe)) {
      c = a.text() == b.text() ? 0 : 1;
    } else {
      c = CompareValues(a, b);
    }
    bool r = false;
    switch (n.op) {
      case Op::kEq: r = c == 0; break;
      case Op::kNe: r = c != 0; break;
      case Op::kLt: r = c < 0; break;
      case Op::kGt: r = c > 0; break;
      case Op::kLe: r = c <= 0; break;
      case Op::kGe: r = c >= 0; break;
    }
    return r ? Tri::kTrue : Tri::kFalse;
  }

  Tri Eval(const Node& n) const {
    switch (n.kind) {
      // Kleene logic: OR is true if either side is true, false only if both are false, and unknown
      // otherwise; AND mirrors it with false. The second side is evaluated only when the first
      // does not decide.
      case Node::Kind::kOr: {
        const Tri a = Eval(*n.children[0]);
        if (a == Tri::kTrue) return a;
        const Tri b = Eval(*n.children[1]);
        if (b == Tri::kTrue) return b;
        return (a == Tri::kUnknown || b == Tri::kUnknown) ? Tri::kUnknown : Tri::kFalse;
      }
      case Node::Kind::kAnd: {
        const Tri a = Eval(*n.children[0]);
        if (a == Tri::kFalse) return a;
        const Tri b = Eval(*n.children[1]);
        if (b == Tri::kFalse) return b;
        return (a == Tri::kUnknown || b == Tri::kUnknown) ? Tri::kUnknown : Tri::kTrue;
      }
      // NOT of unknown stays unknown, so with CODIF null both CODIF = 1 and NOT (CODIF = 1) keep
      // the row out.
      case Node::Kind::kNot: {
        const Tri a = Eval(*n.children[0]);
        return a == Tri::kUnknown ? a : (a == Tri::kTrue ? Tri::kFalse : Tri::kTrue);
      }
      case Node::Kind::kIsNull: {
        // IS NULL is never unknown; negated flips the test for IS NOT NULL.
        const bool null = OperandValue(*n.children[0]).is_null();
        return null != n.negated ? Tri::kTrue : Tri::kFalse;
      }
      case Node::Kind::kCompare:
        return Compare(n);
      default:
        return Tri::kUnknown;
    }
  }
};

}  // namespace

// Defined here, where Node is complete, since std::unique_ptr<Node> needs the full type to destroy
// or move-assign it.
Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

// The parser collects field names into f while it reads, so a successful result already lists
// every field the tree refers to.
Result<Filter> Filter::Parse(std::string_view text) {
  Filter f;
  FilterParser parser(text, f);
  auto root = parser.Run();
  if (!root.ok()) return Result<Filter>::Error(root.message());
  f.root_ = std::move(root.value());
  return f;
}

std::vector<std::string> Filter::FieldNames() const {
  std::vector<std::string> names;
  for (const auto& f : fields_) names.push_back(f.first);
  return names;
}

bool Filter::Matches(const std::vector<Value>& row) const {
  // A filter with no tree, such as a default-constructed one, lets every row through.
  if (!root_) return true;
  return Evaluator{fields_, row}.Eval(*root_) == Tri::kTrue;
}

}  // namespace tav::data
