// The stress analysis object: which parts it examines, where nodes go, and a whole run.
#include "analysis/stress/sma.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/stress/stress_fixtures.h"
#include "geometry/point.h"
#include "input/mode_reader.h"
#include "platform/process_settings.h"
#include "support/test_files.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/host.h"
#include "tqsolver/solver_config.h"

using tqs_test::MakePart;
using tqs_test::ReadFile;
using tqs_test::TempDir;

namespace {

// The parts of a test, owned here as the solver's collection owns them in a run.
struct Board {
  std::vector<std::unique_ptr<TQS_Component>> parts;
  ZNS_Ordered components;

  TQS_Component* Add(std::string_view line) {
    parts.push_back(MakePart(line));
    components.insert(parts.back().get());
    return parts.back().get();
  }
};

// A temporary directory that is the process's analysis directory, where the process log and the
// part data log go.
struct AnalysisDir : TempDir {
  AnalysisDir() {
    TQS_ProcessSettings settings;
    settings.analysisDir = str();
    TQS_SetProcessSettings(settings);
  }
};

// Analysis parameters of a 1.6 thick board with every default: CHL 1, CIB 0.5, COM 110.
struct StressSetup {
  AnalysisDir dir;
  TQSSolverConfig settings;
  TQS_Config config{1.6, &settings};
  TQS_Frequency table;
  TQS_ModeReader reader{&table, &config};
  ZNConfig paths{nullptr};

  // What a run hands the analysis it makes, over `board`'s parts.
  tqs::AnalysisContext Context(ZNS_Ordered& components) {
    return {components, table, config, reader, paths};
  }
};

// The part a node is assigned to, or null.
const TQS_Component* Owner(const TQS_SMA& sma, int nodeId) {
  const tqs::PartStress* part = sma.FindPart(nodeId);
  return part == nullptr ? nullptr : &part->Part();
}

TQS_Vertex Node(int id, double x, double y, double z) { return TQS_Vertex(id, x, y, z); }

}  // namespace

TEST(SMA, ExaminesOnlyPartsAtLeastTheHeightLimitTall) {
  StressSetup s;
  Board board;
  board.Add("LOW FP VP 1 Top 0.5 (0,0,0) (10,0,0) (10,10,0) (0,10,0)");
  TQS_Component* exact = board.Add("EXACT FP VP 1 Top 1 (20,0,0) (30,0,0) (30,10,0) (20,10,0)");
  board.Add("JUST FP VP 1 Top 0.999 (40,0,0) (50,0,0) (50,10,0) (40,10,0)");
  TQS_Component* tall = board.Add("TALL FP VP 1 Bottom 3 (60,0,0) (70,0,0) (70,10,0) (60,10,0)");
  TQS_SMA sma(s.Context(board.components));
  sma.Prepare(board.components);

  EXPECT_EQ(sma.NumberOfExaminedParts(), 2u);
  // A node under the low part is nobody's, since the part takes no part in the analysis.
  TQS_Vertex underLow = Node(1, 5, 5, 1);
  TQS_Vertex underExact = Node(2, 25, 5, 1);
  TQS_Vertex underTall = Node(3, 65, 5, -3);
  sma.TakeNode(underLow);
  sma.TakeNode(underExact);
  sma.TakeNode(underTall);
  EXPECT_EQ(Owner(sma, 1), nullptr);
  EXPECT_EQ(Owner(sma, 2), exact);
  EXPECT_EQ(Owner(sma, 3), tall);
}

