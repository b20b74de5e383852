// gmsh's shared library, loaded at run time only when a STEP model is read: it brings the
// geometry kernel and some ninety libraries with it, which every other command of tqs would
// otherwise load (and wait for) at its start without ever calling them.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace tqs::layout {

// The few functions of gmsh's C API that reading a STEP model's extent needs, taken from a
// library loaded with the dynamic loader. The library stays in the process once loaded: its
// geometry kernel registers handlers at exit that must find it there.
class GmshLibrary {
 public:
  // The library loaded from `name` (a file name the dynamic loader searches for, or a path);
  // empty, with `problem` saying why, when it cannot be loaded or lacks a function.
  static std::unique_ptr<GmshLibrary> Load(const std::string& name, std::string& problem);
  // The library this build was made against, loaded on the first call; null, with `problem`
  // saying why (naming the library and the package that installs it), when it cannot be.
  static GmshLibrary* Shared(std::string& problem);
  // The file name of the library this build was made against, e.g. "libgmsh.so.4.8"; empty
  // when the build reads no STEP files.
  static std::string BuiltAgainst();

  ~GmshLibrary();
  GmshLibrary(const GmshLibrary&) = delete;
  GmshLibrary& operator=(const GmshLibrary&) = delete;

  // The bounding box (x, y, z minimum, then maximum, in mm) of the shapes of a STEP file; empty,
  // with `problem` saying why, when it cannot be read or holds no shape. Calls from several
  // threads take turns: gmsh keeps one model per process.
  std::optional<std::array<double, 6>> StepBoundingBox(const std::string& stepFile,
                                                       std::string& problem);

 private:
  struct Api;
  explicit GmshLibrary(std::unique_ptr<Api> api);

  std::unique_ptr<Api> api_;
};

}  // namespace tqs::layout
