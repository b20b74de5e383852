// gmsh's C API taken from its shared library at run time, on the first STEP model read.
#include "layout/gmsh_library.h"

#include <mutex>
#include <utility>

#ifdef TQS_HAVE_GMSH
#include <dlfcn.h>

// The C API's declarations give the functions' types; nothing links against them.
extern "C" {
#include <gmshc.h>
}
#endif

namespace tqs::layout {

namespace {

// gmsh keeps one model for the whole process, whichever handle reaches it.
std::mutex& GmshModelMutex() {
  // A function-local static is built on the first call, even when several threads arrive together,
  // and every GmshLibrary object then shares this one lock.
  static std::mutex mutex;
  return mutex;
}

}  // namespace

#ifdef TQS_HAVE_GMSH

// The loader's handle and the functions looked up through it. Load hands an Api to a GmshLibrary
// only when each pointer is filled, so the methods call through them without a null check. The
// struct does not close the handle itself; whoever owns it must.
struct GmshLibrary::Api {
  void* handle = nullptr;
  decltype(&::gmshInitialize) initialize = nullptr;
  decltype(&::gmshOptionSetNumber) setNumber = nullptr;
  decltype(&::gmshOptionSetString) setString = nullptr;
  decltype(&::gmshClear) clear = nullptr;
  decltype(&::gmshModelOccImportShapes) importShapes = nullptr;
  decltype(&::gmshModelOccSynchronize) synchronize = nullptr;
  decltype(&::gmshModelGetBoundingBox) boundingBox = nullptr;
  decltype(&::gmshLoggerGetLastError) lastError = nullptr;
  decltype(&::gmshFree) free = nullptr;