TEST(SMA, AssignsEachNodeOffTheBoardToTheFirstPartOfItsSideAbove) {
  StressSetup s;
  Board board;
  // BOT comes first and shares its outline with TOP1; TOP2's grown box overlaps TOP1's.
  TQS_Component* bot =
      board.Add("BOT FP VP 1 Bottom 2 (0,0,-1.6) (10,0,-1.6) (10,10,-1.6) (0,10,-1.6)");
  TQS_Component* top1 = board.Add("TOP1 FP VP 1 Top 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)");
  TQS_Component* top2 = board.Add("TOP2 FP VP 1 Top 2 (14,0,0) (24,0,0) (24,10,0) (14,10,0)");
  TQS_SMA sma(s.Context(board.components));
  sma.Prepare(board.components);

  struct Case {
    TQS_Vertex node;
    TQS_Component* owner;
    const char* why;
  };
  const Case cases[] = {
      {Node(1, 5, 5, 1), top1, "above the board: the bottom part is skipped"},
      {Node(2, 5, 5, 0.3), top1, "just above the top face"},
      {Node(3, 5, 5, -1.7), bot, "below the board"},
      {Node(4, 12, 5, 1), top1, "in both grown boxes: the first part in order"},
      {Node(5, 20, 5, 1), top2, "in the second part's box only"},
      {Node(6, -4, -4, 1), top1, "in the grown box, outside the outline"},
      {Node(7, -6, 5, 1), nullptr, "outside every grown box"},
      {Node(8, 5, 5, -0.8), nullptr, "inside the board core"},
      {Node(9, 5, 5, -0.3), nullptr, "in the upper face band"},
      {Node(10, 5, 5, -1.3), nullptr, "in the lower face band"},
      {Node(11, 5, 5, 0), nullptr, "on the top face"},
      {Node(12, 5, 5, -1.6), nullptr, "on the bottom face"},
      {Node(13, 5, 5, 0.00005), nullptr, "within epsilon of the top face"},
      {Node(14, 5, 5, -1.60005), nullptr, "within epsilon of the bottom face"},
      {Node(15, 10, 5, 1), top1, "on the outline's edge, inside the grown box"},
  };
  for (const Case& c : cases) {
    TQS_Vertex node = c.node;
    sma.TakeNode(node);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Owner(sma, c.node.GetID()), c.owner);
  }
}

TEST(SMA, NodeSeenTwiceKeepsItsFirstPart) {
  StressSetup s;
  Board board;
  TQS_Component* first = board.Add("A FP VP 1 Top 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)");
  board.Add("B FP VP 1 Top 2 (40,0,0) (50,0,0) (50,10,0) (40,10,0)");
  TQS_SMA sma(s.Context(board.components));
  sma.Prepare(board.components);

  TQS_Vertex node = Node(7, 5, 5, 1);
  TQS_Vertex again = Node(7, 45, 5, 1);
  sma.TakeNode(node);
  sma.TakeNode(again);
  EXPECT_EQ(Owner(sma, 7), first);
  EXPECT_EQ(Owner(sma, 8), nullptr);
}

TEST(SMA, PrintParametersWritesTheSummaryBlock) {
  StressSetup s;
  Board board;
  board.Add("A FP VP 1 Top 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)");
  board.Add("B FP VP 1 Top 0.5 (20,0,0) (30,0,0) (30,10,0) (20,10,0)");
  board.Add("C FP VP 1 Top 1 (40,0,0) (50,0,0) (50,10,0) (40,10,0)");
  TQS_SMA sma(s.Context(board.components));
  sma.Prepare(board.components);

  std::ostringstream out;
  sma.PrintParameters(out);
  EXPECT_EQ(out.str(), R"(SMA parameters:

)"
                       "   Component Height Limit: \n"  // the label ends with a blank
                       R"(     TQS_CHL_Default = 1

   Stress Mode Threat Weight Threshold - STHT:
     TQS_STHT1 = 0.99
     TQS_STHT2 = 0.97
     TQS_STHT3 = 0.95

   Stress Mode Threat Weight Limits - STHL:
     TQS_STHL1 = 2
     TQS_STHL2 = 3
     TQS_STHL3 = 3

   Number of PEA components: 2

)");
}

// Below twice CIB no node is outside the board's face bands: the analysis says so before the
// traversal, naming the model file, rather than pass every part in silence.
TEST(SMA, WarnsBeforeTheTraversalOfABoardTooThinForItsFaceBands) {
  struct Case {
    double thickness;
    bool warns;
  };
  for (const Case c : {Case{0.8, true}, Case{1.0, false}, Case{1.6, false}}) {
    SCOPED_TRACE(c.thickness);
    StressSetup s;
    TQS_Config config{c.thickness, &s.settings};
    std::vector<TQS_Diagnostic> seen;
    TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
    ZNS_Ordered none;
    TQS_SMA sma({none, s.table, config, s.reader, s.paths});
    sma.Prepare(none);
    TQS_SetDiagnosticHandler({});
    const std::vector<std::string> expected =
        c.warns ? std::vector<std::string>{"0: the board thickness 0.8 is less than twice CIB "
                                           "(0.5), the band the stress analysis leaves out at each "
                                           "face: every node counts as inside the board, none is "
                                           "assigned to a part, and no part can fail"}
                : std::vector<std::string>{};
    EXPECT_EQ(tqs_test::DiagnosticLines(seen, s.dir.file("model.qmod")), expected);
    EXPECT_EQ(seen.size(), expected.size());
  }
}

