// A locale's punctuation unlike the classic one, for output that must not follow the global locale.
#pragma once

#include <locale>
#include <string>

namespace tqs_test {

// A decimal comma and groups of three, as many locales have.
class CommaPunctuation : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace tqs_test