  // The text of gmsh's last error, in parentheses, or nothing.
  std::string LastError() const {
    // gmsh allocates the text, so it goes back through gmsh's own free, the member here, and not
    // the C library's. The result starts with a space because callers append it straight to a
    // message.
    char* text = nullptr;
    int ierr = 0;
    lastError(&text, &ierr);
    std::string last = (ierr == 0 && text) ? std::string(text) : std::string();
    if (text) free(text);
    return last.empty() ? last : " (" + last + ")";
  }
};

namespace {

// Looks up one symbol and casts it to the type of the field passed in, so a pointer's signature
// always follows its declaration in Api. On failure the field stays null and `problem` names the
// symbol.
template <typename Function>
bool Take(void* handle, const char* symbol, Function& function, const std::string& name,
          std::string& problem) {
  void* address = dlsym(handle, symbol);
  if (!address) {
    problem = "gmsh's library " + name + " has no function " + symbol;
    return false;
  }
  function = reinterpret_cast<Function>(address);
  return true;
}

}  // namespace

std::unique_ptr<GmshLibrary> GmshLibrary::Load(const std::string& name, std::string& problem) {
  // RTLD_NODELETE: the geometry kernel's handlers at exit must still find the library.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    // dlerror clears its message once read, so it is called a single time and the result kept.
    const char* why = dlerror();
    problem = "gmsh's library " + name + " cannot be loaded" +
              (why ? " (" + std::string(why) + ")" : std::string());
    return nullptr;
  }
  auto api = std::make_unique<Api>();
  api->handle = handle;
  // The chain stops at the first symbol that is missing, so `problem` names that one and no later
  // lookup overwrites it.
  const bool all = Take(handle, "gmshInitialize", api->initialize, name, problem) &&
                   Take(handle, "gmshOptionSetNumber", api->setNumber, name, problem) &&
                   Take(handle, "gmshOptionSetString", api->setString, name, problem) &&
                   Take(handle, "gmshClear", api->clear, name, problem) &&
                   Take(handle, "gmshModelOccImportShapes", api->importShapes, name, problem) &&
                   Take(handle, "gmshModelOccSynchronize", api->synchronize, name, problem) &&
                   Take(handle, "gmshModelGetBoundingBox", api->boundingBox, name, problem) &&
                   Take(handle, "gmshLoggerGetLastError", api->lastError, name, problem) &&
                   Take(handle, "gmshFree", api->free, name, problem);
  if (!all) {
    dlclose(handle);
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach. From here the new object's
  // destructor is responsible for the handle.
  return std::unique_ptr<GmshLibrary>(new GmshLibrary(std::move(api)));
}

std::string GmshLibrary::BuiltAgainst() {
  return "libgmsh.so." + std::to_string(GMSH_API_VERSION_MAJOR) + "." +
         std::to_string(GMSH_API_VERSION_MINOR);
}

GmshLibrary::~GmshLibrary() {
  if (api_) dlclose(api_->handle);
}

std::optional<std::array<double, 6>> GmshLibrary::StepBoundingBox(const std::string& stepFile,
                                                                  std::string& problem) {
  // Held until the box is read, because clearing, importing, synchronising and measuring all work
  // on the one model; another thread's clear in between would empty it.
  const std::lock_guard<std::mutex> lock(GmshModelMutex());
  Api& api = *api_;
  // Started for every file: starting a started gmsh does nothing, and another user of the
  // library in the process (a host, a test) may have finalised it since.
  int ierr = 0;
  api.initialize(0, nullptr, 0, &ierr);
  if (ierr != 0) {
    problem = "gmsh's library cannot be started" + api.LastError();
    return std::nullopt;
  }
  // Options belong to the process and not to this object, so they are set again for each file.
  // With the terminal silent, errors reach the user through LastError. The target unit makes the
  // import convert lengths to millimetres, whatever unit the file uses.
  api.setNumber("General.Terminal", 0, &ierr);
  api.setNumber("General.Verbosity", 0, &ierr);
  api.setString("Geometry.OCCTargetUnit", "MM", &ierr);
  const auto unreadable = [&] {
    problem = "its STEP file " + stepFile + " cannot be read" + api.LastError();
    return std::nullopt;
  };
  // Drops the shapes of the file read before, which would otherwise widen this file's box.
  api.clear(&ierr);
  if (ierr != 0) return unreadable();
  int* shapes = nullptr;
  std::size_t shapeCount = 0;
  api.importShapes(stepFile.c_str(), &shapes, &shapeCount, 0, "", &ierr);
  // Freed before the error check so that a failed import does not leak the array. Only its count
  // is needed later.
  if (shapes) api.free(shapes);
  if (ierr != 0) return unreadable();
  // Imported shapes live in the geometry kernel until they are synchronised; the bounding box is
  // taken from gmsh's model, which would not hold them without this step.
  api.synchronize(&ierr);
  if (ierr != 0) return unreadable();
  if (shapeCount == 0) {
    problem = "its STEP file " + stepFile + " holds no shape";
    return std::nullopt;
  }
  std::array<double, 6> box{};
  // Dimension −1 and tag −1 ask for the box of the whole model.
  api.boundingBox(-1, -1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], &ierr);
  if (ierr != 0) return unreadable();
  return box;
}

#else

struct GmshLibrary::Api {};

std::unique_ptr<GmshLibrary> GmshLibrary::Load(const std::string&, std::string& problem) {
  problem = "this build of tqs reads no STEP files (it is built without gmsh's library)";
  return nullptr;
}

std::string GmshLibrary::BuiltAgainst() { return std::string(); }

GmshLibrary::~GmshLibrary() = default;

std::optional<std::array<double, 6>> GmshLibrary::StepBoundingBox(const std::string&,
                                                                  std::string& problem) {
  const std::lock_guard<std::mutex> lock(GmshModelMutex());
  problem = "this build of tqs reads no STEP files (it is built without gmsh's library)";
  return std::nullopt;
}

#endif

GmshLibrary::GmshLibrary(std::unique_ptr<Api> api) : api_(std::move(api)) {}

// Loading is tried once per process. A failure is remembered with its reason, so later calls
// report the same text without trying again. The static pointer keeps ownership, and callers must
// not delete the result.
GmshLibrary* GmshLibrary::Shared(std::string& problem) {
  static std::once_flag once;
  static std::unique_ptr<GmshLibrary> shared;
  static std::string why;
  std::call_once(once, [] {
    const std::string name = BuiltAgainst();
    shared = Load(name, why);
    if (!shared && !name.empty()) {
      // The version is what follows ".so.": "libgmsh.so.4.8" gives "4.8", and so the package name
      // libgmsh4.8.
      why += "; install it (Debian's package libgmsh" + name.substr(name.rfind(".so.") + 4) + ")";
    }
  });
  if (!shared) problem = why;
  return shared.get();
}

}  // namespace tqs::layout