TEST(SMA, PartDataLogLiesInTheAnalysisDirectory) {
  StressSetup s;
  ZNS_Ordered none;
  TQS_SMA sma(s.Context(none));
  EXPECT_EQ(sma.PartDataLogPath(), s.dir.file("ZN_SMA_PartData.log"));
}

TEST(SMA, RunGradesFromTheStressFilesAndReplacesTheFailedParts) {
  StressSetup s;
  const TempDir& dir = s.dir;
  s.table.set_NumSF(4);
  // Mode 3 has no file; in mode 4 the assigned nodes carry only 0 and -3.
  dir.write("result-1.qstr", "Node Stress\n1 10\n2 9.8\n3 100\n4 9.6\n5 50\n");
  dir.write("result-2.qstr", "Node Stress\n\n1 4 extra fields\n2 8\n4 7.9\n");
  dir.write("result-4.qstr", "Node Stress\n1 0\n2 -3\n3 7\n4 0\n");

  Board board;
  board.Add("U1 FP-1 VP-1 1 Top 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)");
  board.Add("U2 FP-2 VP-2 1 Top 1.5 (30,0,0) (40,0,0) (40,10,0) (30,10,0)");
  board.Add("L1 FP-3 VP-3 1 Top 0.5 (60,0,0) (70,0,0) (70,10,0) (60,10,0)");
  board.Add("B1 FP-4 VP-4 0 Bottom 1.2 (0,0,-1.6) (10,0,-1.6) (10,10,-1.6) (0,10,-1.6)");
  TQS_SMA sma(s.Context(board.components));
  sma.Prepare(board.components);
  for (TQS_Vertex node : {Node(1, 5, 5, 1), Node(2, 35, 5, 1), Node(3, 65, 5, 0.3),
                          Node(4, 5, 5, -2), Node(5, 5, 5, -0.8)}) {
    sma.TakeNode(node);
  }

  ZNS_List failed;
  failed.insert(new TQS_FailedPart("OLD", ETQS_Failure));  // an earlier verdict, destroyed
  EXPECT_EQ(sma.Judge(failed), ETQS_No_Error);

  // Mode peaks cover assigned nodes only: node 3 (under the low part) and 5 (in the board) don't.
  EXPECT_EQ(s.table.get_NOF(1), 10.0);
  EXPECT_EQ(s.table.get_NOFID(1), 1);
  EXPECT_EQ(s.table.get_NOF(2), 8.0);
  EXPECT_EQ(s.table.get_NOFID(2), 2);
  for (int mode : {3, 4}) {
    EXPECT_EQ(s.table.get_NOF(mode), 0.0);
    EXPECT_EQ(s.table.get_NOFID(mode), 0);
  }

  // U1: mode 1 at 1 (first class), mode 2 at 0.5 -> S1 2, grade 3.
  // U2: mode 1 at 0.98 (second), mode 2 at 1 (first) -> S1 2, S2 2, grade 3.
  // B1 (relaxed rule): mode 1 at 0.96 (third), mode 2 at 0.9875 (second) -> S2 2, grade 1.
  std::ostringstream verdicts;
  for (ZNS_Obj* obj : failed) verdicts << *static_cast<TQS_FailedPart*>(obj);
  EXPECT_EQ(verdicts.str(), R"(Part: U1 3
SF: 1 0 3

Part: U2 3
SF: 1 0 2
SF: 2 0 3

Part: B1 1
SF: 1 0 1
SF: 2 0 2

)");
  for (ZNS_Obj* obj : failed) delete obj;

  const std::string log = ReadFile(dir.file("ZN_SMA_PartData.log"));
  for (const char* refdes : {"U1", "U2", "B1"}) {
    EXPECT_NE(log.find(std::string("Refdes: ") + refdes + "\n"), std::string::npos) << refdes;
  }
  EXPECT_EQ(log.find("Refdes: L1"), std::string::npos);
  EXPECT_FALSE(tqs_test::FileExists(dir.file("ZN_SMA_PartData.log.partial")));
}

