// tqs_make_board: writes a large synthetic analysis directory for the whole-run benchmarks.
//
//   tqs_make_board DIR --nodes N --parts C --modes M [--seed S]
//
// The board is 200 x 150 x 1.6 (top face z = 0, bottom face z = -1.6), meshed as a regular grid on
// both faces plus a core layer of scattered nodes; C parts stand in a grid on it (every fifth on
// the bottom), each with eight body nodes; M plate-like mode shapes give the displacements and
// stresses of both analyses. N is the approximate node count. The layout and the number formats
// are those of the team's shared generator, so that the figures compare; the random numbers come
// from a generator of our own, so the board is the same on every machine.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kLength = 200.0;
constexpr double kWidth = 150.0;
constexpr double kThickness = 1.6;
constexpr int kBodyNodesPerPart = 8;

struct Options {
  fs::path dir;
  long nodes = 100000;
  int parts = 100;
  int modes = 10;
  std::uint64_t seed = 1;
};

// Uniform doubles in [lo, hi) from the top 53 bits of a 64-bit draw: the same on every platform.
class Uniform {
 public:
  explicit Uniform(std::uint64_t seed) : engine_(seed) {}
  double operator()(double lo, double hi) {
    const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
  }

 private:
  std::mt19937_64 engine_;
};

struct Node {
  double x, y, z;
};

struct Part {
  std::string refdes;
  bool bottom;
  double x0, y0, z, height;
};

// Writes through one large buffer; a file that cannot be written ends the program.
class Output {
 public:
  explicit Output(const fs::path& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) Fail();
    buffer_.reserve(kFlushAt + 256);
  }
  ~Output() {
    Flush();
    if (std::fclose(file_) != 0) Fail();
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kFlushAt) Flush();
    return *this;
  }
  // printf-style formatting for the numeric columns, which must match the shared generator's.
  __attribute__((format(printf, 2, 3))) void Printf(const char* format, ...) {
    char line[256];
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *this << std::string_view(line, static_cast<std::size_t>(n));
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  void Flush() {
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      Fail();
    }
    buffer_.clear();
  }
  [[noreturn]] void Fail() const {
    std::cerr << "tqs_make_board: cannot write " << path_ << '\n';
    std::exit(1);
  }

  fs::path path_;
  std::FILE* file_;
  std::string buffer_;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  // A directory is never spelled like an option: `--help` in its place asks for the usage rather
  // than naming a directory to fill with a large board.
  if (argc < 2 || argv[1][0] == '-') return std::nullopt;
  o.dir = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string_view key = argv[i];
    const std::string_view text = argv[i + 1];
    long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 1) return std::nullopt;
    if (key == "--nodes") {
      o.nodes = value;
    } else if (key == "--parts") {
      o.parts = static_cast<int>(value);
    } else if (key == "--modes") {
      o.modes = static_cast<int>(value);
    } else if (key == "--seed") {
      o.seed = static_cast<std::uint64_t>(value);
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 != 0) return std::nullopt;
  return o;
}

// Parts stand in a grid of cells; each part covers 60 % of its cell in both directions.
struct PartGrid {
  int cols, rows;
  double pw, ph;
};
PartGrid GridFor(int count) {
  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * kLength / kWidth))));
  const int rows = std::max(1, (count + cols - 1) / cols);
  return {cols, rows, kLength / cols * 0.6, kWidth / rows * 0.6};
}

std::vector<Part> LayOutParts(int count, const PartGrid& grid) {
  std::vector<Part> parts;
  for (int k = 0; k < count; ++k) {
    const int i = k % grid.cols;
    const int j = k / grid.cols;
    const bool bottom = k % 5 == 4;
    parts.push_back({"U" + std::to_string(k + 1), bottom, (i + 0.2) * kLength / grid.cols,
                     (j + 0.2) * kWidth / grid.rows, bottom ? -kThickness : 0.0,
                     1.0 + (k % 7) * 0.5});
  }
  return parts;
}

// Both faces' grids (top first, row by row), the core, then every part's body nodes.
std::vector<Node> MeshNodes(const Options& o, const std::vector<Part>& parts, double pw, double ph,
                            Uniform& uniform) {
  const long body = static_cast<long>(kBodyNodesPerPart) * o.parts;
  const long perFace = std::max(2L, (o.nodes - body) * 2 / 5);
  const long core = std::max(0L, o.nodes - body - 2 * perFace);
  const long nx = std::max(2L, static_cast<long>(std::sqrt(perFace * kLength / kWidth)));
  const long ny = std::max(2L, perFace / nx);
  std::vector<Node> nodes;
  nodes.reserve(static_cast<std::size_t>(2 * nx * ny + core + body));
  for (const double z : {0.0, -kThickness}) {
    for (long j = 0; j < ny; ++j) {
      for (long i = 0; i < nx; ++i) {
        nodes.push_back({kLength * i / (nx - 1), kWidth * j / (ny - 1), z});
      }
    }
  }
  for (long k = 0; k < core; ++k) {
    const double x = uniform(0, kLength);
    const double y = uniform(0, kWidth);
    nodes.push_back({x, y, uniform(-kThickness * 0.9, -kThickness * 0.1)});
  }
  for (const Part& p : parts) {
    for (int k = 0; k < kBodyNodesPerPart; ++k) {
      const double x = uniform(p.x0 + 0.05 * pw, p.x0 + 0.95 * pw);
      const double y = uniform(p.y0 + 0.05 * ph, p.y0 + 0.95 * ph);
      const double lift = uniform(0.2, 1.0) * p.height;
      nodes.push_back({x, y, p.bottom ? -kThickness - lift : lift});
    }
  }
  return nodes;
}

