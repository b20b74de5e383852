// The transition analysis object: where mesh nodes go, the log names and parameter block, and
// whole runs over hand-built parts.
#include "analysis/transition/dma.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/transition/transition.h"
#include "analysis/transition/transition_fixtures.h"
#include "input/pre_read.h"
#include "support/comma_punctuation.h"
#include "support/test_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/host.h"

using tqs_test::BoardIds;
using tqs_test::BodyIds;
using tqs_test::DmaRig;
using tqs_test::FailedList;
using tqs_test::kCentredTop;
using tqs_test::ReadFile;
using tqs_test::TempDir;

using Ids = std::vector<int>;

namespace {

constexpr const char* kCentredBottom =
    "B1 FP-B VP-B 0 Bottom 1 (-10,-10,-1.6) (10,-10,-1.6) (10,10,-1.6) (-10,10,-1.6)";

std::vector<TQS_Diagnostic>& Findings() {
  static std::vector<TQS_Diagnostic> findings;
  return findings;
}

void CollectFindings() {
  Findings().clear();
  TQS_SetDiagnosticHandler([](const TQS_Diagnostic& d) { Findings().push_back(d); });
}

// A displacement file of the level parts made with AddLevelPart(refdes, ids): the body of each
// listed part tilts by 3 degrees (dz = -tan 3 (x + 1)); node 999 sets the scale factor to 1.
std::string TiltFile(const std::vector<int>& tiltedIds) {
  std::string text = "Displacements mode shape 1 7 3 1 mm\n";
  for (int ids : tiltedIds) {
    text += std::to_string(ids + 31) + " 0 0 0\n";
    text += std::to_string(ids + 33) + " 0 0 -0.0524077792830412\n";
    text += std::to_string(ids + 32) + " 0 0 -0.157223337849124\n";
  }
  return text + "999 1 0 0\n";
}

}  // namespace