// Nodes 11 and 12 are assigned to U1 and node 21 to U2; node 99 lies under neither.
TEST(SMA, ARunSaysWhichAssignedNodesAModeFileLeavesOut) {
  StressSetup s;
  std::vector<TQS_Diagnostic> findings;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { findings.push_back(d); });
  Board board;
  board.Add("U1 F V 1 Top 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)");
  board.Add("U2 F V 1 Top 2 (100,0,0) (110,0,0) (110,10,0) (100,10,0)");
  TQS_SMA sma(s.Context(board.components));
  sma.Prepare(board.components);
  for (TQS_Vertex node :
       {Node(11, 5, 5, 2), Node(12, 6, 6, 2), Node(21, 105, 5, 2), Node(99, 50, 50, 2)}) {
    sma.TakeNode(node);
  }
  s.table.set_NumSF(2);
  const TempDir& dir = s.dir;
  dir.write("result-1.qstr", "header\n11 50\n12 60\n21 70\n99 80\n");
  dir.write("result-2.qstr", "header\n11 50\n99 80\n");

  ZNS_List failedParts;
  ASSERT_EQ(sma.Judge(failedParts), ETQS_No_Error);
  failedParts.clearAndDestroy();
  TQS_SetDiagnosticHandler(nullptr);
  EXPECT_TRUE(tqs_test::DiagnosticLines(findings, dir.file("result-1.qstr")).empty());
  EXPECT_EQ(tqs_test::DiagnosticLines(findings, dir.file("result-2.qstr")),
            std::vector<std::string>{
                "0: 2 of the 3 nodes assigned to examined parts have no line in this file (12, "
                "21); their parts are judged in mode 2 from their other nodes, and a part left "
                "without any has no stress in the mode"});
}

// The indexed assignment against the walk over every examined part, on random boards of
// overlapping parts with shared edges, parts without extent and nodes on the box edges.
TEST(SMA, AssignsNodesAsTheWalkOverEveryExaminedPart) {
  std::mt19937 random(11);
  auto lattice = [&] { return 0.5 * static_cast<int>(random() % 25); };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("board " + std::to_string(round));
    StressSetup s;
    Board board;
    const int parts = 1 + static_cast<int>(random() % 40);
    for (int k = 0; k < parts; ++k) {
      const double x0 = lattice();
      const double x1 = random() % 6 == 0 ? x0 : lattice();
      const double y0 = lattice();
      const double y1 = random() % 6 == 0 ? y0 : lattice();
      const bool bottom = random() % 3 == 0;
      const std::string z = bottom ? "-1.6" : "0";
      auto corner = [&](double x, double y) {
        return "(" + std::to_string(x) + "," + std::to_string(y) + "," + z + ")";
      };
      board.Add("U" + std::to_string(k) + " FP VP 1 " + (bottom ? "Bottom" : "Top") + " " +
                (random() % 4 == 0 ? "0.5" : "2") + " " + corner(x0, y0) + " " + corner(x1, y0) +
                " " + corner(x1, y1) + " " + corner(x0, y1));
    }
    TQS_SMA sma(s.Context(board.components));
    sma.Prepare(board.components);
    std::vector<TQS_Component*> examined;
    for (const auto& part : board.parts) {
      if (part->GetCompHeight() >= s.config.get_CHL()) examined.push_back(part.get());
    }
    static constexpr double kHeights[] = {1.0, 0.3, -1.9, -2.5, 0.0, -0.8, 0.00005};
    for (int id = 1; id <= 800; ++id) {
      const double x = random() % 3 == 0 ? -3 + 0.01 * (random() % 1800) : 0.25 * (random() % 60);
      const double y = random() % 3 == 0 ? -3 + 0.01 * (random() % 1800) : 0.25 * (random() % 60);
      TQS_Vertex node(id, x, y, kHeights[random() % std::size(kHeights)]);
      sma.TakeNode(node);
      // The reference: the first examined part of the node's side whose COE box holds it.
      TQS_Component* expected = nullptr;
      const double z = node.GetZ();
      if (!node.IsInBoardCore(-1.6, s.config.get_CIB()) &&
          node.GetBoardFace(-1.6, s.config.get_CIB()) == 0) {
        for (TQS_Component* part : examined) {
          if ((z > 0 && part->GetSide() == 2) || (z < 0 && part->GetSide() == 1)) continue;
          if (part->IsInCOE(&node)) {
            expected = part;
            break;
          }
        }
      }
      ASSERT_EQ(Owner(sma, id), expected) << "node " << id << " at " << x << ", " << y;
    }
  }
}

