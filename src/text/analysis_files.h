// The names of the files in an analysis directory, and the headings of the run summary log that
// the tools read back: one home for them, used by the library and by every tool.
#pragma once

#include <string>
#include <string_view>

#include "tqsolver/modal_participation.h"

namespace tqs::files {

// Inputs.
inline constexpr std::string_view kResults = "results.qslv";
inline constexpr std::string_view kModel = "model.qmod";
inline constexpr std::string_view kBBox = "bbox.txt";
inline constexpr std::string_view kSimplifiedBBox = "bbox_simplified.txt";
inline constexpr std::string_view kParameters = "parameters.txt";
inline constexpr std::string_view kStaticPartData = "TQ_PartData.log";
// Participation factors and effective masses per mode, from the solver's printout.
inline constexpr std::string_view kModalParticipation = TQS_ModalParticipationFileName;

// Outputs.
inline constexpr std::string_view kFailedParts = "FailedParts.txt";
inline constexpr std::string_view kSummaryLog = "summary.log";
inline constexpr std::string_view kSolverLog = "solver.log";
inline constexpr std::string_view kStressPartData = "ZN_SMA_PartData.log";
inline constexpr std::string_view kTransitionPartData = "ZN_DMA_PartData.log";
inline constexpr std::string_view kTransitionTrace = "transition_trace.log";
// "ZN_Trans_" designator ".log", one per part of the transition analysis.
inline constexpr std::string_view kTransitionLogPrefix = "ZN_Trans_";
inline constexpr std::string_view kTransitionLogSuffix = ".log";

// "result-" n ".qstr": the stress analysis's file of mode n.
inline std::string StressFileName(int mode) { return "result-" + std::to_string(mode) + ".qstr"; }

// "result-" n ".qdis": the file the preflight requires for mode n of the transition analysis.
inline std::string DisplacementMarkerFileName(int mode) {
  return "result-" + std::to_string(mode) + ".qdis";
}

// ".d" and the mode number with at least two digits (.d01, .d09, .d10, .d123): the file the
// transition analysis reads the displacements of mode n from.
inline std::string DisplacementFileName(int mode) {
  return (mode < 10 ? ".d0" : ".d") + std::to_string(mode);
}

// Whether `name` is a file of an analysis directory that a run or a static check reads or
// writes: the inputs, the per-mode files, the outputs and the transition logs. No other output
// (a board map, a report) may take such a name in the directory.
inline bool IsRunFileName(std::string_view name) {
  for (const std::string_view fixed :
       {kResults, kModel, kBBox, kSimplifiedBBox, kParameters, kStaticPartData, kModalParticipation,
        kFailedParts, kSummaryLog, kSolverLog, kStressPartData, kTransitionPartData,
        kTransitionTrace}) {
    if (name == fixed) return true;
  }
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (name.starts_with("result-") && (name.ends_with(".qstr") || name.ends_with(".qdis"))) {
    return digits(name.substr(7, name.size() - 12));
  }
  if (name.starts_with(".d") && name.size() >= 4) return digits(name.substr(2));
  return name.starts_with(kTransitionLogPrefix) && name.ends_with(kTransitionLogSuffix);
}

// Headings of the run summary log. Every run appends, so a reader takes the section after the
// last mode-count line.
inline constexpr std::string_view kSummaryModeCount = "# Frequencies: ";
inline constexpr std::string_view kSummaryModeTableHeader =
    "Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor";
inline constexpr std::string_view kSummaryStressParameters = "SMA parameters:";
inline constexpr std::string_view kSummaryTransitionParameters = "DMA parameters:";

}  // namespace tqs::files
