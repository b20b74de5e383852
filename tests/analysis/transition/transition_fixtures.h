// Hand-built parts, node offers and an analysis object for the transition analysis tests.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/transition/dma.h"
#include "analysis/transition/part_transition.h"
#include "analysis/transition/trace.h"
#include "geometry/component.h"
#include "geometry/point.h"
#include "input/mode_reader.h"
#include "platform/process_settings.h"
#include "support/test_files.h"
#include "text/text_scanner.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/collections.h"
#include "tqsolver/frequency.h"
#include "tqsolver/host.h"

namespace tqs_test {

// A top part of 20 x 20 centred on the origin: COB -10..10, COE -21..21 with COM 110.
inline constexpr std::string_view kCentredTop =
    "R1 FP-R VP-R 0 Top 1 (-10,-10,0) (10,-10,0) (10,10,0) (-10,10,0)";
// A top part of 10 x 10 away from the origin: COB 10..20, COE 4.5..25.5, middle (15, 15).
inline constexpr std::string_view kOffsetTop =
    "P1 FP-P VP-P 0 Top 1 (10,10,0) (20,10,0) (20,20,0) (10,20,0)";

// A component read from a bounding-box line, its COE grown by `com` as the reader does.
inline std::unique_ptr<TQS_Component> ReadPart(std::string_view line, int com = 110) {
  auto part = std::make_unique<TQS_Component>();
  tqs::TextScanner in(line);
  part->Read(in);
  part->CalculateCOE(com);
  return part;
}

// A part together with the transition analysis's record of it, so that a test reaches both.
struct TransitionPart : TQS_Component, tqs::PartTransition {
  explicit TransitionPart(tqs::TransitionTrace* trace)
      : tqs::PartTransition(static_cast<TQS_Component&>(*this), trace) {}
};

// A part read from a bounding-box line, its COE grown by `com`; `trace` follows its checks.
inline std::unique_ptr<TransitionPart> MakePart(std::string_view line, int com = 110,
                                                tqs::TransitionTrace* trace = nullptr) {
  auto part = std::make_unique<TransitionPart>(trace);
  tqs::TextScanner in(line);
  part->Read(in);
  part->CalculateCOE(com);
  return part;
}

struct BoardAnswer {
  tqs::Offer result;
  int recheck;  // id handed back, 0 for none
};

inline BoardAnswer OfferBoard(tqs::PartTransition& c, int id, double x, double y, double z = 0) {
  const TQS_Vertex node(id, x, y, z);
  TQS_Vertex recheck;
  const tqs::Offer result = c.DMA_Phase1(&node, &recheck);
  return {result, recheck.GetID()};
}

inline tqs::Offer OfferBody(tqs::PartTransition& c, int id, double x, double y, double z) {
  const TQS_Vertex node(id, x, y, z);
  return c.DMA_Phase2(&node);
}

inline std::vector<int> SlotIds(const tqs::PartTransition& c, int first, int last) {
  std::vector<int> ids;
  for (int i = first; i <= last; ++i) ids.push_back(c.GetVert(i).GetID());
  return ids;
}
inline std::vector<int> BoardIds(const tqs::PartTransition& c) { return SlotIds(c, 0, 2); }
inline std::vector<int> BodyIds(const tqs::PartTransition& c) { return SlotIds(c, 3, 5); }

// The bounding-box line of a top part of 20 x 20 centred on the origin.
inline std::string CentredLine(std::string_view refdes) {
  return std::string(refdes) + " FP-R VP-R 0 Top 1 (-10,-10,0) (10,-10,0) (10,10,0) (-10,10,0)";
}

// Gives a part centred on the origin the board slots 1 (2,-1,0), 2 (-1,-3,0), 3 (-2,3,0) and
// body slots 31 (-1,-1,1), 33 (0,2,1), 32 (2,0,1), every id raised by `ids`: both planes level,
// normals (0, 0, 1), so its rotation leaves every vector as it is.
inline void MakeLevel(tqs::PartTransition& part, int ids = 0) {
  OfferBoard(part, ids + 1, 2, -1);
  OfferBoard(part, ids + 2, -1, -3);
  OfferBoard(part, ids + 3, -2, 3);
  OfferBody(part, ids + 31, -1, -1, 1);
  OfferBody(part, ids + 33, 0, 2, 1);
  OfferBody(part, ids + 32, 2, 0, 1);
}

inline std::unique_ptr<TransitionPart> MakeLevelPart(std::string_view refdes = "R1", int ids = 0) {
  auto part = MakePart(CentredLine(refdes));
  MakeLevel(*part, ids);
  return part;
}

// Gives the body of a level part, in mode sfid, the displacements that tilt its top plane by
// `degrees` about the y axis; the board under it stays still.
inline void TiltBody(tqs::PartTransition& c, int sfid, double degrees) {
  const double slope = std::tan(degrees * std::numbers::pi / 180);
  for (int i = 3; i <= 5; ++i) {
    const TQS_Vertex& v = c.GetVert(i);
    const TQS_Vertex d(v.GetID(), 0, 0, -slope * (v.GetX() + 1));
    c.AddDisplacement(sfid, &d);
  }
}

// The thickness of the random boards below: top face z = 0, bottom face z = -1.6.
inline constexpr double kRandomBoard = 1.6;

// A random bounding-box line on a lattice of 0.5 over 0..12, so that outlines overlap and share
// edges; some have no extent in x or in y, or none at all.
inline std::string RandomPart(std::mt19937& random, int k) {
  auto lattice = [&] { return 0.5 * static_cast<int>(random() % 25); };
  double x0 = lattice();
  double x1 = lattice();
  double y0 = lattice();
  double y1 = lattice();
  switch (random() % 8) {
    case 0:
      x1 = x0;
      break;
    case 1:
      y1 = y0;
      break;
    case 2:
      x1 = x0;
      y1 = y0;
      break;
    default:
      break;
  }
  const bool bottom = random() % 3 == 0;
  const double z = bottom ? -kRandomBoard : 0.0;
  auto corner = [&](double x, double y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ")";
  };
  return "U" + std::to_string(k) + " FP VP 1 " + (bottom ? "Bottom" : "Top") + " 1 " +
         corner(x0, y0) + " " + corner(x1, y0) + " " + corner(x1, y1) + " " + corner(x0, y1);
}

// A random node: on the lattice (so on box edges and middles) or anywhere, on a face exactly or
// within epsilon, inside the board, or above or below it.
inline TQS_Vertex RandomNode(std::mt19937& random, int id) {
  std::uniform_real_distribution<double> anywhere(-1.0, 13.0);
  auto coordinate = [&] {
    switch (random() % 4) {
      case 0:
        return anywhere(random);
      case 1:
        return 0.25 * static_cast<int>(random() % 50) + 0.00004;
      default:
        return 0.25 * static_cast<int>(random() % 50);
    }
  };
  const double x = coordinate();
  const double y = coordinate();
  static constexpr double kHeights[] = {0.0,      0.0,           0.0,           0.00005,
                                        -0.00005, -kRandomBoard, -kRandomBoard, -1.60005,
                                        -0.8,     0.7,           1.3,           -2.1};
  const double z = kHeights[random() % std::size(kHeights)];
  return TQS_Vertex(id, x, y, z);
}

// Makes `dir` the analysis directory of the process; constructed before anything that asks.
struct AnalysisDirectory {
  explicit AnalysisDirectory(const TempDir& dir, ETQS_TiltPlane tilt = ETQS_TiltPlane_ThreeNodes,
                             unsigned threads = TQS_ProcessSettings{}.threads) {
    TQS_ProcessSettings settings;
    settings.analysisDir = dir.str();
    settings.tiltPlane = tilt;
    settings.threads = threads;
    TQS_SetProcessSettings(settings);
  }
};

// A transition analysis over parts of its own, on a board 1.6 thick, in `dir`.
struct DmaRig : AnalysisDirectory {
  TQS_Config config;
  TQS_Frequency freq;
  TQS_ModeReader reader;
  ZNConfig paths{nullptr};
  ZNS_Ordered parts;
  TQS_DMA dma;

