// The importer's view of a frequency step: modes in order, each with its displacements and
// stresses.
#include "ccx/ccx_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "ccx/dat_reader.h"
#include "ccx/deck_node_parts.h"
#include "ccx/frd_reader.h"
#include "ccx/staged_directory.h"
#include "text/analysis_files.h"
#include "text/number_format.h"
#include "tqsolver/board_files.h"
#include "tqsolver/node_parts.h"
#include "tqsolver/run_lock.h"
#include "tqsolver/types.h"

namespace tqs::cli {
namespace {

// The solver's per-mode tables are indexed by mode number: they hold the modes 1 to 149.
constexpr int kMaxModes = TQS_MaxModes - 1;

// "superseded-<UTC time>", with a number after it when a folder of that name exists.
std::string SetAsideFolder(const std::filesystem::path& destination) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  // The stamp, such as 20250101T120000Z, takes 16 characters and the terminating null.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = std::string(kSupersededPrefix) + stamp;
  std::string name = base;
  std::error_code ec;
  // A second import within the same second gets the ending -2, the next one -3. A lookup that
  // fails counts as not existing and ends the loop.
  for (int n = 2; std::filesystem::exists(destination / name, ec); ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

std::string Number(double value) {
  std::string text;
  tqs::AppendShortest(text, value);
  return text;
}

// Takes the reader's events in file order and passes them on to the writer. An empty Status means
// go on; a filled one carries the message that ends the import. After a failure, Stopped() and
// OutputFailed() tell ImportCcx which kind of error to report.
class ImportHandler final : public FrdHandler {
 public:
  ImportHandler(const CcxImportOptions& options, std::string dir, std::string title,
                std::function<bool()> stopped)
      : options_(options),
        writer_(std::move(dir)),
        title_(std::move(title)),
        stopRequested_(std::move(stopped)) {}

  bool OutputFailed() const { return outputFailed_; }
  bool Stopped() const { return stopped_; }
  const CcxImportSummary& Summary() const { return summary_; }

  Status OnNodeBlock(long count) override {
    // Kept because the header of each later displacement and stress file repeats this count, and
    // the default number of equations is derived from it.
    summary_.nodes = count;
    std::string header = "id x y z (board frame: top face at z = 0, model z - ";
    tqs::AppendShortest(header, options_.boardTopZ);
    header += ')';
    return Written(writer_.BeginModel(count, header));
  }

  Status OnNode(int id, double x, double y, double z) override {
    // With boardTopZ 1.6, a node at z 1.6 is written at 0 and one at z 0 at -1.6.
    writer_.AddNode(id, x, y, z - options_.boardTopZ);
    return {};
  }

  Status OnNodesEnd() override { return Written(writer_.EndModel()); }

  Status OnResultBegin(const FrdResultBlock& block) override {
    // Asked once per result block, not per node, so a stop takes effect when the next block
    // begins.
    if (stopRequested_()) {
      stopped_ = true;
      return Stop("stopped");
    }
    const std::string record = block.name + " block";
    if (block.analysis != "MODAL") {
      return Stop(record + ": a result of a " +
                  (block.analysis.empty() ? std::string("step without analysis type")
                                          : block.analysis + " step") +
                  "; only the results of a frequency step (MODAL) are imported");
    }
    if (block.mode == 0) return Stop(record + ": no 1PMODE line gives its mode number");
    // A new mode number closes the previous mode. Its completeness is checked before the sequence,
    // so a missing block is reported as such and not as a wrong mode number.
    if (block.mode != mode_) {
      if (auto incomplete = CheckModeComplete()) return incomplete;
      // mode_ starts at 0, so the first mode must be 1. Going back is refused too: after mode 2
      // has begun, a late STRESS block of mode 1 stops the import.
      if (block.mode != mode_ + 1) {
        return Stop(record + " of mode " + std::to_string(block.mode) +
                    (mode_ == 0 ? std::string(": the first mode must be mode 1")
                                : " follows mode " + std::to_string(mode_) +
                                      ": modes must follow each other from 1"));
      }
      if (block.mode > kMaxModes) {
        return Stop("mode " + std::to_string(block.mode) + ": more than " +
                    std::to_string(kMaxModes) + " modes; ask for fewer in *FREQUENCY");
      }
      mode_ = block.mode;
      modeLine_ = block.firstLine;
      haveDisp_ = haveStress_ = false;
      // Modes are added without gaps from 1, so mode k is at index k - 1 and back() is the current
      // mode.
      summary_.modes.push_back({mode_, block.value});
    } else if (block.value != summary_.modes.back().hz) {
      // The comparison is exact: blocks of one mode must carry the same frequency. The list cannot
      // be empty here, since mode_ equals a nonzero block.mode only after an entry was added.
      return Stop(record + " of mode " + std::to_string(mode_) + ": frequency " +
                  Number(block.value) + " Hz differs from the mode's " +
                  Number(summary_.modes.back().hz) + " Hz at line " + std::to_string(modeLine_));
    }
    const std::string where = record + " of mode " + std::to_string(mode_);
    if (block.name == "DISP") {
      if (haveDisp_) return Stop(where + ": the mode has a second DISP block");
      if (block.valuesPerNode != 3) return WrongComponents(where, block.valuesPerNode, 3);
      haveDisp_ = true;
      current_ = Block::Displacements;
      // A block without a generalised mass gets the factor 1.0 in the header; the displacements
      // themselves are not scaled by it.
      return Written(
          writer_.BeginDisplacements(mode_, summary_.nodes, block.generalisedMass.value_or(1.0)));
    }
    if (block.name == "STRESS") {
      if (haveStress_) return Stop(where + ": the mode has a second STRESS block");
      // Six components are required because OnResultValues takes the first six for VonMises, which
      // reduces them to one stress per node.
      if (block.valuesPerNode != 6) return WrongComponents(where, block.valuesPerNode, 6);
      haveStress_ = true;
      current_ = Block::Stresses;
      return Written(writer_.BeginStresses(mode_, block.value, summary_.nodes));
    }
    // ERROR and any further requested result: well formed, but not needed by the solver.
    current_ = Block::Skipped;
    return {};
  }

  Status OnResultValues(int nodeId, std::span<const double> values) override {
    switch (current_) {
      case Block::Displacements:
        // The indexes rely on OnResultBegin, which made this block current only after finding
        // three values per node.
        writer_.AddDisplacement(nodeId, values[0], values[1], values[2]);
        break;
      case Block::Stresses:
        writer_.AddStress(nodeId, VonMises(values.first<6>()));
        break;
      case Block::Skipped:
        break;
    }
    return {};
  }

  Status OnResultEnd(const FrdResultBlock& /*block*/) override {
    // Resetting current_ before closing means that values arriving outside a block are ignored and
    // a file group is ended only once.
    Block ended = std::exchange(current_, Block::Skipped);
    if (ended == Block::Displacements) return Written(writer_.EndDisplacements());
    if (ended == Block::Stresses) return Written(writer_.EndStresses());
    return {};
  }

  // The results file is written last, from the collected summary, and only after the final mode is
  // known to be complete; no later block would trigger that check.
  Status OnEnd() override {
    if (summary_.nodes == 0) return Stop("no node block, or no node in it");
    if (mode_ == 0) {
      return Stop("no mode results: write the step with *FREQUENCY, *NODE FILE U and *EL FILE S");
    }
    if (auto incomplete = CheckModeComplete()) return incomplete;
    // 1000 nodes give 3000 equations by default. The long long factor keeps the product from
    // overflowing where long has 32 bits.
    summary_.equations = options_.equations.value_or(3LL * summary_.nodes);
    return Written(writer_.WriteResults(title_, summary_.equations, summary_.modes));
  }

 private:
  enum class Block { Skipped, Displacements, Stresses };

  static Status Stop(std::string message, long line = 0) {
    return FrdStop{std::move(message), line};
  }

  static Status WrongComponents(const std::string& where, int found, int expected) {
    return Stop(where + ": " + std::to_string(found) + " stored components per node, " +
                std::to_string(expected) + " expected");
  }

  // Turns the writer's answer into a Status and remembers that the output failed, so that
  // ImportCcx does not blame the result file.
  Status Written(bool ok) {
    if (ok) return {};
    outputFailed_ = true;
    return Stop(writer_.Error());
  }

  Status CheckModeComplete() const {
    // Mode 0 means that no mode has begun, so there is nothing to complete.
    if (mode_ == 0 || (haveDisp_ && haveStress_)) return {};
    // A mode with neither block, for instance one with only an ERROR block, is reported as lacking
    // DISP.
    return Stop("mode " + std::to_string(mode_) + " (its results begin at line " +
                std::to_string(modeLine_) + ") has no " + (haveDisp_ ? "STRESS" : "DISP") +
                " block; request *NODE FILE U and *EL FILE S");
  }

  // Held by reference, so the options must outlive the handler.
  const CcxImportOptions& options_;
  AnalysisDirWriter writer_;
  std::string title_;
  CcxImportSummary summary_;
  std::function<bool()> stopRequested_;
  bool stopped_ = false;
  bool outputFailed_ = false;
  int mode_ = 0;
  long modeLine_ = 0;
  bool haveDisp_ = false;
  bool haveStress_ = false;
  Block current_ = Block::Skipped;
};

bool Readable(const std::string& path) {
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) return false;
  std::fclose(probe);
  std::error_code ec;
  // On some platforms fopen succeeds on a directory, so opening alone does not prove that this is
  // a file.
  return !std::filesystem::is_directory(path, ec);
}

// The .dat's modes must be the .frd's: as many, at the same frequencies (the .dat prints seven
// digits). The file then takes the .frd's more precise frequencies.
std::optional<CcxImportError> MatchModes(const std::string& dat, TQS_ModalParticipation& data,
                                         const std::vector<TQS_ModeFrequency>& modes) {
  // Relative tolerance: at 100 Hz the two may differ by 0.0002 Hz. Rounding to seven digits
  // changes a value by at most 5e-7 of itself, well within it.
  constexpr double kPrinted = 2e-6;
  if (data.modes.size() != modes.size()) {
    return CcxImportError{CcxImportError::Kind::Data, dat, 0,
                          "lists " + std::to_string(data.modes.size()) +
                              " modes, the result file " + std::to_string(modes.size()) +
                              ": the two files are not of the same run"};
  }
  // Modes are paired by position; the .dat's own mode number appears only in the message. At 0 Hz
  // the tolerance is zero too, so the frequencies must be equal.
  for (std::size_t i = 0; i < modes.size(); ++i) {
    TQS_ModeParticipation& m = data.modes[i];
    if (std::abs(m.frequencyHz - modes[i].hz) > kPrinted * modes[i].hz) {
      return CcxImportError{CcxImportError::Kind::Data, dat, 0,
                            "mode " + std::to_string(m.mode) + " at " + Number(m.frequencyHz) +
                                " Hz, in the result file at " + Number(modes[i].hz) +
                                " Hz: the two files are not of the same run"};
    }
    m.frequencyHz = modes[i].hz;
  }
  return std::nullopt;
}

}  // namespace

// A single normal stress of 100 gives differences 100, 0 and -100, hence the root of 10000, which
// is 100. A single shear stress of 100 gives the root of 30000, about 173.2.
double VonMises(std::span<const double, 6> s) {
  const double a = s[0] - s[1];
  const double b = s[1] - s[2];
  const double c = s[2] - s[0];
  return std::sqrt(0.5 * (a * a + b * b + c * c) + 3.0 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]));
}

