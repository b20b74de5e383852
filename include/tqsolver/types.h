// Result codes, severities and the enumerations of the settings record, shared by host and library.
#pragma once

// Every enumeration has a fixed 32-bit underlying type: the setters store any value a host passes,
// and out-of-range values must stay well-defined when they are written back to the parameters file.

// Result of TQS_Solver2::Calculate and of every stage of a run; a result that must be looked at.
// (clang-format cannot lay out an attributed enumeration.)
// clang-format off
enum [[nodiscard]] ETQS_RetVal : int {
  ETQS_No_Error = 0,
  ETQS_Summary_Error = 1,
  ETQS_BBox_Error = 2,
  ETQS_Model_Error = 3,
  ETQS_Mode_File_Error = 4,
  ETQS_Results_Error = 5,
  ETQS_Mode_Results_Error = 6,
};
// clang-format on

// Severity of a part, overall or in one mode.
enum ETQS_PartFailure : int {
  ETQS_No_Failure = 0,
  ETQS_LS_Failure = 1,
  ETQS_HS_Failure = 2,
  ETQS_Failure = 3,
};

// Which analysis the host asks for (TQSSolverConfig).
enum _tq_solver_value : int {
  ETQ_Transition = 1,
  ETQ_Stress = 2,
};

// Sensitivity grade of the settings record; written to the parameters file, read by no analysis.
enum _tq_sensitivity : int {
  ETQ_Sensitivity_Low = 1,
  ETQ_Sensitivity_Mid = 2,
  ETQ_Sensitivity_High = 3,
};

// The analysis a run performs, derived from the solver value (TQS_Config::get_TMA).
enum ETQS_TMA : int {
  ETQS_TMA_Transition = 0,
  ETQS_TMA_Stress = 1,
};

// Parameters that no stage reads; their only values are the defaults.
enum ETQS_FRR : int { ETQS_FRR_Default = 1500 };
enum ETQS_MSM : int { ETQS_MSM_Default = 0 };

// Capacity of every per-mode array: mode numbers 1 to 149 fit, index 0 is never used.
inline constexpr int TQS_MaxModes = 150;
