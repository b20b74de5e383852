// Layout tests: whether tqs solve can run the mesher and the solver here.
#pragma once

namespace tqs_test {

// tqs solve runs gmsh and ccx, which exist only on the Linux side; on Windows it says that they
// are not installed, and the tests that run them are skipped.
constexpr bool kSolverProgramsRun =
#if defined(_WIN32)
    false;
#else
    true;
#endif

constexpr const char* kNoSolverPrograms = "gmsh and ccx do not run on Windows";

}  // namespace tqs_test
