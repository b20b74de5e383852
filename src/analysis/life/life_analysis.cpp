// ComputeLife: every part's random-vibration life from the analysis directory. Only the nodes the
// parts use are kept: the model file's nodes are streamed once to pick the board-face nodes under
// every part, and each mode's displacement file is passed over for every other node.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "analysis/life/exposure.h"
#include "analysis/life/footprint_measure.h"
#include "analysis/life/life_inputs.h"
#include "analysis/life/modal_response.h"
#include "analysis/life/profiles.h"
#include "analysis/life/psd_file.h"
#include "analysis/life/steinberg.h"
#include "input/mode_files.h"
#include "input/model_file.h"
#include "input/node_id_set.h"
#include "input/repeated_nodes.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "tqsolver/board_files.h"
#include "tqsolver/life.h"
#include "tqsolver/modal_participation.h"

namespace tqs {

namespace {

using life::ModalSpectrum;
using life::ModeDamping;
using life::PartFrame;
using life::Psd;

// Turns a base-excitation profile, the modes of a solved board and its part outlines into a
// damage, a life and a margin for each part. Inputs are checked first, then one pass over the mesh
// fixes the nodes and weights of the parts, and one displacement file per mode fills ModeShapes
// for those nodes. Per part, the weights give modal values at its centre, the participation
// factors turn them into coefficients for an exposure axis, and ModalSpectrum turns these into an
// rms and a crossing rate for the damage. Mode order is shared by the damping list, the shapes and
// the coefficients, so it must stay the same throughout. Lengths stay in model units until a
// result is stored in mm.
constexpr std::string_view kNoLife = "; no life is computed";

struct Units {
  double toMm = 1.0;          // one model length unit in mm
  double gInModel = 9806.65;  // 1 g in the model's length per s²
  std::string name = "mm-t-s";
};

// The same g is 9806.65 in mm/s² and 9.80665 in m/s², so both members must change together with
// the length unit.
Units UnitsOf(ModelUnits units) {
  if (units == ModelUnits::MetreKilogramSecond) return {1000.0, 9.80665, "m-kg-s"};
  return {};
}

std::optional<Psd> LoadProfile(const std::string& profile, double* grms) {
  // A built-in name is tried before the text is considered as a path, so it wins over a file of
  // the same name.
  if (const auto* builtIn = life::FindBuiltInProfile(profile)) {
    auto psd = Psd::Make(builtIn->points);
    *grms = psd->Grms();
    return psd;
  }
  // A dot or a slash of either kind marks a path: "my.csv" is read as a file, while "my" is
  // reported as an unknown profile along with the list of built-in names.
  const bool looksLikeFile = profile.find('.') != std::string::npos ||
                             profile.find('/') != std::string::npos ||
                             profile.find('\\') != std::string::npos;
  if (!looksLikeFile) {
    ReportError("", 0,
                "unknown profile '" + profile + "'; the built-in profiles are " +
                    life::BuiltInProfileNames() + ", any other is a CSV file of " +
                    std::string(life::kPsdFileHeader) + " lines" + std::string(kNoLife));
    return std::nullopt;
  }
  auto psd = life::ReadPsdFile(profile);
  if (psd) *grms = psd->Grms();
  return psd;
}

// The length of the line through (x, y) along (ux, uy) inside the rectangle.
double ChordThrough(const life::BoardLine& board, double x, double y, double ux, double uy) {
  // The line is cut to the interval of its parameter that lies between both pairs of sides. With a
  // unit direction the parameter is a length. On a 100 by 60 board at the origin, from (30, 20)
  // along (0.6, 0.8), x allows -50 to 116.7 and y allows -25 to 50, so the chord is 75.
  double lo = -INFINITY;
  double hi = INFINITY;
  const auto clip = [&](double p, double u, double min, double max) {
    // A line parallel to a pair of sides never meets them, so they set no limit and the division
    // by nearly zero is avoided.
    if (std::abs(u) < 1e-12) return;
    double a = (min - p) / u;
    double b = (max - p) / u;
    // A negative direction component reaches the max side first, which would otherwise leave the
    // interval reversed.
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  clip(x, ux, board.minX, board.maxX);
  clip(y, uy, board.minY, board.maxY);
  return hi > lo ? hi - lo : 0.0;
}

// Each used node's out-of-plane displacement in every mode, the nodes in the order of `ids`.
class ModeShapes {
 public:
  // The ids must be distinct. A repeated id is not emplaced but still advances i, so {5, 5, 9}
  // would give node 9 slot 2 while the columns, sized by the map, hold slots 0 and 1 alone.
  explicit ModeShapes(const std::vector<int>& ids) : used_(ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) slot_.emplace(ids[i], i);
  }
  std::size_t Nodes() const { return slot_.size(); }

  // Reads mode `mode` from `path`, the run's displacement file of the mode, by the run's
  // rules: a line that does not read is skipped and reported, and of a node given more lines
  // than one the last holds. False after an error.
  bool Read(int mode, const std::string& path) {
    const DisplacementFile file = ReadDisplacementFile(path, KeepUsed(&used_));
    if (!file.failure.empty()) {
      const std::string of = "the displacement file of mode " + std::to_string(mode);
      ReportError(
          path, 0,
          (file.opened ? "cannot read " + of + " to its end: " : of + " cannot be opened: ") +
              file.failure + std::string(kNoLife));
      return false;
    }
    // NaN marks a node that has had no line yet, since zero is a legitimate displacement.
    std::vector<double> dz(slot_.size(), NAN);
    RepeatedNodes repeated;
    for (const DisplacementLine& d : file.lines) {
      // Plain assignment in file order is what makes the last line of a repeated node hold.
      dz[slot_.at(d.node)] = d.dz;
      repeated.Line(d.node, d.line);
    }
    repeated.Report(path, "the life is computed from the last line of each");
    // A gap has to stop the run, because a NaN left here would spread through the weighted sums
    // into the results of any part using the node.
    for (const auto& [id, slot] : slot_) {
      if (std::isnan(dz[slot])) {
        ReportError(path, 0,
                    "node " + std::to_string(id) + ", which lies under a part, has no line" +
                        std::string(kNoLife));
        return false;
      }
    }
    // The mode number is not stored: a mode is known by the order of successful reads, so callers
    // must read in the order of the participation's modes.
    modes_.push_back(std::move(dz));
    return true;
  }

  // Σ weights[k]·w(ids[k]) in every mode.
  std::vector<double> Apply(const std::vector<int>& ids, const std::vector<double>& weights) const {
    // One sum per mode read so far. Weights 0.25 and 0.75 on nodes displaced by 2 and 4 give 3.5
    // for that mode. An id that was not given to the constructor makes the lookup throw.
    std::vector<double> out(modes_.size(), 0.0);
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const std::size_t slot = slot_.at(ids[k]);
      for (std::size_t m = 0; m < modes_.size(); ++m) out[m] += weights[k] * modes_[m][slot];
    }
    return out;
  }

