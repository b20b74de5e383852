// Printing the layout commands' findings, in the form of every other tqs message.
#include "tqs/layout_findings.h"

#include <ostream>

namespace tqs::cli {

void PrintFindings(std::ostream& err, const layout::Findings& findings) {
  for (const layout::Finding& f : findings.Items()) {
    err << "tqs: " << (f.kind == layout::Finding::Kind::Error ? "error" : "warning") << ": ";
    if (!f.file.empty()) {
      err << f.file << ':';
      if (f.line != 0) err << f.line << ':';
      err << ' ';
    }
    err << f.message << '\n';
  }
}

}  // namespace tqs::cli