// The tests run in order, so a name that fits both groups is replaced and not set aside. A name
// that fits neither is kept, which protects files the import does not know.
ImportFate FateInImport(std::string_view name) {
  // What an import writes, temporaries of dead writers, and the lock file that holds the
  // directory on Windows.
  if (files::IsImportResultName(name) || files::IsTemporaryName(name) || name == files::kLockFile) {
    return ImportFate::Replace;
  }
  // What runs of the solver, the life analysis, the map and the report wrote from the old
  // results: kept for the engineer, but out of the way, for a failed-parts file in place would be
  // answered from instead of calculating, and a summary log would have the new runs appended to
  // the old ones.
  if (files::IsRunOutputName(name) || name == files::kTransitionTrace ||
      name == files::kDefaultMap || name == files::kDefaultReport) {
    return ImportFate::SetAside;
  }
  return ImportFate::Keep;
}

// A failed removal is not reported; ImportCcx finds out by looking whether the directory still
// exists.
void RemoveLeftBehind(const std::string& leftBehind) {
  std::error_code ec;
  if (!leftBehind.empty()) std::filesystem::remove_all(leftBehind, ec);
}

// Works in three stages: read the side inputs, build everything in a staged directory, then swap
// it in with Commit. An error returned before Commit leaves the existing analysis files in place,
// so new steps that can fail belong before it.
std::optional<CcxImportError> ImportCcx(const CcxImportOptions& options,
                                        CcxImportSummary& summary) {
  using Kind = CcxImportError::Kind;
  // A null entry stands for an option not given. Checking all paths first reports a missing file
  // before any waiting for the lock.
  for (const std::string* path : {&options.frdPath, options.datPath ? &*options.datPath : nullptr,
                                  options.deckPath ? &*options.deckPath : nullptr}) {
    if (path != nullptr && !Readable(*path)) {
      return CcxImportError{Kind::Input, *path, 0, "cannot be opened for reading"};
    }
  }
  std::optional<TQS_ModalParticipation> participation;
  if (options.datPath) {
    TQS_FileError failure;
    participation = ReadDatModalData(*options.datPath, failure);
    if (!participation) {
      return CcxImportError{Kind::Data, failure.file, failure.line, failure.message};
    }
  }
  // The callback is optional; an empty one must not be called, so it counts as never asking for a
  // stop.
  const auto stopped = [&] { return options.stopRequested && options.stopRequested(); };
  const std::filesystem::path destination = ResolvedDestination(options.outDir);
  TQS_RunLock lock;
  std::error_code ec;
  // The order of the conditions matters: a destination that does not exist is not locked, and dead
  // working directories are removed only while this import holds the lock itself.
  if (std::filesystem::is_directory(destination, ec) &&
      lock.Acquire(destination.string(), true) == TQS_RunLock::Locked &&
      options.removeDeadWorkingDirectories) {
    RemoveDeadWorkingDirectories(destination);
  }
  // Read under the lock, so that the parts are those of the directory the import replaces.
  std::optional<std::vector<TQS_NodePart>> nodeParts;
  if (options.deckPath) {
    // Read from the existing destination, not the staged directory, so an import with a deck needs
    // a bbox.txt already there.
    const std::string bbox = (destination / files::kBBox).string();
    const auto outlines = TQS_ReadPartOutlines(bbox);
    if (!outlines) {
      return CcxImportError{Kind::Input, bbox, 0,
                            "cannot be read; the deck's element sets are matched to its parts"};
    }
    std::vector<std::string> designators;
    for (const TQS_PartOutline& p : *outlines) designators.push_back(p.refdes);
    std::string failure;
    nodeParts = NodePartsFromDeck(*options.deckPath, designators, failure);
    if (!nodeParts) return CcxImportError{Kind::Data, "", 0, failure};
  }
  std::string error;
  auto staged = StagedDirectory::Create(destination, error);
  if (!staged) return CcxImportError{Kind::Output, "", 0, error};

  const std::string title = "CalculiX frequency step " +
                            std::filesystem::path(options.frdPath).filename().string() +
                            ", imported by tqs import-ccx";
  ImportHandler handler(options, staged->Path().string(), title, stopped);
  if (auto failure = ReadFrd(options.frdPath, handler)) {
    // ReadFrd returns a failure for a stop and for a failed write as well, so the handler's flags
    // are asked before the failure is taken as bad data.
    if (handler.Stopped()) return CcxImportError{Kind::Stopped, "", 0, "stopped"};
    if (handler.OutputFailed()) return CcxImportError{Kind::Output, "", 0, failure->message};
    return CcxImportError{Kind::Data, failure->file, failure->line, failure->message};
  }
  if (participation) {
    // Checked only now because the limit needs the node count of the .frd. For 1000 nodes, 3000
    // equations pass and 3001 are refused; a missing number is refused as well.
    if (!options.equations || *options.equations > 3LL * handler.Summary().nodes) {
      return CcxImportError{
          Kind::Data, *options.datPath, 0,
          options.equations
              ? std::string(kIncompatibleModesParticipation) + ": ccx solved " +
                    std::to_string(*options.equations) + " equations for " +
                    std::to_string(handler.Summary().nodes) +
                    " nodes, more than three a node. Mesh with C3D20R, or import without --dat"
              : "needs the number of equations ccx printed (--equations), which tells whether "
                "the model has incompatible-mode elements (C3D8I), whose participation factors "
                "ccx 2.20 prints wrong"};
    }
    // Must come before the file is written: besides comparing, MatchModes puts the .frd's
    // frequencies into participation.
    if (auto mismatch = MatchModes(*options.datPath, *participation, handler.Summary().modes)) {
      return mismatch;
    }
    const std::string path = (staged->Path() / files::kModalParticipation).string();
    if (!TQS_WriteModalParticipation(path, *participation)) {
      return CcxImportError{Kind::Output, "", 0, path + ": cannot be written"};
    }
  }
  if (nodeParts) {
    const std::string path = (staged->Path() / files::kNodeParts).string();
    if (!TQS_WriteNodePartsFile(path, *nodeParts)) {
      return CcxImportError{Kind::Output, "", 0, path + ": cannot be written"};
    }
  }
  // Overwrites the caller's whole summary, clearing anything left from an earlier import; the
  // fields the handler does not know are filled in afterwards.
  summary = handler.Summary();
  summary.participation = participation.has_value();
  if (nodeParts) summary.partNodes = static_cast<long>(nodeParts->size());
  // At this point setAside, setAsideDir and leftBehind are still empty, since they are known only
  // after the swap.
  if (options.beforeSwap) options.beforeSwap(staged->Path(), summary);
  // The last chance to stop, which also catches a request made during beforeSwap. From here on the
  // callback is not asked again.
  if (stopped()) return CcxImportError{Kind::Stopped, "", 0, "stopped"};
  const std::string setAsideDir = SetAsideFolder(destination);
  const auto fate = [](const std::filesystem::path& name) {
    // The switch has no default, so a compiler can warn when a new ImportFate is not handled;
    // SetAside leaves it for the return below.
    switch (FateInImport(name.string())) {
      case ImportFate::Keep:
        return StagedDirectory::Fate::Keep;
      case ImportFate::Replace:
        return StagedDirectory::Fate::Drop;
      case ImportFate::SetAside:
        break;
    }
    return StagedDirectory::Fate::SetAside;
  };
  if (!staged->Commit(fate, setAsideDir, summary.setAside, error)) {
    return CcxImportError{Kind::Output, "", 0, error};
  }
  // Sorted so that the list does not depend on the order in which the directory was read.
  std::sort(summary.setAside.begin(), summary.setAside.end());
  // Holds the bare folder name, not a path, and stays empty when nothing was moved.
  if (!summary.setAside.empty()) summary.setAsideDir = setAsideDir;
  // The lock of the old directory goes first: on Windows it is a file in it.
  lock.Release();
  summary.leftBehind = staged->LeftBehind().string();
  RemoveLeftBehind(summary.leftBehind);
  // A path that remains tells the caller to call RemoveLeftBehind again after releasing its own
  // lock.
  if (!std::filesystem::exists(summary.leftBehind, ec)) summary.leftBehind.clear();
  return std::nullopt;
}

}  // namespace tqs::cli