// Board 1.6 thick: top face z = 0, bottom face z = -1.6. The bottom part comes first in the
// collection, the top part second, both under the node's x and y.
TEST(DMANodes, NodeGoesToThePartOfItsFaceOrToTheFirstPartAbove) {
  struct Case {
    double z;
    Ids bottomBoard;
    Ids bottomBody;
    Ids topBoard;
  };
  const Case cases[] = {
      {-0.8, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},      // inside the board
      {-0.00005, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},  // inside too: the core test has no tolerance
      {0, {0, 0, 0}, {0, 0, 0}, {7, 0, 0}},
      {0.00005, {0, 0, 0}, {0, 0, 0}, {7, 0, 0}},  // on the top face within epsilon
      {-1.6, {7, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {-2.0, {0, 0, 0}, {7, 0, 0}, {0, 0, 0}},
      // Above the board: offered only to the first part whose COB holds it, the bottom part,
      // which refuses it; the top part never sees it.
      {0.5, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    DmaRig rig(dir);
    tqs::PartTransition* bottom = rig.Add(kCentredBottom);
    tqs::PartTransition* top = rig.Add(kCentredTop);
    rig.Node(7, 2, 1, c.z);
    EXPECT_EQ(BoardIds(*bottom), c.bottomBoard) << c.z;
    EXPECT_EQ(BodyIds(*bottom), c.bottomBody) << c.z;
    EXPECT_EQ(BoardIds(*top), c.topBoard) << c.z;
    EXPECT_EQ(BodyIds(*top), (Ids{0, 0, 0})) << c.z;
  }
}

TEST(DMANodes, TakenBoardNodeIsNotOfferedToLaterParts) {
  TempDir dir;
  DmaRig rig(dir);
  tqs::PartTransition* first = rig.Add(kCentredTop);
  tqs::PartTransition* second = rig.Add(kCentredTop);
  // Refused by the first part (x 0 while its slots are empty) and, for the same reason, by the
  // second: the node is dropped.
  rig.Node(8, 0, 2, 0);
  EXPECT_EQ(BoardIds(*first), (Ids{0, 0, 0}));
  EXPECT_EQ(BoardIds(*second), (Ids{0, 0, 0}));
  rig.Node(7, 2, 1, 0);
  EXPECT_EQ(BoardIds(*first), (Ids{7, 0, 0}));
  EXPECT_EQ(BoardIds(*second), (Ids{0, 0, 0}));
}

TEST(DMANodes, DisplacedNodeIsOfferedToEveryPartAgain) {
  TempDir dir;
  DmaRig rig(dir);
  tqs::PartTransition* nearPart = rig.Add(kCentredTop);
  tqs::PartTransition* farPart =
      rig.Add("F1 F V 0 Top 1 (100,10,0) (110,10,0) (110,20,0) (100,20,0)");
  rig.Node(11, 30, 5, 0);  // outside both boxes of both parts; the first empty part takes it
  rig.Node(12, 2, 1, 0);
  rig.Node(13, -1, 3, 0);
  ASSERT_EQ(BoardIds(*nearPart), (Ids{12, 13, 11}));
  ASSERT_EQ(BoardIds(*farPart), (Ids{0, 0, 0}));
  rig.Node(15, -3, -20, 0);  // displaces 11, which the first part now refuses
  EXPECT_EQ(BoardIds(*nearPart), (Ids{12, 13, 15}));
  EXPECT_EQ(BoardIds(*farPart), (Ids{11, 0, 0}));
}

// Nodes that lie together at the middle of a part without extent all rank equal (status 9,
// distance 0) and would displace one another for ever.
TEST(DMANodes, NodesThatDisplaceOneAnotherForEverAreLeftOut) {
  TempDir dir;
  DmaRig rig(dir);
  CollectFindings();
  tqs::PartTransition* flat = rig.Add("Z1 F V 0 Top 1");  // no corners: a COB of no extent
  for (int id = 1; id <= 3; ++id) rig.Node(id, 0, 0, 0);
  // The offer of the third node ends, and the slots keep nodes of that place only.
  for (int id : BoardIds(*flat)) EXPECT_TRUE(id >= 0 && id <= 3) << id;
  EXPECT_NE(flat->GetVert(0).GetID(), 0);
  ASSERT_EQ(Findings().size(), 1u);
  EXPECT_EQ(Findings()[0].file, tqs::JoinPath(dir.str(), "model.qmod"));
  EXPECT_NE(Findings()[0].message.find("is left out"), std::string::npos);
  TQS_SetDiagnosticHandler(nullptr);
}

// The offers of each side run on a thread of their own with reader threads, and a node going
// round for ever is reported there; the findings still reach the host in the order one walk
// reports them, among those the traversal's own thread reports between the nodes.
TEST(DMANodes, FindingsOfBothSidesComeInTheOrderOfTheNodes) {
  for (const unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(threads);
    TempDir dir;
    DmaRig rig(dir, 1.6, ETQS_TiltPlane_ThreeNodes, threads);
    CollectFindings();
    rig.Add("Z1 F V 0 Top 1");     // no corners: a COB of no extent at the origin
    rig.Add("Z2 F V 0 Bottom 1");  // and one on the bottom side
    tqs::ReportWarning("before", 1, "first");
    for (int id = 1; id <= 3; ++id) rig.Node(id, 0, 0, 0);
    tqs::ReportWarning("between", 2, "top cycled");
    for (int id = 11; id <= 13; ++id) rig.Node(id, 0, 0, -1.6);
    for (int id = 4; id <= 6; ++id) rig.Node(id, 0, 0, 0);
    rig.dma.EndTraversal();
    tqs::ReportWarning("after", 3, "last");
    TQS_SetDiagnosticHandler(nullptr);
    std::vector<std::string> lines;
    for (const TQS_Diagnostic& d : Findings()) {
      const std::string file = std::filesystem::path(d.file).filename().string();
      // The node named is the one in hand when the state came round again.
      lines.push_back(file + ":" + std::to_string(d.line) + ": " + d.message);
    }
    // From the third node at the place on, each offer ends leaving out the node held longest.
    const auto cycle = [](int id) {
      return "model.qmod:0: mesh node " + std::to_string(id) +
             " keeps displacing nodes at the same place under a part without extent; it is left "
             "out";
    };
    EXPECT_EQ(lines,
              (std::vector<std::string>{"before:1: first", cycle(1), "between:2: top cycled",
                                        cycle(11), cycle(2), cycle(3), cycle(4), "after:3: last"}));
  }
}

TEST(DMALogNames, TransitionLogNameStaysInTheAnalysisDirectory) {
  struct Case {
    const char* refdes;
    const char* name;
  };
  const Case cases[] = {
      {"U5", "ZN_Trans_U5.log"},       {"R-12.a", "ZN_Trans_R-12.a.log"},
      {"../U5", "ZN_Trans____U5.log"}, {"a/b\\c", "ZN_Trans_a_b_c.log"},
      {"C:4", "ZN_Trans_C_4.log"},     {"U\x01", "ZN_Trans_U_.log"},
  };
  TempDir dir;
  DmaRig rig(dir);
  for (const Case& c : cases) {
    auto part = tqs_test::ReadPart(std::string(c.refdes) + " F V 0 Top 1");
    EXPECT_EQ(rig.dma.TransLogPath(part.get()), tqs::JoinPath(dir.str(), c.name)) << c.refdes;
  }
  EXPECT_EQ(rig.dma.PartDataLogPath(), tqs::JoinPath(dir.str(), "ZN_DMA_PartData.log"));
}

TEST(DMAParameters, BlockOfTheSummaryLog) {
  TempDir dir;
  DmaRig rig(dir);
  rig.config.set_CBAL(2.25);
  std::ostringstream out;
  rig.dma.PrintParameters(out);
  EXPECT_EQ(out.str(), R"(DMA parameters:

   Compponent to Board Angle Limit: 
     CBAL = 2.25

   Mode Order Weight - MOW:
     MOW = 0.5

   Mode Order Limit - MOL:
     MOL = 4

)");
}

TEST(DMARun, GradesEveryPartAndReplacesTheFailedList) {
  TempDir dir;
  DmaRig rig(dir);
  rig.AddLevelPart("U1", 0);
  rig.AddLevelPart("U2", 100);
  rig.freq.set_NumSF(3);
  dir.write(".d01", TiltFile({0}));
  dir.write(".d02", TiltFile({0, 100}));
  // Mode 3 has no file: it is skipped.
  tqs_test::WriteFile(dir.file("ZN_DMA_PartData.log"), "an earlier run\n");
  FailedList failed;
  failed.list.insert(new TQS_FailedPart("OLD", ETQS_Failure));

  EXPECT_EQ(rig.dma.Judge(failed.list), ETQS_No_Error);

  // U1 fails in modes 1 and 2 (1.5 + 1.5 = 3 > THS[1] = 2), U2 only in mode 2 (1.5).
  ASSERT_EQ(failed.list.entries(), 1u);
  auto* fp = static_cast<TQS_FailedPart*>(*failed.list.begin());
  char refdes[50];
  fp->GetRefdes(refdes);
  EXPECT_STREQ(refdes, "U1");
  EXPECT_EQ(fp->GetSevirity(), ETQS_LS_Failure);
  ZNS_List details;
  fp->GetDetails(details);
  EXPECT_EQ(details.entries(), 2u);

  const std::string partData = ReadFile(dir.file("ZN_DMA_PartData.log"));
  EXPECT_EQ(tqs_test::CountOf(partData, std::string(48, '=') + "\n"), 2);
  EXPECT_EQ(partData.find("an earlier run"), std::string::npos);
  const std::string u2 = ReadFile(dir.file("ZN_Trans_U2.log"));
  EXPECT_EQ(u2.substr(0, u2.find("==== ====")), R"(----------- U2 -----------
SFID:   2  CBA:          3  THW: 1.5
Component failure status: mFP: 0  ETQS_No_Failure
mATHW: 1.5


)");
  EXPECT_EQ(rig.freq.get_ScaleFactor(1), 1.0);
}

// A second run over the same parts registers their vertices once more and sums afresh.
TEST(DMARun, SecondRunGradesTheSamePartsAfresh) {
  TempDir dir;
  DmaRig rig(dir);
  rig.freq.set_NumSF(1);
  dir.write(".d01", TiltFile({0}));
  rig.AddLevelPart("U1", 0);
  FailedList failed;
  EXPECT_EQ(rig.dma.Judge(failed.list), ETQS_No_Error);
  EXPECT_EQ(failed.list.entries(), 0u);  // one mode: 1.5 is no failure

  EXPECT_EQ(rig.dma.Judge(failed.list), ETQS_No_Error);
  EXPECT_EQ(failed.list.entries(), 0u);
  const std::string u1 = ReadFile(dir.file("ZN_Trans_U1.log"));
  EXPECT_EQ(u1.substr(0, u1.find("==== ====")), R"(----------- U1 -----------
SFID:   1  CBA:          3  THW: 1.5
Component failure status: mFP: 0  ETQS_No_Failure
mATHW: 1.5


)");
}

// The logs' text is made on the reader threads when there are several, and must still read as
// the files do: the same for any number of threads, in the classic form whatever the host's
// global locale.
TEST(DMARun, LogsAreTheSameForAnyThreadsAndInAnyGlobalLocale) {
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new tqs_test::CommaPunctuation));
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    TempDir dir;
    DmaRig rig(dir);
    TQS_ProcessSettings settings = TQS_GetProcessSettings();
    settings.threads = threads;
    TQS_SetProcessSettings(settings);
    rig.freq.set_NumSF(1);
    dir.write(".d01", TiltFile({0, 100, 200, 300, 400}));
    int ids = 0;
    for (const char* refdes : {"U1", "U2", "U3", "U4", "U5"}) {
      rig.AddLevelPart(refdes, ids);
      ids += 100;
    }
    FailedList failed;
    EXPECT_EQ(rig.dma.Judge(failed.list), ETQS_No_Error);
    const std::string u4 = ReadFile(dir.file("ZN_Trans_U4.log"));
    EXPECT_EQ(u4.substr(0, u4.find("==== ====")), R"(----------- U4 -----------
SFID:   1  CBA:          3  THW: 1.5
Component failure status: mFP: 0  ETQS_No_Failure
mATHW: 1.5


)");
    const std::string partData = ReadFile(dir.file("ZN_DMA_PartData.log"));
    EXPECT_EQ(tqs_test::CountOf(partData, "mATHW: 1.5\n"), 5);
    // The parts in their order.
    EXPECT_LT(partData.find("Refdes: U1"), partData.find("Refdes: U5"));
  }
  std::locale::global(previous);
}