void WriteModel(const fs::path& dir, const std::vector<Node>& nodes) {
  Output out(dir / "model.qmod");
  out.Printf("%zu nodes\nID X Y Z\n", nodes.size());
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    out.Printf("%zu %.4f %.4f %.4f\n", k + 1, nodes[k].x, nodes[k].y, nodes[k].z);
  }
}

void WriteParts(const fs::path& dir, const std::vector<Part>& parts, double pw, double ph) {
  Output boxes(dir / "bbox.txt");
  boxes << "# Refdes FPart VPart ITHS Side Height corners\n";
  for (const Part& p : parts) {
    const char* r = p.refdes.c_str();
    boxes.Printf("%s FP-%s VP-%s 1 %s %g (%g,%g,%g) (%g,%g,%g) (%g,%g,%g) (%g,%g,%g)\n", r, r, r,
                 p.bottom ? "Bottom" : "Top", p.height, p.x0, p.y0, p.z, p.x0 + pw, p.y0, p.z,
                 p.x0 + pw, p.y0 + ph, p.z, p.x0, p.y0 + ph, p.z);
  }
  Output simplified(dir / "bbox_simplified.txt");
  simplified.Printf("board outline 0 0 %g %g\n", kLength, kWidth);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    simplified.Printf("%s a b c d e f g h %d\n", parts[k].refdes.c_str(), k % 3 != 0 ? 1 : 0);
  }
}

// Mode m bends the board in p half-waves along x and q along y.
struct Shape {
  int p, q;
};
Shape ModeShape(int m) { return {1 + (m - 1) % 4, 1 + (m - 1) / 4}; }

void WriteResults(const fs::path& dir, std::size_t nodeCount, int modes) {
  Output out(dir / "results.qslv");
  out.Printf("Synthetic modal results\nNumber of equations = %zu\n", 3 * nodeCount);
  out << "---------------------- \n mode frequency\n---------------------- \n";
  for (int m = 1; m <= modes; ++m) {
    const Shape s = ModeShape(m);
    const double ratio = s.q * kLength / kWidth;
    out.Printf("MODE %d FREQ %.6g\n", m, 100.0 * (s.p * s.p + ratio * ratio));
  }
}

// modal_participation.txt for the life analysis: frequencies rising from 150 Hz by 50 Hz a mode
// (the file needs them in order, which results.qslv's are not), a participation factor in z
// falling with the mode's shape (the shapes are not mass-normalised, so only the cost of a life
// calculation is meaningful on this board), the modes holding 90 % of the mass.
void WriteParticipation(const fs::path& dir, int modes) {
  Output out(dir / "modal_participation.txt");
  out << "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z\n";
  double mass = 0;
  for (int m = 1; m <= modes; ++m) {
    const Shape s = ModeShape(m);
    const double gamma = 1e-3 / (s.p * s.q);
    mass += gamma * gamma;
    out.Printf("%d %.6g 0 0 %.6g 0 0 %.6g\n", m, 100.0 + 50.0 * m, gamma, gamma * gamma);
  }
  out.Printf("total_mass %.6g\n", mass / 0.9);
}

void WriteMode(const fs::path& dir, const std::vector<Node>& nodes, int m) {
  const Shape s = ModeShape(m);
  const double kx = s.p * std::numbers::pi / kLength;
  const double ky = s.q * std::numbers::pi / kWidth;
  char displacementName[16];
  std::snprintf(displacementName, sizeof displacementName, ".d%02d", m);
  const fs::path displacements = dir / displacementName;
  {
    Output dis(displacements);
    Output stress(dir / ("result-" + std::to_string(m) + ".qstr"));
    dis.Printf("Displacements of mode %d 0 0 1.0 end\n", m);
    stress << "ID STRESS\n";
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const Node& n = nodes[k];
      const double w = std::sin(kx * n.x) * std::sin(ky * n.y);
      const double dwdx = kx * std::cos(kx * n.x) * std::sin(ky * n.y);
      const double dwdy = ky * std::sin(kx * n.x) * std::cos(ky * n.y);
      const double zc = n.z + kThickness / 2;
      dis.Printf("%zu %.6e %.6e %.6e\n", k + 1, -zc * dwdx, -zc * dwdy, w);
      stress.Printf("%zu %.6e\n", k + 1,
                    std::fabs(zc) * (s.p * s.p + s.q * s.q) * std::fabs(w) * 100.0);
    }
  }
  // The preflight only asks that result-n.qdis exist; a link to the same bytes saves the disk.
  const fs::path required = dir / ("result-" + std::to_string(m) + ".qdis");
  std::error_code ec;
  fs::remove(required, ec);
  fs::create_hard_link(displacements, required, ec);
  if (ec) fs::copy_file(displacements, required, fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << "usage: tqs_make_board DIR --nodes N --parts C --modes M [--seed S]\n";
    return 64;
  }
  const Options& o = *options;
  fs::create_directories(o.dir);
  const PartGrid grid = GridFor(o.parts);
  const auto parts = LayOutParts(o.parts, grid);
  const double pw = grid.pw;
  const double ph = grid.ph;
  Uniform uniform(o.seed);
  const auto nodes = MeshNodes(o, parts, pw, ph, uniform);
  WriteModel(o.dir, nodes);
  WriteParts(o.dir, parts, pw, ph);
  WriteResults(o.dir, nodes.size(), o.modes);
  WriteParticipation(o.dir, o.modes);
  for (int m = 1; m <= o.modes; ++m) WriteMode(o.dir, nodes, m);
  std::cout << "nodes " << nodes.size() << " parts " << o.parts << " modes " << o.modes << '\n';
  return 0;
}