// The footprint mean: each part's figure is the mean stress of the board-face nodes in its
// closed footprint, each node weighted by its area. Four corners and the centre of a 10 x 10
// footprint: the centre's cell is the diamond |x - 5| + |y - 5| <= 5 (area 50), each corner's
// the rest of its quarter (12.5). Body nodes, however stressed, play no part.
TEST(SMA, FootprintMeanGradesTheWeightedMeanOfEachFootprint) {
  StressSetup s;
  TQS_ProcessSettings settings = TQS_GetProcessSettings();
  settings.stressMeasure = ETQS_StressMeasure_FootprintMean;
  TQS_SetProcessSettings(settings);
  Board board;
  board.Add("U1 F V 1 Top 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)");
  board.Add("U2 F V 1 Top 2 (30,0,0) (40,0,0) (40,10,0) (30,10,0)");
  board.Add("B1 F V 0 Bottom 2 (0,0,-1.6) (10,0,-1.6) (10,10,-1.6) (0,10,-1.6)");
  const ZNConfig chosen(nullptr);  // the settings in force now
  TQS_SMA sma({board.components, s.table, s.config, s.reader, chosen});
  sma.Prepare(board.components);
  const auto footprint = [&](int first, double x0, double z) {
    for (const auto& [dx, dy] : {std::pair{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 5}}) {
      TQS_Vertex node = Node(first++, x0 + dx, dy, z);
      sma.TakeNode(node);
    }
  };
  footprint(1, 0, 0);      // U1: 1-4 the corners, 5 the centre
  footprint(11, 30, 0);    // U2
  footprint(21, 0, -1.6);  // B1
  for (TQS_Vertex node : {Node(9, 5, 5, 1), Node(30, 20, 5, 0), Node(31, 5, 5, -0.8)})
    sma.TakeNode(node);
  s.table.set_NumSF(1);
  s.dir.write("result-1.qstr",
              "Node Stress\n1 10\n2 10\n3 10\n4 10\n5 40\n9 1000\n30 500\n31 800\n"
              "11 20\n12 20\n13 20\n14 20\n15 22\n21 24\n22 24\n23 24\n24 24\n25 25\n");

  ZNS_List failed;
  ASSERT_EQ(sma.Judge(failed), ETQS_No_Error);
  // U1: (4 * 12.5 * 10 + 50 * 40) / 100 = 25, the mode's figure, at its most stressed node 5.
  // U2: (50 * 20 + 50 * 22) / 100 = 21, 0.84 of it: no class.
  // B1: (50 * 24 + 50 * 25) / 100 = 24.5, 0.98: the second class, grade 1 by the relaxed rule.
  EXPECT_EQ(s.table.get_NOF(1), 25.0);
  EXPECT_EQ(s.table.get_NOFID(1), 5);
  const auto& parts = sma.Parts();
  EXPECT_DOUBLE_EQ(parts[0]->GetSFStress(1).MaxAST, 25);
  EXPECT_DOUBLE_EQ(parts[1]->GetSFStress(1).NormMaxAST, 0.84);
  EXPECT_DOUBLE_EQ(parts[2]->GetSFStress(1).NormMaxAST, 0.98);
  EXPECT_EQ(parts[2]->GetSFStress(1).NodeID, 25);
  std::ostringstream verdicts;
  for (ZNS_Obj* obj : failed) verdicts << *static_cast<TQS_FailedPart*>(obj);
  EXPECT_EQ(verdicts.str(), "Part: U1 3\nSF: 1 0 3\n\nPart: B1 1\nSF: 1 0 2\n\n");
  failed.clearAndDestroy();
}