TEST(DMARun, AllDisplacementsZeroFailNoPart) {
  TempDir dir;
  DmaRig rig(dir);
  // Tilted bodies on both sides, so that the rotation into the board frame is no identity.
  tqs::PartTransition* top = rig.Add(kCentredTop);
  tqs_test::OfferBoard(*top, 1, 2, 1);
  tqs_test::OfferBoard(*top, 2, -1, 3);
  tqs_test::OfferBoard(*top, 3, -2, -3);
  tqs_test::OfferBody(*top, 31, 1, 1, 0.5);
  tqs_test::OfferBody(*top, 32, 2, -1, 1.0);
  tqs_test::OfferBody(*top, 33, -1, 2, 0.8);
  tqs::PartTransition* bottom = rig.Add(kCentredBottom);
  tqs_test::OfferBoard(*bottom, 4, 2, 1, -1.6);
  tqs_test::OfferBoard(*bottom, 5, -1, 3, -1.6);
  tqs_test::OfferBoard(*bottom, 6, -2, -3, -1.6);
  tqs_test::OfferBody(*bottom, 41, 1, 1, -2.0);
  tqs_test::OfferBody(*bottom, 42, 2, -1, -2.5);
  tqs_test::OfferBody(*bottom, 43, -1, 2, -2.2);
  rig.freq.set_NumSF(2);
  const std::string still =
      "1 0 0 0\n2 0 0 0\n3 0 0 0\n4 0 0 0\n5 0 0 0\n6 0 0 0\n"
      "31 0 0 0\n32 0 0 0\n33 0 0 0\n41 0 0 0\n42 0 0 0\n43 0 0 0\n";
  dir.write(".d01", still);
  dir.write(".d02", still);
  rig.config.set_CBAL(0.001);
  FailedList failed;
  EXPECT_EQ(rig.dma.Judge(failed.list), ETQS_No_Error);
  EXPECT_EQ(failed.list.entries(), 0u);
  for (const tqs::PartTransition* part : {top, bottom}) {
    for (const auto& t : part->Transitions()) {
      EXPECT_FALSE(t->GetCBA() > 0.001) << part->Part().GetRefdes() << " mode " << t->GetSFID();
    }
    EXPECT_EQ(part->Transitions().size(), 2u);
    EXPECT_EQ(part->GetATHW(), 0.0);
  }
}

