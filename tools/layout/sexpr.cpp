// Parsing KiCad's s-expressions without recursion, so that no input can exhaust the stack.
#include "layout/sexpr.h"

#include "layout/text_fields.h"

namespace tqs::layout {

namespace {

// ParseSExpr makes one pass over the text and keeps the unfinished lists on a stack of its own,
// `open`. A '(' pushes a list; a ')' pops it and moves it into its parent, or into `top` when it
// was the outermost; words and strings join the innermost open list. The SExpr lookups then search
// one level of the finished tree and return pointers and views into it, so the tree must outlive
// them.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::string_view SExpr::Head() const {
  // Only a bare word counts as a head: a list that begins with a quoted string has none.
  if (!IsList() || items.empty() || items.front().kind != Kind::Word) return {};
  return items.front().text;
}

const SExpr* SExpr::Child(std::string_view head) const {
  for (const SExpr& e : items) {
    // Atoms have an empty Head, so a search for a non-empty word passes over them.
    if (e.Head() == head) return &e;
  }
  return nullptr;
}

std::vector<const SExpr*> SExpr::Children(std::string_view head) const {
  std::vector<const SExpr*> found;
  for (const SExpr& e : items) {
    if (e.Head() == head) found.push_back(&e);
  }
  return found;
}

std::optional<std::string_view> SExpr::Atom(std::size_t i) const {
  // The index counts the head: in (at 10 20), element 0 is "at" and element 1 is "10".
  if (i >= items.size() || !items[i].IsAtom()) return std::nullopt;
  return std::string_view(items[i].text);
}

std::optional<double> SExpr::Number(std::size_t i) const {
  // A quoted "10" is a string and gives no number, though Atom returns its text.
  if (i >= items.size() || items[i].kind != Kind::Word) return std::nullopt;
  return ParseNumber(items[i].text);
}

bool SExpr::HasWord(std::string_view word) const {
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (items[i].kind == Kind::Word && items[i].text == word) return true;
  }
  return false;
}

std::optional<SExpr> ParseSExpr(std::string_view text, SExprError& error) {
  const auto fail = [&](long line, std::string message) -> std::optional<SExpr> {
    error = {line, std::move(message)};
    return std::nullopt;
  };
  std::vector<SExpr> open;  // the lists begun and not yet closed, outermost first
  std::optional<SExpr> top;
  long line = 1;
  std::size_t i = 0;
  // Needs an open list, since back() of an empty vector is undefined; each branch that calls it
  // has first ruled that case out.
  const auto add = [&](SExpr e) { open.back().items.push_back(std::move(e)); };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (IsSpace(c)) {
      ++i;
    } else if (c == '(') {
      if (top)
        return fail(line, "an element follows the end of the file's list, on line " +
                              std::to_string(top->line));
      // Tested before the push, so the 100th level is accepted and the 101st refused. The limit
      // also bounds the recursion of SExpr's implicit destructor, which descends through `items`.
      if (static_cast<int>(open.size()) >= kMaxSExprDepth) {
        return fail(line, "lists nest deeper than " + std::to_string(kMaxSExprDepth) + " levels");
      }
      SExpr list;
      list.line = line;
      open.push_back(std::move(list));
      ++i;
    } else if (c == ')') {
      if (open.empty()) return fail(line, "a ')' closes no list");
      // Moved out first, because pop_back destroys the element.
      SExpr done = std::move(open.back());
      open.pop_back();
      if (open.empty()) {
        top = std::move(done);
      } else {
        add(std::move(done));
      }
      ++i;
    } else if (open.empty()) {
      return fail(line, top ? "an element follows the end of the file's list"
                            : "the file does not begin with a list '('");
    } else if (c == '"') {
      SExpr s;
      s.kind = SExpr::Kind::String;
      s.line = line;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char ch = text[i++];
        if (ch == '"') {
          closed = true;
          break;
        }
        // An escaped quote is added here without closing the string. The two characters "\n" add a
        // line break but skip the line count below, as the file itself has no new line there.
        if (ch == '\\' && i < text.size()) {
          ch = text[i++];
          if (ch == 'n') {
            s.text += '\n';
            continue;
          }
        }
        if (ch == '\n') ++line;
        s.text += ch;
      }
      if (!closed) return fail(s.line, "a string begins here and is not closed");
      add(std::move(s));
    } else {
      SExpr w;
      w.kind = SExpr::Kind::Word;
      w.line = line;
      const std::size_t start = i;
      // Takes at least one character, because the branches above have handled all those that stop
      // it; the outer loop therefore always advances.
      while (i < text.size() && !IsSpace(text[i]) && text[i] != '(' && text[i] != ')' &&
             text[i] != '"') {
        ++i;
      }
      w.text = std::string(text.substr(start, i - start));
      add(std::move(w));
    }
  }
  // The line named is that of the innermost open list, while the count covers all: "(a (b" reports
  // 2 missing, at the list of b.
  if (!open.empty()) {
    return fail(open.back().line,
                "a list begins here and is not closed: " + std::to_string(open.size()) +
                    (open.size() == 1 ? " ')' is" : " ')' are") + " missing");
  }
  if (!top) return fail(line, "the file holds no list");
  return top;
}

}  // namespace tqs::layout
