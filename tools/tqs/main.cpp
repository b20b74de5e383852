// Entry point of the tqs command.
#include <iostream>

#include "tqs/app.h"

int main(int argc, char** argv) { return tqs::cli::Main(argc, argv, std::cout, std::cerr); }
