// Resolving 3D model paths and reading the bounding box of a STEP file through gmsh's library.
#include "layout/step_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "layout/gmsh_library.h"

namespace tqs::layout {

namespace {

namespace fs = std::filesystem;

// ResolveModelPath turns a model's path into an existing file, and StepModelHeight has gmsh
// measure such a file and works out the height from the box's corners. Neither calls the other.
// Both answer a failure with an empty result, and their `problem` texts begin with "its 3D model",
// ready to follow the name of what the model belongs to.
constexpr const char* kDebianModels = "/usr/share/kicad/3dmodels";

// The value of a ${NAME} of a model path.
std::optional<std::string> Variable(const std::string& name, const fs::path& boardDir) {
  // Answered before the environment is asked, so a variable of that name cannot override the
  // board's folder.
  if (name == "KIPRJMOD") return boardDir.string();
  // A variable that is set but empty counts as not set.
  if (const char* v = std::getenv(name.c_str()); v && *v) return std::string(v);
  // KICAD6_3DMODEL_DIR, KICAD7_3DMODEL_DIR, ...: the library KiCad's package installs.
  if (name.starts_with("KICAD") && name.ends_with("_3DMODEL_DIR")) {
    std::error_code ec;
    if (fs::is_directory(kDebianModels, ec)) return std::string(kDebianModels);
  }
  return std::nullopt;
}

}  // namespace

bool ReadsStepFiles() { return !GmshLibrary::BuiltAgainst().empty(); }

std::optional<fs::path> ResolveModelPath(const std::string& modelPath, const fs::path& boardDir,
                                         std::string& problem) {
  // One pass: an inserted value is not searched for further variables, and a '$' without '{' is
  // copied as it is. With the board in /b, "${KIPRJMOD}/m/r.wrl" becomes "/b/m/r.wrl", and the
  // files tried are /b/m/r.step and then /b/m/r.stp.
  std::string expanded;
  for (std::size_t i = 0; i < modelPath.size();) {
    if (modelPath.compare(i, 2, "${") == 0) {
      const std::size_t close = modelPath.find('}', i);
      if (close == std::string::npos) {
        problem = "its 3D model's path " + modelPath + " has a '${' without '}'";
        return std::nullopt;
      }
      const std::string name = modelPath.substr(i + 2, close - i - 2);
      const auto value = Variable(name, boardDir);
      if (!value) {
        problem = "its 3D model's path " + modelPath + " names " + name + ", which is not set";
        return std::nullopt;
      }
      expanded += *value;
      i = close + 1;
    } else {
      expanded += modelPath[i++];
    }
  }
  fs::path path(expanded);
  if (path.is_relative()) path = boardDir / path;
  std::vector<fs::path> candidates = {path};
  std::string ext = path.extension().string();
  // Only this copy is lowered, for the comparison; a path ending in ".STEP" is looked up in its
  // own spelling.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  // Holds for every other extension, and for a path without one.
  if (ext != ".step" && ext != ".stp") {
    candidates = {fs::path(path).replace_extension(".step"),
                  fs::path(path).replace_extension(".stp")};
  }
  for (const fs::path& c : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(c, ec)) return c;
  }
  problem = "its 3D model " + candidates.front().string() + " is not found";
  return std::nullopt;
}

std::optional<double> StepModelHeight(const fs::path& stepFile, const KicadModel& model,
                                      std::string& problem) {
  GmshLibrary* gmsh = GmshLibrary::Shared(problem);
  if (!gmsh) {
    // The right side is built before the assignment, so the reason already in `problem` is kept at
    // the end of the new text.
    problem = "its 3D model " + stepFile.string() + " cannot be read: " + problem;
    return std::nullopt;
  }
  const auto extent = gmsh->StepBoundingBox(stepFile.string(), problem);
  if (!extent) return std::nullopt;
  const std::array<double, 6>& box = *extent;
  // The corners of the box, scaled, turned about x and then y, lifted by the offset.
  const double rx = model.rotate[0] * std::numbers::pi / 180.0;
  const double ry = model.rotate[1] * std::numbers::pi / 180.0;
  double top = -HUGE_VAL;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of `corner` picks the low or the high end of one axis; corner 5 (binary 101) takes
    // box[3], box[1] and box[5]. Trying all eight keeps the maximum right under negative scales
    // and any turn.
    const double x = box[(corner & 1) ? 3 : 0] * model.scale[0];
    const double y = box[(corner & 2) ? 4 : 1] * model.scale[1];
    const double z = box[(corner & 4) ? 5 : 2] * model.scale[2];
    // Only z is followed, and a turn about z would not change it. With 90 degrees about x and none
    // about y, a corner at y = 2, z = 1 ends at height 2.
    const double z1 = y * std::sin(rx) + z * std::cos(rx);
    const double z2 = -x * std::sin(ry) + z1 * std::cos(ry);
    top = std::max(top, z2 + model.offsetZ);
  }
  // A NaN height loses the comparison in std::max, so if all corners give NaN, `top` is still
  // -HUGE_VAL and is refused here. A top of exactly 0 is refused too.
  if (!(top > 0.0) || !std::isfinite(top)) {
    problem = "its 3D model " + stepFile.string() + " does not rise above the board";
    return std::nullopt;
  }
  return top;
}

}  // namespace tqs::layout
