// S-expressions as KiCad writes its board files: nested lists of bare words (symbols and
// numbers) and quoted strings, each element knowing the line it starts on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tqs::layout {

struct SExpr {
  enum class Kind { List, Word, String };
  Kind kind = Kind::List;
  std::string text;          // a word or a string's text, unescaped
  std::vector<SExpr> items;  // a list's elements
  long line = 0;             // the line the element begins on

  bool IsList() const { return kind == Kind::List; }
  bool IsAtom() const { return kind != Kind::List; }
  // The first element's word when this is a list that begins with one ("footprint"), else empty.
  std::string_view Head() const;
  // The first element list headed by `head`; null when there is none.
  const SExpr* Child(std::string_view head) const;
  // Every element list headed by `head`, in order.
  std::vector<const SExpr*> Children(std::string_view head) const;
  // Element `i` as an atom's text; empty when it is missing or a list.
  std::optional<std::string_view> Atom(std::size_t i) const;
  // Element `i` as a finite number; empty when it is missing or not a number.
  std::optional<double> Number(std::size_t i) const;
  // Whether one of the atoms after the head is the word `word` ("locked", "board_only").
  bool HasWord(std::string_view word) const;
};

struct SExprError {
  long line = 0;
  std::string message;
};

// Lists may nest this deep; a board file needs fewer than ten.
inline constexpr int kMaxSExprDepth = 100;

// Parses text holding exactly one top-level list. A parenthesis that closes no list, a list or a
// string left open at the end, an element after the top-level list or nesting deeper than
// kMaxSExprDepth is an error naming its line. A string is quoted with '"'; a backslash takes the
// next character as it is, except "\n" for a line break.
std::optional<SExpr> ParseSExpr(std::string_view text, SExprError& error);

}  // namespace tqs::layout