 private:
  NodeIdSet used_;
  std::unordered_map<int, std::size_t> slot_;
  std::vector<std::vector<double>> modes_;
};

void Warn(LifeResults& results, std::string_view file, std::string message) {
  // The message is copied into the results before it is moved into the report; the other order
  // would store a moved-from string.
  results.warnings.push_back(message);
  ReportWarning(file, 0, std::move(message));
}

std::string Names(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Keeps a message readable on large boards: ten names print as the first eight and "and 2
    // more".
    if (i == 8) return text + " and " + std::to_string(names.size() - 8) + " more";
    text += (i > 0 ? ", " : "") + names[i];
  }
  return text;
}

// The worst part's response, on the integration grid thinned to about 400 points.
std::vector<LifeSpectrumPoint> SampleSpectrum(const ModalSpectrum& spectrum, const Psd& psd,
                                              const std::vector<double>& c, double toMm) {
  const auto& grid = spectrum.Grid();
  // Integer division makes the thinning coarse: 1000 grid points give step 2 and 500 samples,
  // while 799 still give step 1 and are kept whole. The lower bound of 1 keeps the loop advancing
  // on a grid below 400 points.
  const std::size_t step = std::max<std::size_t>(1, grid.size() / 400);
  std::vector<LifeSpectrumPoint> points;
  for (std::size_t i = 0; i < grid.size(); i += step) {
    const double f = grid[i];
    // The response density is a length squared per Hz, so the length factor enters twice; for a
    // model in metres that is 1e6.
    points.push_back({f, psd.At(f), spectrum.ResponsePsd(c, f) * toMm * toMm,
                      life::Transmissibility(spectrum.Damping(), c, f)});
  }
  return points;
}

}  // namespace

