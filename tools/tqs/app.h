// The tqs command: parses the command line and runs one subcommand.
#pragma once

#include <iosfwd>

namespace tqs::cli {

// Exit status: the subcommand's (for run, the return code of Calculate), 64 for a usage error.
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tqs::cli
