// gmsh's library loaded at run time: the real one reads a STEP model's extent; a missing or
// foreign library is refused with a message naming it.
#include "layout/gmsh_library.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

#ifndef _WIN32
#include <gmsh.h>
#endif

namespace {

using tqs::layout::GmshLibrary;

#ifndef _WIN32

TEST(GmshLibrary, RefusesAMissingOrForeignLibraryNamingIt) {
  struct Case {
    std::string name;
    std::string problem;  // its start
  };
  const Case cases[] = {
      {"libtqs-no-such-library.so.1",
       "gmsh's library libtqs-no-such-library.so.1 cannot be loaded (libtqs-no-such-library.so.1: "
       "cannot open shared object file"},
      {"libm.so.6", "gmsh's library libm.so.6 has no function gmshInitialize"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(GmshLibrary::Load(c.name, problem), nullptr) << c.name;
    EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << problem;
  }
}

TEST(GmshLibrary, ReadsTheExtentOfAStepModelAndSaysWhyAFileIsUnreadable) {
  tqs_test::TempDir dir;
  const std::string step = (dir.path() / "box.step").string();
  gmsh::initialize(0, nullptr, false);
  gmsh::option::setNumber("General.Terminal", 0);
  gmsh::model::add("box");
  gmsh::model::occ::addBox(-2, -1, 0.5, 4, 3, 0.9);
  gmsh::model::occ::synchronize();
  gmsh::write(step);
  gmsh::finalize();
  dir.write("broken.step", "ISO-10303-21;\nnot a model\n");

  std::string problem;
  GmshLibrary* gmsh = GmshLibrary::Shared(problem);
  ASSERT_NE(gmsh, nullptr) << problem;
  EXPECT_EQ(GmshLibrary::BuiltAgainst().rfind("libgmsh.so.", 0), 0u);
  const auto box = gmsh->StepBoundingBox(step, problem);
  ASSERT_TRUE(box) << problem;
  const double expected[6] = {-2, -1, 0.5, 2, 2, 1.4};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR((*box)[i], expected[i], 1e-6) << i;

  // The next file is read into a cleared model: a second read gives the same box.
  EXPECT_TRUE(gmsh->StepBoundingBox(step, problem));
  const std::string broken = (dir.path() / "broken.step").string();
  EXPECT_FALSE(gmsh->StepBoundingBox(broken, problem));
  EXPECT_EQ(problem.rfind("its STEP file " + broken + " cannot be read", 0), 0u) << problem;
}

#else

TEST(GmshLibrary, WindowsBuildsReadNoStepFilesAndSaySo) {
  std::string problem;
  EXPECT_EQ(GmshLibrary::Shared(problem), nullptr);
  EXPECT_EQ(problem, "this build of tqs reads no STEP files (it is built without gmsh's library)");
  EXPECT_EQ(GmshLibrary::BuiltAgainst(), "");
}

#endif

}  // namespace
