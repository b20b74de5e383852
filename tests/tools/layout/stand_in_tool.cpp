// A program for the child-process tests to run on every platform, in place of gmsh or ccx.
//   stand_in_tool report VAR ARG... : prints the environment variable VAR, then each ARG on a
//                                     line of its own, and exits with status 7
//   stand_in_tool sleep SECONDS     : sleeps, then exits with status 0
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "report") {
    const char* value = std::getenv(argv[2]);
    std::cout << argv[2] << '=' << (value ? value : "(unset)") << '\n';
    for (int i = 3; i < argc; ++i) std::cout << '[' << argv[i] << "]\n";
    return 7;
  }
  if (argc == 3 && std::string(argv[1]) == "sleep") {
    std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[2])));
    return 0;
  }
  std::cerr << "usage: stand_in_tool report VAR ARG... | sleep SECONDS\n";
  return 64;
}