// By the mesh each part has the nodes of its own body, where by the box the first part whose
// grown box holds a neighbour's body takes its nodes; the board's face bands stay out either way.
TEST(SMA, MeshOwnerGivesEachPartTheNodesOfItsOwnBody) {
  for (const ETQS_NodeOwner rule : {ETQS_NodeOwner_Box, ETQS_NodeOwner_Mesh}) {
    SCOPED_TRACE(rule == ETQS_NodeOwner_Mesh ? "mesh" : "box");
    StressSetup s;
    TQS_ProcessSettings settings = TQS_GetProcessSettings();
    settings.nodeOwner = rule;
    TQS_SetProcessSettings(settings);
    s.dir.write("node_parts.txt", "node part\n1 U1\n2 U2\n3 U2\n4 L1\n5 GONE\n");
    std::vector<TQS_Diagnostic> findings;
    TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { findings.push_back(d); });
    Board board;
    TQS_Component* u1 =
        board.Add("U1 F V 1 Top 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)");  // COE -5.5..15.5
    TQS_Component* u2 = board.Add("U2 F V 1 Top 2 (12,0,0) (16,0,0) (16,10,0) (12,10,0)");
    board.Add("L1 F V 1 Top 0.5 (30,0,0) (40,0,0) (40,10,0) (30,10,0)");
    const ZNConfig chosen(nullptr);
    TQS_SMA sma({board.components, s.table, s.config, s.reader, chosen});
    sma.Prepare(board.components);
    for (TQS_Vertex node : {Node(1, 5, 5, 1), Node(2, 14, 5, 1), Node(3, 14, 5, 0.0),
                            Node(4, 35, 5, 1), Node(5, 50, 5, 1)}) {
      sma.TakeNode(node);
    }
    TQS_SetDiagnosticHandler(nullptr);
    EXPECT_EQ(Owner(sma, 1), u1);
    EXPECT_EQ(Owner(sma, 2), rule == ETQS_NodeOwner_Mesh ? u2 : u1);
    for (int node : {3, 4, 5}) EXPECT_EQ(Owner(sma, node), nullptr) << node;
    EXPECT_EQ(tqs_test::DiagnosticLines(findings, s.dir.file("node_parts.txt")).size(),
              rule == ETQS_NodeOwner_Mesh ? 1u : 0u);
  }
}

namespace {

// What a run over a random board leaves: the verdicts, the part data log, each mode's peak and
// the findings in the order they came, each with the name of its file in place of its path.
struct RunOutputs {
  std::string verdicts;
  std::string partLog;
  std::vector<std::string> peaks;
  std::vector<std::string> findings;
};

// A stress file of `ids`, in that order: a few stress levels, so that nodes tie for a part's
// peak and for the mode's, and some of them negative.
std::string StressFile(int mode, const std::vector<int>& ids) {
  std::string text = "Node Stress\n";
  for (const int id : ids) {
    const int level = (id * 37 + mode * 11) % 9 - 1;
    text += std::to_string(id) + " " + std::to_string(level * 2.5) + "\n";
  }
  return text;
}

// A random board of overlapping parts on a lattice (shared edges, parts without extent, some too
// low to be examined) and nodes above, below, in and on the faces of a 1.6 board, judged with
// `threads` by the measure and owner rule given. Mode 1 lists every node in id order, mode 2
// backwards; mode 3 leaves some out, names a node the model lacks, repeats some, has a blank
// line and one that does not read; mode 4 has no file. With `repeatIds` some mesh ids come twice,
// the second time long after the first, so that the readers, which follow the traversal some
// ten thousand nodes behind, have passed over the line of a node left out at its first place.
RunOutputs RunRandomBoard(unsigned seed, ETQS_StressMeasure measure, ETQS_NodeOwner owner,
                          bool repeatIds, unsigned threads) {
  AnalysisDir dir;
  TQS_ProcessSettings settings = TQS_GetProcessSettings();
  settings.threads = threads;
  settings.stressMeasure = measure;
  settings.nodeOwner = owner;
  TQS_SetProcessSettings(settings);
  RunOutputs out;
  std::vector<TQS_Diagnostic> findings;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { findings.push_back(d); });
  {
    TQSSolverConfig solverSettings;
    TQS_Config config(1.6, &solverSettings);
    TQS_Frequency table;
    TQS_ModeReader reader(&table, &config);
    const ZNConfig chosen(nullptr);
    std::mt19937 random(seed);
    auto lattice = [&] { return 0.5 * static_cast<int>(random() % 25); };
    Board board;
    std::string owners = "node part\n";
    for (int k = 1; k <= 16; ++k) {
      const double x0 = lattice();
      const double x1 = random() % 6 == 0 ? x0 : lattice();
      const double y0 = lattice();
      const double y1 = random() % 6 == 0 ? y0 : lattice();
      const bool bottom = random() % 3 == 0;
      const std::string z = bottom ? "-1.6" : "0";
      auto corner = [&](double x, double y) {
        return "(" + std::to_string(x) + "," + std::to_string(y) + "," + z + ")";
      };
      board.Add("U" + std::to_string(k) + " FP VP " + (random() % 5 == 0 ? "0" : "1") + " " +
                (bottom ? "Bottom" : "Top") + " " + (random() % 4 == 0 ? "0.5" : "2") + " " +
                corner(x0, y0) + " " + corner(x1, y0) + " " + corner(x1, y1) + " " +
                corner(x0, y1));
    }
    std::vector<TQS_Vertex> nodes;
    std::vector<int> ids;
    static constexpr double kHeights[] = {1.0, 0.3, -1.9, -2.5, 0.0, -1.6, -0.8, 0.00005, 2.5};
    for (int id = 1; id <= 40000; ++id) {
      const int meshId = repeatIds && id > 24000 && id % 40 == 0 ? id - 20000 : id;
      const double x = random() % 3 == 0 ? -3 + 0.01 * (random() % 1800) : 0.25 * (random() % 60);
      const double y = random() % 3 == 0 ? -3 + 0.01 * (random() % 1800) : 0.25 * (random() % 60);
      nodes.emplace_back(meshId, x, y, kHeights[random() % std::size(kHeights)]);
      if (meshId == id) ids.push_back(id);
      if (random() % 2 == 0)
        owners += std::to_string(id) + " U" + std::to_string(1 + id % 16) + "\n";
    }
    table.set_NumSF(4);
    dir.write("node_parts.txt", owners);
    dir.write("result-1.qstr", StressFile(1, ids));
    dir.write("result-2.qstr", StressFile(2, std::vector<int>(ids.rbegin(), ids.rend())));
    std::vector<int> third{9999};
    for (const int id : ids) {
      if (id % 7 != 0) third.push_back(id);
      if (id % 13 == 0) third.push_back(id);
    }
    dir.write("result-3.qstr", StressFile(3, third) + "\n12 x\n");

    TQS_SMA sma({board.components, table, config, reader, chosen});
    sma.Prepare(board.components);
    for (TQS_Vertex& node : nodes) sma.TakeNode(node);
    sma.EndTraversal();
    ZNS_List failed;
    EXPECT_EQ(sma.Judge(failed), ETQS_No_Error);
    std::ostringstream verdicts;
    for (ZNS_Obj* obj : failed) verdicts << *static_cast<TQS_FailedPart*>(obj);
    failed.clearAndDestroy();
    out.verdicts = verdicts.str();
    out.partLog = ReadFile(dir.file("ZN_SMA_PartData.log"));
    for (int mode = 1; mode <= 4; ++mode) {
      out.peaks.push_back(std::to_string(table.get_NOF(mode)) + " at " +
                          std::to_string(table.get_NOFID(mode)));
    }
  }
  TQS_SetDiagnosticHandler(nullptr);
  for (const TQS_Diagnostic& d : findings) {
    out.findings.push_back(std::filesystem::path(d.file).filename().string() + ":" +
                           std::to_string(d.line) + ": " + d.message);
  }
  return out;
}

}  // namespace

