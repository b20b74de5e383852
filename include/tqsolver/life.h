// The random-vibration life of every part of a board: a base-acceleration profile applied in one
// or more axes for a time each, the board's relative displacement under every part by modal
// superposition of the modes of the analysis directory, Steinberg's allowable displacement and
// the three-band Miner damage. Units at this interface: lengths in mm, frequencies in Hz, times in
// seconds (life in hours), profiles in g²/Hz, whatever units the model itself was built in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/export.h"
#include "tqsolver/parameters.h"

namespace tqs {

// The consistent units the model was built in: tqs model builds in mm, t and s.
enum class ModelUnits { MillimetreTonneSecond, MetreKilogramSecond };

struct LifeExposure {
  char axis = 'z';  // 'x', 'y' or 'z': the direction the base shakes in
  double seconds = 0.0;
};

struct LifeRequest {
  std::string analysisDir;
  // A built-in profile's name (LifeProfileNames) or the path of a CSV file of breakpoints.
  std::string profile;
  std::vector<LifeExposure> exposures;
  // Every mode's damping ratio; unset: Q = √fₙ, ζ = 1/(2√fₙ).
  std::optional<double> zeta;
  // A file of "mode,zeta" lines (with that header) overriding the damping of the modes it names.
  std::string dampingFile;
  ModelUnits units = ModelUnits::MillimetreTonneSecond;
  // Used only when the analysis directory does not give it (the board line of
  // bbox_simplified.txt), in the model's units.
  double boardThickness = TQS_kDefaultBoardThickness;
};

// One mode as the response used it.
struct LifeMode {
  int mode = 0;
  double frequencyHz = 0.0;
  double zeta = 0.0;
};

// A part's response and damage in one exposure.
struct LifeAxisResult {
  char axis = 'z';
  double seconds = 0.0;
  double sigmaMm = 0.0;       // RMS relative displacement of the board under the part's centre
  double upCrossingHz = 0.0;  // ν₀⁺ = √(m₂/m₀)
  double strainRms = 0.0;     // κ·h/2 along the part's length, RMS (0 when not measurable)
  double damage = 0.0;        // three-band Miner damage of the exposure
};

struct LifePart {
  std::string refdes;
  std::string packageClass;  // empty when the parts table gives none (c = 1 is assumed)
  double steinbergC = 1.0;
  double boardEdgeMm = 0.0;      // B: the board's span through the part along its length
  double lengthMm = 0.0;         // L
  int nodes = 0;                 // board-face nodes the measure used
  bool nearestNodes = false;     // fewer than three nodes in the footprint: the nearest were used
  double z3SigmaMm = 0.0;        // 3σ of the exposure with the largest response
  double zAllowMm = 0.0;         // Steinberg's allowable 3σ displacement
  double cyclesToFailure = 0.0;  // N(Z₃σ) = 2·10⁷·(Z_allow/Z₃σ)^6.4
  double damage = 0.0;           // summed over the exposures (Miner)
  double lifeHours = 0.0;        // the exposures' total time over the damage
  double margin = 0.0;           // 1/damage: how often the exposures could be repeated
  std::vector<LifeAxisResult> axes;
};

// The response of the worst part, sampled for plots.
struct LifeSpectrumPoint {
  double frequencyHz = 0.0;
  double inputG2PerHz = 0.0;
  double responseMm2PerHz = 0.0;
  double transmissibility = 0.0;
};

struct LifeResults {
  std::string profile;  // the name, or the file as given
  double profileGrms = 0.0;
  std::vector<std::pair<double, double>> profilePoints;  // (Hz, g²/Hz)
  std::string units;                                     // "mm-t-s" or "m-kg-s"
  double thicknessMm = 0.0;
  std::vector<LifeExposure> exposures;
  std::vector<LifeMode> modes;
  // Why a figure may not be trusted, as reported on the diagnostics channel.
  std::vector<std::string> warnings;
  // Ranked: the largest damage first.
  std::vector<LifePart> parts;
  std::string worstPart;
  char worstAxis = 'z';
  std::vector<LifeSpectrumPoint> worstSpectrum;
};

// The life of every part of request.analysisDir. Every fault of the inputs is an error on the
// diagnostics channel naming the file and the line, and gives nothing; warnings about the
// figures' validity go to the channel too and into the results.
[[nodiscard]] TQS_API std::optional<LifeResults> ComputeLife(const LifeRequest& request);

// "life_results.txt", the file ComputeLife's results are kept in inside the analysis directory.
inline constexpr std::string_view kLifeResultsFileName = "life_results.txt";
inline bool IsLifeResultsFileName(std::string_view name) { return name == kLifeResultsFileName; }
TQS_API std::string LifeResultsFileName();
// Writes the results to the file at `path`, complete, then replacing an earlier file; false
// (reported as an output failure) when it could not. Inside an analysis directory the caller
// holds the directory's run lock.
[[nodiscard]] TQS_API bool WriteLifeResultsFile(const std::string& path,
                                                const LifeResults& results);
// The results in the file at `path`, read without process settings and without writing: nothing
// when there is no file, or (with an error on the channel naming the line) when it cannot be
// opened or read to its end or is not a complete life results file.
[[nodiscard]] TQS_API std::optional<LifeResults> ReadLifeResultsFile(const std::string& path);

// The names of the built-in profiles, and one's breakpoints, overall level and source.
TQS_API std::vector<std::string> LifeProfileNames();
struct LifeProfileInfo {
  std::string name;
  std::string title;
  std::string source;
  double grms = 0.0;
  std::vector<std::pair<double, double>> points;
};
[[nodiscard]] TQS_API std::optional<LifeProfileInfo> LifeProfile(const std::string& name);

// Steinberg's c of a package class word (bga 1.75; leadless, lccc, qfn, dfn 2.25; leaded, dip,
// qfp, soic 1.0; axial, fine-pitch 0.75; any case), nothing for another word; and those words.
[[nodiscard]] TQS_API std::optional<double> LifePackageConstant(const std::string& packageClass);
TQS_API std::string LifePackageClassWords();

// "30min", "2h", "1h30min", "90s", "2d": the seconds; nothing when it cannot be read.
[[nodiscard]] TQS_API std::optional<double> ParseLifeDuration(const std::string& text);

}  // namespace tqs