TEST(DMARun, LogThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  TempDir dir;
  DmaRig rig(dir);
  CollectFindings();
  rig.AddLevelPart("U1", 0);
  rig.AddLevelPart("U2", 100);
  // A directory in the log's place is never replaced.
  std::filesystem::create_directory(dir.file("ZN_Trans_U1.log"));
  FailedList failed;
  EXPECT_EQ(rig.dma.Judge(failed.list), ETQS_No_Error);
  ASSERT_EQ(Findings().size(), 1u);
  EXPECT_EQ(Findings()[0].file, tqs::JoinPath(dir.str(), "ZN_Trans_U1.log"));
  EXPECT_EQ(Findings()[0].message, "not written: it is a directory; nothing there is replaced");
  EXPECT_TRUE(tqs_test::FileExists(dir.file("ZN_Trans_U2.log")));
  EXPECT_EQ(tqs_test::CountOf(ReadFile(dir.file("ZN_DMA_PartData.log")), "mFP: 0\n"), 2);
  TQS_SetDiagnosticHandler(nullptr);
}

// The whole transition path: the traversal picks U1's six result vertices, and the run's
// displacement reading hands each of their lines, and only theirs, to U1.
TEST(DMARun, DisplacementsReachTheResultVerticesOfTheirPart) {
  TempDir dir;
  DmaRig rig(dir);
  std::vector<TQS_Diagnostic> findings;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { findings.push_back(d); });
  // The part sits round the origin, where the empty slots of the selection lie, so that the
  // three board nodes are all taken.
  dir.write("bbox.txt", "U1 F V 1 Top 2 (-5,-5,0) (5,-5,0) (5,5,0) (-5,5,0)\n");
  dir.write("bbox_simplified.txt", "");
  dir.write("results.qslv", "");
  dir.write("model.qmod",
            "6\nID X Y Z\n101 -3 -3 0\n102 3 -3 0\n103 0 3 0\n"
            "111 -2 -2 0.8\n112 2 -1 1.4\n113 0 2 2\n");
  dir.write(".d01",
            "Displacements mode shape 1 6 3 1 mm\n101 0 0 0.5\n102 0 0 0.5\n103 0 0 0.5\n"
            "999 0 0 -4\n111 0 0 0.25\n112 0 0 0.5\n113 0 0 1\n");
  // Mode 2's file lacks two of the result vertices.
  dir.write(".d02", "101 0 0 1\n103 0 0 1\n111 0 0 1\n112 0 0 1\n");
  const std::map<int, double> dz = {{101, 0.5},  {102, 0.5}, {103, 0.5},
                                    {111, 0.25}, {112, 0.5}, {113, 1}};
  TQS_PreRead preRead(&rig.freq, &rig.config);
  int numEquations = 0;
  ASSERT_EQ(preRead.Verify(numEquations), ETQS_No_Error);
  ASSERT_EQ(preRead.ReadBBoxData(rig.parts), ETQS_No_Error);
  ASSERT_EQ(preRead.ForEachNode([&](TQS_Vertex& node) { rig.dma.TakeNode(node); }), ETQS_No_Error);
  rig.freq.set_NumSF(2);
  rig.dma.EndTraversal();
  FailedList failed;
  ASSERT_EQ(rig.dma.Judge(failed.list), ETQS_No_Error);
  TQS_SetDiagnosticHandler(nullptr);

  const tqs::PartTransition* u1 = rig.dma.Parts().at(0).get();
  const TQS_Transition* mode1 = u1->FindTransition(1);
  ASSERT_NE(mode1, nullptr);
  ASSERT_NE(u1->FindTransition(2), nullptr);
  std::set<int> slots;
  for (int i = 0; i < 6; ++i) {
    const int id = u1->GetVert(i).GetID();
    SCOPED_TRACE(id);
    slots.insert(id);
    EXPECT_EQ(mode1->GetT(i).GetID(), id);
    ASSERT_TRUE(dz.count(id));
    EXPECT_EQ(mode1->GetT(i).GetZ(), dz.at(id));
  }
  EXPECT_EQ(slots.size(), 6u);
  EXPECT_EQ(rig.freq.get_ScaleFactor(1), 4);
  EXPECT_TRUE(tqs_test::DiagnosticLines(findings, dir.file(".d01")).empty());
  EXPECT_EQ(tqs_test::DiagnosticLines(findings, dir.file(".d02")),
            std::vector<std::string>{
                "0: 2 of the 6 nodes that are result vertices of parts have no line in this file "
                "(102, 113); those vertices stay where they are in mode 2, so their parts' tilts "
                "in the mode are taken as if they did not move"});
}

