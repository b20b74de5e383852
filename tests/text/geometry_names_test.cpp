// The names of the board model's curve loops, as the geometry writer spells them and the board map
// reads them back.
#include "text/geometry_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

namespace names = tqs::geometry_names;
using Kind = names::LoopName::Kind;

// Indices passed in count from 0 while the names count from 1, so HoleName(0) spells "hole 1" and
// reads back as number 1. Comment() adds the slashes and the line end; ReadLoopName takes the name
// without them.
TEST(GeometryNames, EveryNameTheWriterSpellsReadsBackAsWhatItNames) {
  EXPECT_EQ(names::Comment(names::kOutline), "// The board outline.\n");
  EXPECT_EQ(names::Comment(names::PartName("U7")), "// part U7\n");
  EXPECT_EQ(names::Comment(names::HoleName(0)), "// hole 1\n");
  EXPECT_EQ(names::Comment(names::CutoutName(11)), "// cut-out 12\n");
  EXPECT_EQ(names::Comment(names::SupportName(2)), "// SUPPORT_3\n");
  EXPECT_EQ(names::Comment(names::RingSupportName(0, 3)), "// SUPPORT_1: the ring round hole 4\n");

  const struct {
    std::string name;
    Kind kind;
    // Both stay 0 for kinds that carry no such number. RingSupportName(0, 3) gives number 1 and
    // hole 4.
    int number, hole;
  } cases[] = {
      {names::PartName("SUPPORT_1"), Kind::Part, 0, 0},
      {std::string(names::kOutline), Kind::Outline, 0, 0},
      {names::HoleName(0), Kind::Hole, 1, 0},
      {names::CutoutName(11), Kind::Cutout, 12, 0},
      {names::SupportName(2), Kind::Support, 3, 0},
      {names::RingSupportName(0, 3), Kind::RingSupport, 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = names::ReadLoopName(c.name);
    // Stops here on an empty result, because the checks below dereference it.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->kind, c.kind);
    EXPECT_EQ(read->number, c.number);
    EXPECT_EQ(read->hole, c.hole);
  }
}

// Reading is strict: a number may not be zero, start with a zero, have seven digits or be followed
// by other text. Case counts, "part " needs a name after it, and the outline needs its full stop.
TEST(GeometryNames, OtherCommentsNameNothing) {
  for (const char* comment :
       {"The rest of the top face.", "hole", "hole 0", "hole 02", "hole 2a", "hole 1234567",
        "cut-out -1", "SUPPORT_", "SUPPORT_x", "SUPPORT_1:", "SUPPORT_1: the ring round hole",
        "SUPPORT_1: the ring round hole 2 or 3", "support_1", "part ", "The board outline"}) {
    EXPECT_EQ(names::ReadLoopName(comment), std::nullopt) << comment;
  }
}

}  // namespace
