// tqs_bare_parse: the parse limit of a run, the yardstick of the whole-run benchmarks.
//
//   tqs_bare_parse DIR stress|transition
//
// Reads the model file and every per-mode file of the analysis (result-n.qstr or .dNN, from mode 1
// until one is missing) whole, parses every number once with fast_float and prints their sum, so
// that nothing can be optimised away. It does the same work as the team's shared reference: no
// solver can read its inputs with less.
#include <fast_float/fast_float.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<char> Slurp(const std::string& path) {
  std::vector<char> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  bytes.resize(static_cast<std::size_t>(size));
  if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
  std::fclose(f);
  return bytes;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The sum of every number after the first `skipLines` lines; a word that is no number is passed.
double ParseAll(const std::vector<char>& bytes, int skipLines) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  for (; skipLines > 0 && p < end; --skipLines) {
    const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    p = nl != nullptr ? static_cast<const char*>(nl) + 1 : end;
  }
  double sum = 0;
  while (p < end) {
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end) break;
    double value = 0;
    const auto result = fast_float::from_chars(p, end, value);
    if (result.ec == std::errc()) {
      sum += value;
      p = result.ptr;
    } else {
      while (p < end && *p != ' ' && *p != '\n') ++p;
    }
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tqs_bare_parse DIR stress|transition\n");
    return 64;
  }
  const std::string dir = argv[1];
  const bool stress = std::string(argv[2]) == "stress";
  double sum = ParseAll(Slurp(dir + "/model.qmod"), 2);
  for (int mode = 1;; ++mode) {
    char name[64];
    std::snprintf(name, sizeof name, stress ? "/result-%d.qstr" : "/.d%02d", mode);
    const auto bytes = Slurp(dir + name);
    if (bytes.empty()) break;
    sum += ParseAll(bytes, 1);
  }
  std::printf("%g\n", sum);
  return 0;
}
