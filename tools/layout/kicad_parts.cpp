// Footprints to placed parts: the table's bodies, the courtyards and the 3D models' heights.
#include "layout/kicad_parts.h"

#include <filesystem>
#include <map>
#include <sstream>

#include "layout/step_model.h"

namespace tqs::layout {

namespace {

namespace fs = std::filesystem;

// Turns the board's footprints, in the order given, into parts with a place and a body. A body
// starts from its row in the parts table; a length or width missing there comes from the
// courtyard, a missing height from a STEP model. Parts that still lack a size or a height are
// collected in lists and reported together after the loop, so one run names them all. Other faults
// are reported as they are met and the loop goes on, so the caller must look at the findings as
// well as the result.
std::string Name(const std::string& path) { return fs::path(path).filename().string(); }

// "R1 (R_0603, line 120)" or with a reason: "R1 (R_0603, line 120: no 3D model)".
std::string Entry(const KicadFootprint& fp, const std::string& reason = {}) {
  return fp.refdes + " (" + fp.package + ", line " + std::to_string(fp.line) +
         (reason.empty() ? "" : ": " + reason) + ")";
}

// A list of parts and the one finding that names them all.
class PartList {
 public:
  void Add(std::string entry, long line) {
    text_ += (text_.empty() ? "" : ", ") + entry;
    // A finding can point at one line only while it names one part: the first entry sets its line,
    // the second and later ones put it back to 0.
    line_ = ++count_ == 1 ? line : 0;
  }
  int Count() const { return count_; }
  const std::string& Text() const { return text_; }
  // "2 parts have no height: ..." with the remedy, as an error or, with skip, a warning.
  void Report(const std::string& path, const std::string& what, const std::string& remedy,
              bool skip, Findings& findings) const {
    if (count_ == 0) return;
    const std::string message = std::to_string(count_) +
                                (count_ == 1 ? " part has " : " parts have ") + what + ": " + text_;
    if (skip) {
      findings.Warning(path, line_, message + "; left out of the bounding-box files");
    } else {
      findings.Error(path, line_, message + "; " + remedy + ", or pass --skip-unknown");
    }
  }