  // `threads` read the mode files and make the logs' text.
  explicit DmaRig(const TempDir& dir, double board = 1.6,
                  ETQS_TiltPlane tilt = ETQS_TiltPlane_ThreeNodes,
                  unsigned threads = TQS_ProcessSettings{}.threads)
      : AnalysisDirectory(dir, tilt, threads),
        config(board, nullptr),
        reader(&freq, &config),
        dma({parts, freq, config, reader, paths}) {}
  ~DmaRig() { parts.clearAndDestroy(); }
  DmaRig(const DmaRig&) = delete;
  DmaRig& operator=(const DmaRig&) = delete;

  // Adds the part of a bounding-box line; returns the analysis's record of it.
  tqs::PartTransition* Add(std::string_view line) {
    parts.insert(ReadPart(line).release());
    return dma.Parts().back().get();
  }
  // Adds a level part (MakeLevel) of its own.
  tqs::PartTransition* AddLevelPart(std::string_view refdes, int ids) {
    tqs::PartTransition* part = Add(CentredLine(refdes));
    MakeLevel(*part, ids);
    return part;
  }
  void Node(int id, double x, double y, double z) {
    TQS_Vertex node(id, x, y, z);
    dma.TakeNode(node);
  }
};

// The verdict records a run leaves in a list; the test deletes them.
struct FailedList {
  ZNS_List list;
  FailedList() = default;
  FailedList(const FailedList&) = delete;
  FailedList& operator=(const FailedList&) = delete;
  ~FailedList() { list.clearAndDestroy(); }
};

}  // namespace tqs_test
