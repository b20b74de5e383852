// A board model refined by a factor: the geometry's refinement constant multiplied, and a
// directory without tqs model's model refused by name.
#include "layout/refined_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/test_files.h"

namespace {

using tqs_test::TempDir;

// Refining is checked on two levels: the rewrite of a geometry's text, from string to string, and
// the call that works on whole directories, which reports through its error argument and must
// leave no output behind when it fails. The first test runs a table of geometries, each with its
// expected text or nullopt. The second takes one directory through two failures in turn, so its
// later half relies on the files written before.
TEST(RefinedGeometry, MultipliesTheConstantAndNothingElse) {
  struct Case {
    const char* geometry;
    double factor;
    std::optional<std::string> refined;
  };
  // This head goes before each geometry and must come back unchanged. Its comment holds `refine =
  // 1` outside a DefineConstant, so a search for the bare assignment would rewrite the wrong text,
  // or find a match in the cases that expect nullopt.
  const char* head = "// refine = 1 in a comment\nMesh.ElementOrder = 1;\n";
  for (const Case& c : {
           Case{"DefineConstant[ refine = 1 ];\nLayers{Ceil(1 * refine)};\n", 2,
                "DefineConstant[ refine = 2 ];\nLayers{Ceil(1 * refine)};\n"},
           Case{"DefineConstant[ refine = 2 ];\n", 1.5, "DefineConstant[ refine = 3 ];\n"},
           Case{"DefineConstant[ refine = 1 ];", 2.5, "DefineConstant[ refine = 2.5 ];"},
           Case{"refine = 1;\n", 2, std::nullopt},                     // not tqs model's
           Case{"DefineConstant[ refine = x ];\n", 2, std::nullopt},   // no number
           Case{"DefineConstant[ refine = -1 ];\n", 2, std::nullopt},  // no refinement
           Case{"DefineConstant[ refine = 1 ];\n", 0, std::nullopt},   // no factor
       }) {
    SCOPED_TRACE(c.geometry);
    const auto refined = tqs::layout::RefinedGeometry(std::string(head) + c.geometry, c.factor);
    EXPECT_EQ(refined, c.refined ? std::optional(head + *c.refined) : std::nullopt);
  }
}

TEST(RefinedModel, ADirectoryWithoutABoardModelIsNamedAndNothingIsMade) {
  TempDir from, to;
  tqs_test::WriteFile(from.path() / "board.inp", "*HEADING\n");
  std::string error;
  EXPECT_FALSE(tqs::layout::WriteRefinedModel(from.path(), to.path() / "fine", 2, error));
  EXPECT_EQ(error, (from.path() / "board.geo").string() +
                       ": cannot be read; write the board model with tqs model first");
  EXPECT_FALSE(tqs_test::FileExists(to.path() / "fine"));

  // The geometry can now be read but defines no constant. The other files are written as well, so
  // that the missing constant, and not an absent file, is what the call reports.
  tqs_test::WriteFile(from.path() / "board.geo", "Mesh.ElementOrder = 1;\n");
  for (const char* name : {"bbox.txt", "bbox_simplified.txt", "part_bodies.csv"}) {
    tqs_test::WriteFile(from.path() / name, "\n");
  }
  EXPECT_FALSE(tqs::layout::WriteRefinedModel(from.path(), to.path() / "fine", 2, error));
  EXPECT_EQ(error, (from.path() / "board.geo").string() +
                       ": holds no refine constant of tqs model; write the board model again "
                       "with tqs model");
  EXPECT_FALSE(tqs_test::FileExists(to.path() / "fine"));
}

}  // namespace