 private:
  std::string text_;
  int count_ = 0;
  long line_ = 0;
};

// The height of the footprint's first 3D model whose STEP file can be read.
std::optional<double> ModelHeight(const KicadFootprint& fp, const KicadBoard& board,
                                  std::string& reason, Findings& findings) {
  if (fp.models.empty()) {
    reason = "no 3D model";
    return std::nullopt;
  }
  std::error_code ec;
  fs::path boardDir = fs::absolute(board.path, ec).parent_path();
  // When the absolute path cannot be had, the folder is taken from the board's path as written.
  if (ec) boardDir = fs::path(board.path).parent_path();
  // The models are tried in order and the first height wins. Each failure replaces the reason, so
  // the caller sees the last one, and uses it only when no model gives a height.
  for (const KicadModel& m : fp.models) {
    const auto file = ResolveModelPath(m.path, boardDir, reason);
    if (!file) continue;
    std::string problem;
    if (const auto h = StepModelHeight(*file, m, problem)) return h;
    findings.Warning(board.path, m.line,
                     "the height of " + fp.refdes + " cannot come from its 3D model: " + problem +
                         "; its height comes from the next source");
    reason = problem;
  }
  return std::nullopt;
}

}  // namespace

KicadParts PlaceKicadParts(const KicadBoard& board, const PartsTable& table, bool skipUnknown,
                           Findings& findings) {
  KicadParts result;
  const std::string& path = board.path;
  const Polygon outline = Polygonise(board.outline.outer);
  // Maps each designator to the line that first used it. Footprints skipped above the check never
  // enter it, so an excluded footprint may share its designator with a placed part.
  std::map<std::string, long> seen;
  PartList noSize, noHeight, untabled;
  for (const KicadFootprint& fp : board.footprints) {
    if (fp.mountingHole) continue;
    if (fp.boardOnly || fp.excludedFromPos) {
      ++result.excluded;
      continue;
    }
    if (const auto problem = DesignatorProblem(fp.refdes)) {
      findings.Error(path, fp.line, *problem);
      continue;
    }
    // emplace leaves an existing entry as it is, so the message names the line of the first use,
    // even for a third footprint with the same designator.
    if (auto [it, fresh] = seen.emplace(fp.refdes, fp.line); !fresh) {
      findings.Error(
          path, fp.line,
          "designator " + fp.refdes + " is placed already, on line " + std::to_string(it->second));
      continue;
    }
    if (fp.package.empty()) {
      findings.Error(path, fp.line, "part " + fp.refdes + " has no footprint name");
      continue;
    }
    Placement p{fp.refdes,   fp.value,    fp.package, fp.centre.x,
                fp.centre.y, fp.rotation, fp.bottom,  fp.line};
    const PartBody* row = table.Find(p);
    PartBody body = row ? *row : PartBody{};
    if (!row) untabled.Add(fp.refdes + " (" + fp.package + ")", fp.line);
    // Written as a negated comparison so that a NaN counts as missing, like zero or a negative
    // size. A part with both sizes in the table needs no courtyard.
    if (!(body.length > 0.0) || !(body.width > 0.0)) {
      if (!fp.hasCourtyard) {
        noSize.Add(Entry(fp), fp.line);
        continue;
      }
      // Each side is filled on its own: a row with length 3 and no width, on a courtyard of 4 by
      // 2, gives a body of 3 by 2.
      if (!(body.length > 0.0)) body.length = fp.courtyardLength;
      if (!(body.width > 0.0)) body.width = fp.courtyardWidth;
    }
    // A height from the table wins, and then no model file is opened.
    if (!(body.height > 0.0)) {
      std::string reason;
      const auto h = ModelHeight(fp, board, reason, findings);
      if (!h) {
        noHeight.Add(Entry(fp, reason), fp.line);
        continue;
      }
      body.height = *h;
      // Compared here because the height has only now become known. Equal values fail too: a
      // lead_height of 1.0 with a model height of 1.0 is an error.
      if (body.leadHeight >= body.height) {
        std::ostringstream m;
        m << "the lead_height " << body.leadHeight << " of " << fp.refdes
          << " is not below the height of its 3D model, " << body.height;
        findings.Error(path, fp.line, m.str());
        continue;
      }
    }
    PlacedPart placed{p, body, PartCorners(p, body.length, body.width)};
    // Its body may reach beyond the board's edge (see placement.cpp); its place may not.
    if (!Contains(outline, {p.x, p.y}))
      findings.Error(path, fp.line, OffBoard(fp.refdes, {p.x, p.y}));
    // A part whose centre is off the board has been reported above but is still added.
    result.parts.push_back(std::move(placed));
  }
  const std::string parts = Name(table.Path());
  noSize.Report(path, "no courtyard and no length and width in " + parts,
                "draw a courtyard (F.CrtYd or B.CrtYd) or give the sizes in the parts table",
                skipUnknown, findings);
  noHeight.Report(path, "no height",
                  "give the heights in the parts table, or a 3D model whose STEP file can be read",
                  skipUnknown, findings);
  // No part is counted twice: one without a size leaves the loop before its height is looked for,
  // so it is in one list at most.
  if (skipUnknown) result.skipped = noSize.Count() + noHeight.Count();
  // Held back while there are errors, including those already in the findings when the function
  // was called.
  if (untabled.Count() > 0 && !findings.HasErrors()) {
    findings.Warning(path, 0,
                     std::to_string(untabled.Count()) +
                         (untabled.Count() == 1 ? " part has" : " parts have") + " no row in " +
                         parts +
                         ", its body from the courtyard, graded by the strict rule and "
                         "with no material for tqs model: " +
                         untabled.Text());
  }
  return result;
}

}  // namespace tqs::layout
