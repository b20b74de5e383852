// The analysis parameters in one table, with every default the library and its tools start from,
// and the parameters file's pure reader. The table drives the reading and the writing of the
// parameters file, the run report's parameter table and `tqs params`; a parameter is added here
// (and, for a member of TQS_Config, to the binding in src/config/analysis_config.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/export.h"

// The tolerance of every geometric comparison until a host sets another: the settings record's
// epsilon, TQS_Solver2::epsilon and the process settings start from it.
inline constexpr double TQS_kDefaultEpsilon = 0.0001;
// The board thickness, in the model's length unit, when a tool is given none.
inline constexpr double TQS_kDefaultBoardThickness = 1.6;

// The defaults of the parameters of TQS_Config (FRR and MSM default to ETQS_FRR_Default and
// ETQS_MSM_Default of types.h).
inline constexpr double TQS_kDefaultCIB = 0.5;
inline constexpr int TQS_kDefaultNOM = 10;
inline constexpr int TQS_kDefaultMSL = 3;
inline constexpr int TQS_kDefaultCOM = 110;
inline constexpr double TQS_kDefaultCBAL = 1.0;
inline constexpr double TQS_kDefaultMOW = 0.5;
inline constexpr int TQS_kDefaultTHL = 4;
inline constexpr std::array<double, 4> TQS_kDefaultTHS = {1.0, 2.0, 3.0, 4.0};
inline constexpr double TQS_kDefaultMOL = 4.0;
inline constexpr double TQS_kDefaultCHL = 1.0;
inline constexpr std::array<int, 3> TQS_kDefaultSTHL = {2, 3, 3};
inline constexpr std::array<double, 3> TQS_kDefaultSTHT = {0.99, 0.97, 0.95};

enum TQS_ParameterType : int {
  // Read as an int: "2.9" sets 2.
  TQS_WholeParameter = 0,
  TQS_RealParameter = 1,
};

// One parameter that a run uses.
struct TQS_Parameter {
  // The parameters file's key; empty for a parameter no key sets. A key of a file names the
  // parameter when it begins with this ("Solver_MOLX" sets MOL).
  std::string_view key;
  // The unit `tqs params` prints.
  std::string_view unit;
  // What the run report calls it; consecutive parameters of one label share its row.
  std::string_view label;
  // "stress", "transition" or "both".
  std::string_view analysis;
  double defaultValue;
  TQS_ParameterType type;
  // The member of TQS_Config that holds it.
  std::string_view member;
  // The parameters file written by a run: the empty lines, then the heading (when there is one),
  // that come before the parameter's line.
  int emptyLinesBefore = 0;
  std::string_view headingBefore = {};
};

// In the order of the run report. The keyed ones are also in the order a file's key is matched
// against them (the first match wins) and the order of the lines of a written parameters file.
inline constexpr std::array<TQS_Parameter, 15> TQS_kParameters = {{
    {"Solver_CBAL", "degrees", "Component to board angle limit (degrees)", "transition",
     TQS_kDefaultCBAL, TQS_RealParameter, "CBAL", 1, "#Solver DMA Parameters"},
    {"", "weight", "Mode order weight", "transition", TQS_kDefaultMOW, TQS_RealParameter, "MOW"},
    {"", "weighted modes", "Grading thresholds of the weighted count", "transition",
     TQS_kDefaultTHS[1], TQS_RealParameter, "THS[1]"},
    {"", "weighted modes", "Grading thresholds of the weighted count", "transition",
     TQS_kDefaultTHS[2], TQS_RealParameter, "THS[2]"},
    {"", "weighted modes", "Grading thresholds of the weighted count", "transition",
     TQS_kDefaultTHS[3], TQS_RealParameter, "THS[3]"},
    {"Solver_MOL", "mode number", "Mode order limit", "both", TQS_kDefaultMOL, TQS_RealParameter,
     "MOL", 2, "#Solver SMA Parameters"},
    {"", "percent", "Outline growth into the outer box (%)", "both", TQS_kDefaultCOM,
     TQS_WholeParameter, "COM"},
    {"Solver_CHL", "model length unit", "Component height limit", "stress", TQS_kDefaultCHL,
     TQS_RealParameter, "CHL"},
    {"Solver_STHL1", "weighted modes", "Stress threat weight limit 1", "stress",
     TQS_kDefaultSTHL[0], TQS_WholeParameter, "STHL[0]", 1},
    {"Solver_STHL2", "weighted modes", "Stress threat weight limit 2", "stress",
     TQS_kDefaultSTHL[1], TQS_WholeParameter, "STHL[1]"},
    {"Solver_STHL3", "weighted modes", "Stress threat weight limit 3", "stress",
     TQS_kDefaultSTHL[2], TQS_WholeParameter, "STHL[2]"},
    {"Solver_STHT1", "share of the mode's peak", "Stress threat weight threshold 1", "stress",
     TQS_kDefaultSTHT[0], TQS_RealParameter, "STHT[0]", 1},
    {"Solver_STHT2", "share of the mode's peak", "Stress threat weight threshold 2", "stress",
     TQS_kDefaultSTHT[1], TQS_RealParameter, "STHT[1]"},
    {"Solver_STHT3", "share of the mode's peak", "Stress threat weight threshold 3", "stress",
     TQS_kDefaultSTHT[2], TQS_RealParameter, "STHT[2]"},
    {"", "model length unit", "Board margin of the node tests", "stress", TQS_kDefaultCIB,
     TQS_RealParameter, "CIB"},
}};
// The empty lines of a written parameters file after its last parameter, before the settings.
inline constexpr int TQS_kParametersFileEmptyLinesAfter = 2;

// One line of a parameters file that sets a parameter.
struct TQS_ParameterSetting {
  // The row of TQS_kParameters it sets.
  std::size_t parameter = 0;
  // The value as the run takes it (a whole number for a whole parameter).
  double value = 0.0;
  // From 1.
  long line = 0;
};

// The parameters file of an analysis directory, which a run reads when no other is named.
inline constexpr std::string_view TQS_ParametersFileName = "parameters.txt";
inline bool TQS_IsParametersFileName(std::string_view name) {
  return name == TQS_ParametersFileName;
}

// The settings of the parameters file at `path` in the order of its lines, by the rules a run
// reads it with: comments, empty lines and keys that name no parameter are passed over, a value
// that is not a number sets nothing and is reported as a warning. Later lines of a key win. The
// file is only read. Empty when it is missing, or when it cannot be opened or read to its end
// (reported as an error with the system's reason).
[[nodiscard]] TQS_API std::optional<std::vector<TQS_ParameterSetting>> TQS_ReadParametersFile(
    const std::string& path);

// The parameters file of a run on the analysis directory `dir` when none is named: its
// parameters.txt when that is a file, otherwise none (empty), so that a run never creates one.
[[nodiscard]] TQS_API std::string TQS_DirectoryParametersFile(const std::string& dir);
