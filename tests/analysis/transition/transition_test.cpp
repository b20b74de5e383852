// Transition elements: displaced locations, the threat weight of a mode, the failure records and
// the element's dump.
#include "analysis/transition/transition.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/transition/transition_fixtures.h"
#include "geometry/geometry_fixtures.h"
#include "support/failed_part_details.h"
#include "tqsolver/failed_part.h"

using tqs_test::DmaRig;
using tqs_test::ExpectCoords;
using tqs_test::MakeLevelPart;
using tqs_test::TempDir;
using tqs_test::TiltBody;

using tqs_test::Details;

namespace {

// A level part whose planes and rotation are built, as run stage 2 leaves it.
std::unique_ptr<tqs_test::TransitionPart> PreparedLevelPart() {
  auto part = MakeLevelPart();
  part->SetupPlanes();
  part->SetupRotation();
  return part;
}

}  // namespace

TEST(TransitionElement, FinalLocationAddsTheDisplacementOverTheModeScaleFactor) {
  TempDir dir;
  DmaRig rig(dir);
  auto part = PreparedLevelPart();
  rig.freq.set_ScaleFactor(3, 0.5);
  TQS_Transition t(*part, 3);
  const TQS_Vertex d(99, 0.1, 0, -0.25);  // the location keeps the result vertex's id, not this
  t.SetDisplacement(0, &d);
  t.Evaluate(&rig.dma, part->GetRTTB());

  EXPECT_EQ(t.GetG(0).GetID(), 1);
  ExpectCoords(t.GetG(0), 2.2, -1, -0.5);
  // A result vertex missing from the mode's file stays where it was.
  EXPECT_EQ(t.GetG(4).GetID(), 33);
  EXPECT_EQ(t.GetG(4).GetX(), 0.0);
  EXPECT_EQ(t.GetG(4).GetY(), 2.0);
  EXPECT_EQ(t.GetG(4).GetZ(), 1.0);
}

TEST(TransitionElement, ScaleFactorZeroCountsAsOne) {
  TempDir dir;
  DmaRig rig(dir);
  auto part = PreparedLevelPart();
  TQS_Transition t(*part, 4);  // the table holds scale factor 0 for mode 4
  const TQS_Vertex d(1, 0.5, 0, 0);
  t.SetDisplacement(0, &d);
  t.Evaluate(&rig.dma, part->GetRTTB());
  EXPECT_DOUBLE_EQ(t.GetG(0).GetX(), 2.5);
  EXPECT_EQ(t.GetCBA(), 0.0);
}

TEST(TransitionElement, AngleIsTheTiltOfTheBodyAgainstTheBoard) {
  TempDir dir;
  DmaRig rig(dir);
  auto part = MakeLevelPart();
  TiltBody(*part, 2, 3.0);
  part->SetupPlanes();
  part->SetupRotation();
  part->EvaluateTransitions(&rig.dma);
  ASSERT_EQ(part->Transitions().size(), 1u);
  const TQS_Transition* t = part->Transitions()[0].get();
  EXPECT_NEAR(t->GetCBA(), 3.0, 1e-9);
  EXPECT_NEAR(t->GetRadian(), 3.0 * std::numbers::pi / 180, 1e-12);
}

