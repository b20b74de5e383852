// Runs the tqs command in-process on a list of arguments and keeps what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tqs/app.h"

namespace tqs_test {

struct TqsResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline TqsResult RunTqs(std::vector<std::string> args) {
  args.insert(args.begin(), "tqs");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  std::ostringstream err;
  TqsResult result;
  result.status = tqs::cli::Main(static_cast<int>(argv.size()), argv.data(), out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

}  // namespace tqs_test