// Returns nothing at the first fatal input fault, after it has been reported, so a caller gets no
// partial result. Doubts about the method's validity are warnings and leave the figures in place.
std::optional<LifeResults> ComputeLife(const LifeRequest& request) {
  const std::string& dir = request.analysisDir;
  const Units units = UnitsOf(request.units);
  LifeResults results;
  results.units = units.name;

  // The load and the exposure.
  auto psd = LoadProfile(request.profile, &results.profileGrms);
  if (!psd) return std::nullopt;
  results.profile = request.profile;
  for (const auto& p : psd->Points()) results.profilePoints.push_back({p.frequencyHz, p.g2PerHz});
  if (request.exposures.empty()) {
    ReportError("", 0, "no exposure: give an axis and a duration" + std::string(kNoLife));
    return std::nullopt;
  }
  for (const LifeExposure& e : request.exposures) {
    // The negated comparison also rejects NaN, and the finite test rejects infinity. Having parsed
    // the axis here is what lets the later loops dereference ParseAxis without a check.
    if (!life::ParseAxis(std::string(1, e.axis)) || !(e.seconds > 0.0) ||
        !std::isfinite(e.seconds)) {
      ReportError(
          "", 0,
          "an exposure needs an axis x, y or z and a duration above zero" + std::string(kNoLife));
      return std::nullopt;
    }
  }
  results.exposures = request.exposures;

  // The modes.
  const std::string participationPath = JoinPath(dir, TQS_ModalParticipationFileName);
  TQS_FileError participationError;
  const auto participation = TQS_ReadModalParticipation(participationPath, participationError);
  if (!participation) {
    ReportError(participationError.file, participationError.line,
                participationError.message + std::string(kNoLife));
    return std::nullopt;
  }
  std::map<int, double> zetas;
  if (!request.dampingFile.empty()) {
    auto read = life::ReadDampingFile(request.dampingFile);
    if (!read) return std::nullopt;
    zetas = std::move(*read);
  }
  std::vector<ModeDamping> damping;
  for (const auto& mode : participation->modes) {
    // The damping file overrides the request's single ratio, which overrides the default for the
    // frequency. With 0.05 requested and a file giving mode 3 the ratio 0.02, mode 3 gets 0.02 and
    // the others 0.05. File entries for modes not in the participation have no effect.
    double zeta = request.zeta.value_or(life::DefaultZeta(mode.frequencyHz));
    if (const auto it = zetas.find(mode.mode); it != zetas.end()) zeta = it->second;
    damping.push_back({mode.frequencyHz, zeta});
    results.modes.push_back({mode.mode, mode.frequencyHz, zeta});
  }

  // The parts and the board.
  const std::string bboxPath = JoinPath(dir, files::kBBox);
  const auto outlines = TQS_ReadPartOutlines(bboxPath);
  if (!outlines) {
    ReportError(bboxPath, 0, "the bounding-box file cannot be opened" + std::string(kNoLife));
    return std::nullopt;
  }
  std::vector<PartFrame> parts;
  for (const TQS_PartOutline& outline : *outlines) {
    auto frame = life::FrameOf(outline);
    if (!frame) {
      ReportError(bboxPath, outline.line,
                  "the line of " + outline.refdes + " has no outline of four distinct corners" +
                      std::string(kNoLife));
      return std::nullopt;
    }
    parts.push_back(std::move(*frame));
  }
  if (parts.empty()) {
    ReportError(bboxPath, 0, "the file holds no part" + std::string(kNoLife));
    return std::nullopt;
  }
  // The board line gives the outline and the thickness together, or neither: a line without a
  // thickness leaves the board to the mesh and the thickness to the request.
  std::optional<life::BoardLine> boardLine;
  if (const auto line = TQS_ReadBoardLine(JoinPath(dir, files::kSimplifiedBBox));
      line && line->extent && line->thickness) {
    boardLine = life::BoardLine{line->extent->minX, line->extent->minY, line->extent->maxX,
                                line->extent->maxY, *line->thickness};
  }
  // Still in model units here, as the mesh tolerances and the strain need it; results.thicknessMm
  // is the converted copy.
  const double thickness = boardLine ? boardLine->thickness : request.boardThickness;
  results.thicknessMm = thickness * units.toMm;
  const auto classes = life::ReadPackageClasses(JoinPath(dir, files::kPartBodies));
  if (!classes) return std::nullopt;

  // The board-face nodes under every part, from one pass over the mesh.
  const std::string modelPath = JoinPath(dir, files::kModel);
  // The face tolerance scales with the board, 0.0016 mm for 1.6 mm. The other two are fixed at
  // 0.0001 mm and 2 mm, and dividing by toMm expresses them in the model's unit, so 2 mm becomes
  // 0.002 in a model in metres.
  life::FootprintNodes footprints(parts, 1e-3 * thickness, 1e-4 / units.toMm, 2.0 / units.toMm);
  // Starts inverted so that the first finite node sets all four limits.
  life::BoardLine extent{INFINITY, INFINITY, -INFINITY, -INFINITY, thickness};
  {
    ModelFile model(ModelFile::Findings::Report);
    if (!model.Open(modelPath)) {
      ReportError(modelPath, 0, "the model file cannot be opened" + std::string(kNoLife));
      return std::nullopt;
    }
    TQS_Vertex node;
    while (model.Next(node)) {
      const double x = node.GetX(), y = node.GetY(), z = node.GetZ();
      // An infinite coordinate would stretch the mesh extent without bound, and the chords and the
      // span check may rest on that extent.
      if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
      extent = {std::min(extent.minX, x), std::min(extent.minY, y), std::max(extent.maxX, x),
                std::max(extent.maxY, y), thickness};
      footprints.Offer(node.GetID(), x, y, z);
    }
  }
  std::vector<life::FootprintWeights> weights;
  std::vector<int> used;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Asked for once the whole mesh has been offered, since a later node could still lie in the
    // footprint or be nearer to it.
    auto w = footprints.WeightsOf(i);
    if (!w) {
      ReportError(bboxPath, parts[i].line,
                  parts[i].refdes +
                      " lies outside the mesh: fewer than three nodes of its board "
                      "face (z = " +
                      NumberText(parts[i].faceZ) + ") lie at or around its footprint in " +
                      modelPath + std::string(kNoLife));
      return std::nullopt;
    }
    used.insert(used.end(), w->ids.begin(), w->ids.end());
    weights.push_back(std::move(*w));
  }
  // Neighbouring parts can share nodes, and ModeShapes needs distinct ids. The removal of
  // duplicates works on adjacent equals, hence the sort before it.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());

  // Every mode's displacements of those nodes.
  ModeShapes shapes(used);
  for (const auto& mode : participation->modes) {
    if (!shapes.Read(mode.mode, JoinPath(dir, files::DisplacementFileName(mode.mode))))
      return std::nullopt;
  }

  // The response, the allowable and the damage of every part in every exposure.
  const life::BoardLine board = boardLine ? *boardLine : extent;
  const double totalSeconds =
      std::accumulate(request.exposures.begin(), request.exposures.end(), 0.0,
                      [](double s, const LifeExposure& e) { return s + e.seconds; });
  // Exposures along the same axis share one spectrum. Its inputs are the profile and the damping,
  // not the direction, which enters later through the participation factors in the coefficients.
  std::map<char, std::unique_ptr<ModalSpectrum>> spectra;
  for (const LifeExposure& e : request.exposures) {
    if (!spectra.contains(e.axis))
      spectra[e.axis] = std::make_unique<ModalSpectrum>(*psd, damping, units.gInModel);
  }
  std::vector<std::string> unclassified;
  std::vector<std::string> longParts;
  // Per part in file order: the axis index with the greatest rms and that axis's modal
  // coefficients, kept so that the worst part's spectrum can be sampled after the ranking.
  std::vector<std::pair<std::size_t, std::vector<double>>> bestCoefficients(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const PartFrame& frame = parts[i];
    const auto& w = weights[i];
    const std::vector<double> centre = shapes.Apply(w.ids, w.centre);
    const std::vector<double> curvature =
        w.curvature.empty() ? std::vector<double>() : shapes.Apply(w.ids, w.curvature);
    LifePart part;
    part.refdes = frame.refdes;
    part.nodes = static_cast<int>(w.ids.size());
    part.nearestNodes = w.nearest;
    part.lengthMm = frame.length * units.toMm;
    // The board edge is measured through the part's centre along its longer side, so a part turned
    // on the board gets the chord in its own direction, not a side of the board.
    part.boardEdgeMm =
        ChordThrough(board, frame.centreX, frame.centreY, frame.axisX, frame.axisY) * units.toMm;
    if (const auto it = classes->find(frame.refdes); it != classes->end()) {
      part.packageClass = it->second.packageClass;
      if (const auto pc = life::ParsePackageClass(part.packageClass))
        part.steinbergC = life::SteinbergC(*pc);
      // A constant given for the part itself overrides the one of its class; 0 means none was
      // given. A part counts as unclassified when it has neither.
      if (it->second.c > 0.0) part.steinbergC = it->second.c;
      if (it->second.packageClass.empty() && it->second.c == 0.0)
        unclassified.push_back(frame.refdes);
    } else {
      unclassified.push_back(frame.refdes);
    }
    if (part.lengthMm > 0.5 * part.boardEdgeMm) longParts.push_back(frame.refdes);
    part.zAllowMm = life::AllowableDisplacementMm(part.boardEdgeMm, results.thicknessMm,
                                                  part.lengthMm, part.steinbergC);
    // Below any rms, so the first exposure is taken even when the part does not move at all.
    double worstSigma = -1.0;
    for (const LifeExposure& e : request.exposures) {
      const int axis = static_cast<int>(*life::ParseAxis(std::string(1, e.axis)));
      std::vector<double> c(centre.size());
      std::vector<double> k(curvature.size());
      for (std::size_t m = 0; m < centre.size(); ++m) {
        const double gamma = participation->modes[m].gamma[static_cast<std::size_t>(axis)];
        // Mode shape at the centre times the mode's participation for this axis: a shape value of
        // 2 with gamma 1.5 gives 3. The curvature is scaled by the same factor, so both describe
        // the same excitation.
        c[m] = centre[m] * gamma;
        if (!k.empty()) k[m] = curvature[m] * gamma;
      }
      const ModalSpectrum& spectrum = *spectra.at(e.axis);
      const auto moments = spectrum.Of(c);
      LifeAxisResult r;
      r.axis = e.axis;
      r.seconds = e.seconds;
      r.sigmaMm = moments.Rms() * units.toMm;
      r.upCrossingHz = moments.UpCrossingRate();
      // Bending strain at the board's surface is curvature times half the thickness. Both are in
      // model units, so the product has no dimension and needs no conversion: 0.001 per mm on a
      // 1.6 mm board gives 0.0008. A zero also stands for a footprint that could not carry the
      // quadratic surface.
      r.strainRms = k.empty() ? 0.0 : spectrum.Of(k).Rms() * thickness / 2.0;
      r.damage = life::ThreeBandDamage(r.upCrossingHz, e.seconds, r.sigmaMm, part.zAllowMm);
      // Damage adds up linearly over the exposures, whereas the 3-sigma displacement and the
      // cycles derived from it come from the single worst exposure.
      part.damage += r.damage;
      // The strict comparison keeps the earlier exposure when two have equal rms.
      if (r.sigmaMm > worstSigma) {
        worstSigma = r.sigmaMm;
        part.z3SigmaMm = 3.0 * r.sigmaMm;
        bestCoefficients[i] = {static_cast<std::size_t>(axis), c};
      }
      part.axes.push_back(r);
    }
    part.cyclesToFailure = life::CyclesToFailure(part.zAllowMm, part.z3SigmaMm);
    // The exposures use up the damage fraction in their total time, so life is time over damage:
    // three hours with damage 0.5 give 6 hours and a margin of 2. Without damage both are
    // infinite, which also avoids dividing by zero.
    part.lifeHours = part.damage > 0.0 ? totalSeconds / part.damage / 3600.0 : INFINITY;
    part.margin = part.damage > 0.0 ? 1.0 / part.damage : INFINITY;
    results.parts.push_back(std::move(part));
  }

  // Ranked by damage, the worst first; equal damage keeps the file's order.
  std::vector<std::size_t> order(results.parts.size());
  // Indices are sorted instead of parts because parts and bestCoefficients stay in file order and
  // are looked up by these indices below.
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return results.parts[a].damage > results.parts[b].damage;
  });
  std::vector<LifePart> ranked;
  for (const std::size_t i : order) ranked.push_back(std::move(results.parts[i]));
  results.parts = std::move(ranked);
  // A file-order index, not a rank. The order cannot be empty, as a file without parts has already
  // ended the run.
  const std::size_t worst = order.front();
  results.worstPart = parts[worst].refdes;
  results.worstAxis = "xyz"[bestCoefficients[worst].first];
  results.worstSpectrum = SampleSpectrum(*spectra.at(results.worstAxis), *psd,
                                         bestCoefficients[worst].second, units.toMm);

  // Why a figure may not be trusted.
  for (const LifeExposure& e : request.exposures) {
    const int axis = static_cast<int>(*life::ParseAxis(std::string(1, e.axis)));
    double mass = 0.0;
    for (const auto& mode : participation->modes)
      mass += mode.effectiveMass[static_cast<std::size_t>(axis)];
    // The share is per direction: modes holding 0.6 of a total mass of 1 in z give 60 % and a
    // warning for z, whatever x and y hold.
    const double share = mass / participation->totalMass;
    if (share < 0.8)
      Warn(results, participationPath,
           "the modes hold " + NumberText(100.0 * share) + " % of the total mass in " + e.axis +
               " (below 80 %): modes are missing, and the response in " + e.axis +
               " is underestimated; solve for more modes");
  }
  // Takes the last mode as the highest, so it relies on the participation listing modes by rising
  // frequency.
  const double highestMode = participation->modes.back().frequencyHz;
  // A profile that runs to 2000 Hz needs a mode at about 1429 Hz or higher to pass without this
  // warning.
  if (psd->HighestHz() > 1.4 * highestMode)
    Warn(results, request.profile,
         "the profile reaches " + NumberText(psd->HighestHz()) +
             " Hz, above 1.4 times the highest "
             "mode (" +
             NumberText(highestMode) +
             " Hz): the response above it is missing; solve for "
             "more modes");
  if (!unclassified.empty())
    Warn(results, JoinPath(dir, files::kPartBodies),
         std::to_string(unclassified.size()) +
             (unclassified.size() == 1 ? " part has" : " parts have") +
             " no package class, so c = 1 (leaded) is assumed: " + Names(unclassified) +
             "; give package_class or steinberg_c in the parts table");
  std::vector<std::string> outsideQ;
  for (const auto& mode : results.modes) {
    // The Q limits of 5 and 100 correspond to damping ratios of 0.1 and 0.005; a ratio of 0.05
    // gives Q 10 and passes.
    const double q = 1.0 / (2.0 * mode.zeta);
    if (q < 5.0 || q > 100.0)
      outsideQ.push_back(std::to_string(mode.mode) + " (Q " + NumberText(q) + ")");
  }
  if (!outsideQ.empty())
    Warn(results, dir,
         "the damping of mode" + std::string(outsideQ.size() == 1 ? " " : "s ") + Names(outsideQ) +
             " is outside Q = 5 to 100, where boards are found; check the damping");
  if (!longParts.empty())
    Warn(results, bboxPath,
         "Steinberg's criterion holds for parts small against the board; longer than half the "
         "board edge under them: " +
             Names(longParts));
  // Taken from the board line's outline, or from the mesh extent without one. At 1.6 mm thickness
  // the shorter span must reach 64 mm to pass.
  const double span = std::min(board.maxX - board.minX, board.maxY - board.minY) * units.toMm;
  if (results.thicknessMm > 2.4 || span < 40.0 * results.thicknessMm)
    Warn(results, dir,
         "the board is thick or stiff for Steinberg's criterion (" +
             NumberText(results.thicknessMm) + " mm thick, shorter span " + NumberText(span) +
             " mm; it was made for boards up to 2.4 mm thick and spans above 40 thicknesses): "
             "the allowable displacements may be too large");
  return results;
}

}  // namespace tqs