namespace {

// What a run over a random board leaves: every log's text by file name, and the findings in the
// order they came, each with the name of its file in place of its path.
struct RunOutputs {
  std::map<std::string, std::string> logs;
  std::vector<std::string> findings;
};

// A mode file of displacements of `ids`, in that order, each a number of the mode and the node.
std::string ModeFile(int mode, const std::vector<int>& ids) {
  std::string text = "Displacements mode shape 1 7 3 1 mm\n";
  for (const int id : ids) {
    const double d = 0.001 * ((id * 37 + mode * 11) % 101) - 0.05;
    text += std::to_string(id) + " " + std::to_string(d) + " " + std::to_string(-d / 3) + " " +
            std::to_string(d * mode) + "\n";
  }
  return text;
}

// A random board of overlapping parts (shared edges, parts without extent) and nodes on box
// edges, middles and faces, with three modes read with `threads`: mode 1 lists every node in
// id order, mode 2 backwards, mode 3 leaves some out, names a node the model lacks, repeats
// some and has a line that does not read. With `repeatIds` some mesh ids come twice.
RunOutputs RunRandomBoard(unsigned seed, ETQS_TiltPlane tilt, bool repeatIds, unsigned threads) {
  TempDir dir;
  DmaRig rig(dir, tqs_test::kRandomBoard, tilt, threads);
  std::mt19937 random(seed);
  for (int k = 1; k <= 12; ++k) rig.Add(tqs_test::RandomPart(random, k));
  std::vector<TQS_Vertex> nodes;
  std::vector<int> ids;
  for (int id = 1; id <= 600; ++id) {
    const int meshId = repeatIds && id % 40 == 0 ? id - 25 : id;
    nodes.push_back(tqs_test::RandomNode(random, meshId));
    if (meshId == id) ids.push_back(id);
  }
  rig.freq.set_NumSF(3);
  dir.write(".d01", ModeFile(1, ids));
  dir.write(".d02", ModeFile(2, std::vector<int>(ids.rbegin(), ids.rend())));
  std::vector<int> third{9999};
  for (const int id : ids) {
    if (id % 7 != 0) third.push_back(id);
    if (id % 13 == 0) third.push_back(id);
  }
  dir.write(".d03", ModeFile(3, third) + "12 x 0 0\n");

  tqs::DiagnosticCapture capture;
  for (TQS_Vertex& node : nodes) rig.dma.TakeNode(node);
  rig.dma.EndTraversal();
  FailedList failed;
  EXPECT_EQ(rig.dma.Judge(failed.list), ETQS_No_Error);
  RunOutputs out;
  for (const TQS_Diagnostic& d : capture.Take()) {
    out.findings.push_back(std::filesystem::path(d.file).filename().string() + ":" +
                           std::to_string(d.line) + ": " + d.message);
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("ZN_")) out.logs[name] = ReadFile(entry.path());
  }
  return out;
}

}  // namespace

// With reader threads the displacement files are read while the traversal still chooses the
// nodes, keeping the lines of those it may still choose; one thread reads them after it, with
// the lines of the nodes chosen. Every log and every finding must be the same either way.
TEST(DMARun, ModesReadDuringTheTraversalGiveTheLogsAndFindingsOfOneThread) {
  for (const ETQS_TiltPlane tilt : {ETQS_TiltPlane_ThreeNodes, ETQS_TiltPlane_Fit}) {
    for (const bool repeatIds : {false, true}) {
      for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message()
                     << "tilt " << tilt << " repeated ids " << repeatIds << " seed " << seed);
        const RunOutputs one = RunRandomBoard(seed, tilt, repeatIds, 1);
        ASSERT_FALSE(one.logs.empty());
        ASSERT_FALSE(one.findings.empty());
        for (const unsigned threads : {2u, 8u}) {
          SCOPED_TRACE(threads);
          const RunOutputs many = RunRandomBoard(seed, tilt, repeatIds, threads);
          EXPECT_EQ(many.findings, one.findings);
          ASSERT_EQ(many.logs.size(), one.logs.size());
          for (const auto& [name, text] : one.logs) EXPECT_EQ(many.logs.at(name), text) << name;
        }
      }
    }
  }
}