// With reader threads the stress files are read while the traversal still assigns the nodes,
// keeping the lines of those it may still assign, and the parts are graded and written on those
// threads; one thread reads the files after the traversal. Every verdict, log and finding must
// be the same either way.
TEST(SMARun, ModesReadDuringTheTraversalGiveTheOutputsOfOneThread) {
  const std::pair<ETQS_StressMeasure, ETQS_NodeOwner> rules[] = {
      {ETQS_StressMeasure_Peak, ETQS_NodeOwner_Box},
      {ETQS_StressMeasure_FootprintMean, ETQS_NodeOwner_Box},
      {ETQS_StressMeasure_Peak, ETQS_NodeOwner_Mesh}};
  for (const auto& [measure, owner] : rules) {
    for (const bool repeatIds : {false, true}) {
      for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(testing::Message() << "measure " << measure << " owner " << owner
                                        << " repeated ids " << repeatIds << " seed " << seed);
        const RunOutputs one = RunRandomBoard(seed, measure, owner, repeatIds, 1);
        ASSERT_FALSE(one.verdicts.empty());
        ASSERT_FALSE(one.findings.empty());
        for (const unsigned threads : {2u, 8u}) {
          SCOPED_TRACE(threads);
          const RunOutputs many = RunRandomBoard(seed, measure, owner, repeatIds, threads);
          EXPECT_EQ(many.verdicts, one.verdicts);
          EXPECT_EQ(many.partLog, one.partLog);
          EXPECT_EQ(many.peaks, one.peaks);
          EXPECT_EQ(many.findings, one.findings);
        }
      }
    }
  }
}
