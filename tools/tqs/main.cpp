// Entry point of the tqs command.
#include <iostream>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

#include "tqs/app.h"

int main(int argc, char** argv) {
#if defined(_WIN32)
  // What tqs prints is the same bytes on every platform: a table or CSV redirected to a file
  // ends its lines in '\n' alone, as the files the library writes do.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  return tqs::cli::Main(argc, argv, std::cout, std::cerr);
}
