// The tqs command's subcommands.
#include "app.h"

#include <ostream>

namespace tqs::cli {

int Main(int /*argc*/, const char* const* /*argv*/, std::ostream& /*out*/, std::ostream& err) {
  err << "tqs: not yet available\n";
  return 64;
}

}  // namespace tqs::cli
