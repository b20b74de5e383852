// The transition analysis's logs: a part's block of the part data log and its transition log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analysis/transition/transition_fixtures.h"
#include "geometry/component.h"

using tqs_test::DmaRig;
using tqs_test::MakeLevelPart;
using tqs_test::TempDir;

namespace {

// Run stages 2 to 5 on one part, the transition log going to `log`.
void GradePart(tqs::PartTransition& part, DmaRig& rig, std::ostream& log) {
  // The planes and the rotation come before EvaluateTransitions, because an element is evaluated
  // against the part's undeformed state.
  part.SetupPlanes();
  part.SetupRotation();
  part.EvaluateTransitions(&rig.dma);
  part.ResetATHW();
  // The limits are CBAL 1, MOL 4 and MOW 0.5, in the order CalcTHW takes them.
  part.SumThreat(1.0, 4.0, 0.5, log);
  part.SetTransitionFailure(rig.config.get_THS(), log);
}

}  // namespace

TEST(DMAPartDataLog, BlockOfAPart) {
  TempDir dir;
  DmaRig rig(dir);
  auto part = MakeLevelPart();
  // At 3 degrees both modes exceed CBAL 1, and both lie within MOL 4, so each weighs 1 + 0.5 =
  // 1.5. The block therefore ends in mATHW: 3 and mFP: 1.
  tqs_test::TiltBody(*part, 1, 3.0);
  tqs_test::TiltBody(*part, 2, 3.0);
  std::ostringstream log;
  GradePart(*part, rig, log);
  std::ostringstream out;
  part->WriteDMAPartData(out);
  // COM 110 turns the side of 20 into 22, and half of that goes on at each edge: -10 - 11 = -21.
  // Dist of a board slot is |x| + |y| from the middle, so (2, -1) gives 3. The board's
  // mOrientation is the unscaled cross product of two edges: (-3, -2) and (-4, 4) give a length of
  // 12 + 8 = 20.
  EXPECT_EQ(out.str(), R"(================================================
FPartNum: FP-R   VPartNum: VP-R     Refdes: R1
CompHeight: 1  Side: 1
==== COB/COE data:  ====
mCOB_BB:  min(-10, -10)  max(10, 10)
mCOE_BB:  min(-21, -21)  max(21, 21)
mBB_mid: (0, 0, 0)
(a,b)=(20, 20)  (A,B)=(22, 22)
mCOB points:                       mCOE points:   
   (-10, -10, 0)             (-21, -21, 0)
   (10, -10, 0)             (21, -21, 0)
   (10, 10, 0)             (21, 21, 0)
   (-10, 10, 0)             (-21, 21, 0)
==== Results vertex data:  ====
0: [1, (2, -1, 0)]  Status: 1  Dist: 3
1: [2, (-1, -3, 0)]  Status: 1  Dist: 4
2: [3, (-2, 3, 0)]  Status: 1  Dist: 5
3: [31, (-1, -1, 1)]  Status: 1  Dist: 0
4: [33, (0, 2, 1)]  Status: 1  Dist: 0
5: [32, (2, 0, 1)]  Status: 1  Dist: 0
==== Meshing Plane Vector:  CBV ====
   Side: 1   mOrientation: (0, 0, 20)   mUnitVector : (0, 0, 1)
   mN[0]: [1, (2, -1, 0)]
   mN[1]: [2, (-1, -3, 0)]
   mN[2]: [3, (-2, 3, 0)]
==== Meshing Plane Vector:  CTV ====
   Side: 1   mOrientation: (0, 0, 8)   mUnitVector : (0, 0, 1)
   mN[0]: [31, (-1, -1, 1)]
   mN[1]: [33, (0, 2, 1)]
   mN[2]: [32, (2, 0, 1)]
==== Failure status: ====
mATHW: 3
mFP: 1


)");
}

// No displacement is added, so the part has no elements: the threat sum stays 0 and the transition
// log stops after its heading.
TEST(DMATransitionLog, PartWithoutElements) {
  TempDir dir;
  DmaRig rig(dir);
  auto part = MakeLevelPart();
  std::ostringstream log;
  GradePart(*part, rig, log);
  part->WriteTransitions(log);
  EXPECT_EQ(log.str(), R"(----------- R1 -----------
Component failure status: mFP: 0  ETQS_No_Failure
mATHW: 0


==== ====  Transitions of: R1  ==== ====
)");
}

// With the default THS a threat sum of 1 is no failure.
TEST(DMATransitionLog, PartWithTwoModes) {
  TempDir dir;
  DmaRig rig(dir);
  auto part = MakeLevelPart("U5");
  // Mode 2 stays below CBAL and weighs 0. Mode 7 exceeds it but lies beyond MOL 4, so it weighs 1
  // without the extra MOW, and the sum is 1.
  tqs_test::TiltBody(*part, 2, 0.4);
  tqs_test::TiltBody(*part, 7, 2.5);
  std::ostringstream log;
  GradePart(*part, rig, log);
  part->WriteTransitions(log);
  const std::string text = log.str();
  const std::string head = R"(----------- U5 -----------
SFID:   2  CBA:        0.4  THW: 0
SFID:   7  CBA:        2.5  THW: 1
Component failure status: mFP: 0  ETQS_No_Failure
mATHW: 1


==== ====  Transitions of: U5  ==== ====
   mSFID: 2
)";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // Both dumps follow in mode order, each closed by its line of 56 dashes.
  const std::string rule = std::string(56, '-') + "\n";
  // The leading blanks and the "m" keep the search off the SFID lines at the top. The assertion
  // has to come first, since substr would throw on a position computed from npos. The rule just
  // before mode 7 closes mode 2's dump, and the one at the end of the text closes mode 7's.
  const std::size_t second = text.find("   mSFID: 7\n");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.substr(second - rule.size(), rule.size()), rule);
  EXPECT_EQ(text.substr(text.size() - rule.size()), rule);
}