// CBAL 1, MOW 0.5 and MOL 4 unless a case says otherwise; the mode counts only when its angle
// is strictly greater than CBAL, and weighs 1 + MOW up to and including mode MOL.
TEST(TransitionElement, ThreatWeightOfAMode) {
  struct Case {
    int sfid;
    double degrees;
    double mol;
    double thw;
    int failed;
    const char* line;
  };
  const Case cases[] = {
      {3, 1.2, 4.0, 1.5, 2, "SFID:   3  CBA:        1.2  THW: 1.5\n"},
      {4, 1.2, 4.0, 1.5, 2, "SFID:   4  CBA:        1.2  THW: 1.5\n"},
      {5, 1.2, 4.0, 1.0, 1, "SFID:   5  CBA:        1.2  THW: 1\n"},
      {4, 1.2, 4.5, 1.5, 2, "SFID:   4  CBA:        1.2  THW: 1.5\n"},
      {5, 1.2, 4.5, 1.0, 1, "SFID:   5  CBA:        1.2  THW: 1\n"},
      {12, 0.4, 4.0, 0.0, 0, "SFID:  12  CBA:        0.4  THW: 0\n"},
      {2, 25.75, 4.0, 1.5, 2, "SFID:   2  CBA:      25.75  THW: 1.5\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    DmaRig rig(dir);
    auto part = MakeLevelPart();
    TiltBody(*part, c.sfid, c.degrees);
    part->SetupPlanes();
    part->SetupRotation();
    part->EvaluateTransitions(&rig.dma);
    TQS_Transition* t = part->Transitions().at(0).get();
    std::ostringstream log;
    EXPECT_EQ(t->CalcTHW(1.0, c.mol, 0.5, log), c.thw) << c.sfid << " " << c.degrees;
    EXPECT_EQ(t->GetFailed(), c.failed);
    EXPECT_EQ(log.str(), c.line);
  }
}

TEST(TransitionElement, AngleEqualToTheLimitDoesNotCount) {
  TempDir dir;
  DmaRig rig(dir);
  auto part = MakeLevelPart();
  TiltBody(*part, 1, 1.0);
  part->SetupPlanes();
  part->SetupRotation();
  part->EvaluateTransitions(&rig.dma);
  TQS_Transition* t = part->Transitions().at(0).get();
  std::ostringstream log;
  EXPECT_EQ(t->CalcTHW(t->GetCBA(), 4.0, 0.5, log), 0.0);
  EXPECT_EQ(t->GetFailed(), 0);
}

TEST(TransitionElement, FailingModesBecomeRecordsInModeOrder) {
  TempDir dir;
  DmaRig rig(dir);
  auto part = MakeLevelPart();
  TiltBody(*part, 1, 0.5);
  TiltBody(*part, 2, 3.0);
  TiltBody(*part, 5, 3.0);
  part->SetupPlanes();
  part->SetupRotation();
  part->EvaluateTransitions(&rig.dma);
  std::ostringstream log;
  for (const auto& t : part->Transitions()) t->CalcTHW(1.0, 4.0, 0.5, log);
  TQS_FailedPart fp("R1", ETQS_LS_Failure);
  part->AddFailureDetails(&fp);
  const std::vector<std::pair<int, int>> expected = {{2, 2}, {5, 1}};
  EXPECT_EQ(Details(fp), expected);
}

// A mode in which nothing moves: the displaced planes are the undeformed ones, the rotation of
// a level part is the identity and the angle is 0.
TEST(TransitionElement, DumpOfAnElement) {
  TempDir dir;
  DmaRig rig(dir);
  auto part = MakeLevelPart();
  for (int i = 0; i < 6; ++i) {
    const TQS_Vertex& v = part->GetVert(i);
    const TQS_Vertex still(v.GetID(), 0, 0, 0);
    part->AddDisplacement(1, &still);
  }
  part->SetupPlanes();
  part->SetupRotation();
  part->EvaluateTransitions(&rig.dma);
  std::ostringstream out;
  out << part->Transitions().at(0).get();
  EXPECT_EQ(out.str(), R"(   mSFID: 1
--   transitions vertex: --
   mT[0]: (0, 0, 0)
   mT[1]: (0, 0, 0)
   mT[2]: (0, 0, 0)
   mT[3]: (0, 0, 0)
   mT[4]: (0, 0, 0)
   mT[5]: (0, 0, 0)

--   vertex final location: --
   mG[0]: [1, (2, -1, 0)]
   mG[1]: [2, (-1, -3, 0)]
   mG[2]: [3, (-2, 3, 0)]

   mG[3]: [31, (-1, -1, 1)]
   mG[4]: [33, (0, 2, 1)]
   mG[5]: [32, (2, 0, 1)]

--   plane vector:  mCBVt --
   Side: 1   mOrientation: (0, 0, 20)   mUnitVector : (0, 0, 1)
   mN[0]: [1, (2, -1, 0)]
   mN[1]: [2, (-1, -3, 0)]
   mN[2]: [3, (-2, 3, 0)]
--   plane vector:  mCTVt1 --
   Side: 1   mOrientation: (0, 0, 8)   mUnitVector : (0, 0, 1)
   mN[0]: [31, (-1, -1, 1)]
   mN[1]: [33, (0, 2, 1)]
   mN[2]: [32, (2, 0, 1)]
--   plane vector:  mCTVt2 --
   Side: 1   mOrientation: (0, 0, 8)   mUnitVector : (0, 0, 1)
   mN[0]: [0, (2, -1, 0)]
   mN[1]: [0, (3, 2, 0)]
   mN[2]: [0, (5, 0, 0)]
--   plane vector:  mCTVt3 --
(0, 0, 1)
--   Failure status:   --
mCos   : 1
mRadian: 0
mCBA   : 0
mTHW   : 0
mFailed: 0
--------------------------------------------------------
)");
}
