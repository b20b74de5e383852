// The modal data a response to a base motion needs, beside the mode shapes: per mode its
// participation factors and effective modal masses in x, y and z, and the board's total mass.
// They come from the solver's printout of a frequency step (ccx's .dat file) and are kept in the
// analysis directory as "modal_participation.txt":
//
//   mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z
//   1 633.952 2.7911e-09 5.577807e-09 0.003999608 7.79024e-18 3.111193e-17 1.599686e-05
//   ...
//   total_mass 2.433454e-05
//
// Units are the model's: with tqs model's mm, t and s a mass is in t and a participation factor
// (gamma = phi^T M r for mass-normalised modes phi) in sqrt(t). The effective modal mass is
// gamma squared. The mode shapes in the displacement files are kept as the solver wrote them,
// mass-normalised (phi^T M phi = 1), so that phi * gamma is the mode's share of the displacement
// per unit of base motion in the model's units.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/export.h"
#include "tqsolver/file_error.h"

// The file's name in an analysis directory and its first line.
inline constexpr std::string_view TQS_ModalParticipationFileName = "modal_participation.txt";
inline bool TQS_IsModalParticipationFileName(std::string_view name) {
  return name == TQS_ModalParticipationFileName;
}
inline constexpr std::string_view TQS_ModalParticipationHeader =
    "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z";

struct TQS_ModeParticipation {
  int mode = 0;  // 1, 2, ... in file order
  double frequencyHz = 0.0;
  std::array<double, 3> gamma{};          // participation factors in x, y, z
  std::array<double, 3> effectiveMass{};  // effective modal masses in x, y, z
};

struct TQS_ModalParticipation {
  std::vector<TQS_ModeParticipation> modes;
  // The mass the base motion moves: the largest of the solver's total effective masses in x, y
  // and z (they differ only when a support holds some directions and not others).
  double totalMass = 0.0;
};

// Whether `text` begins with the file's header line: a cheap test of what a file is.
TQS_API bool TQS_IsModalParticipationText(std::string_view text);

// Reads the file's text; `file` only names it in the error. Every line is checked: the header,
// modes numbered from 1 in order with nine fields each, finite numbers, frequencies above zero and
// not decreasing, masses not negative, then the total mass above zero and nothing after it but
// empty lines. Empty, with `error` set, at the first fault.
[[nodiscard]] TQS_API std::optional<TQS_ModalParticipation> TQS_ParseModalParticipation(
    std::string_view text, std::string_view file, TQS_FileError& error);

// Reads the file at `path`; a missing or unreadable file is an error of line 0.
[[nodiscard]] TQS_API std::optional<TQS_ModalParticipation> TQS_ReadModalParticipation(
    const std::string& path, TQS_FileError& error);

// The file's text, numbers in the shortest form that reads back as the same double.
TQS_API std::string TQS_FormatModalParticipation(const TQS_ModalParticipation& data);

// Writes the file at `path`, complete-then-replace. False when it could not be written; the
// failure is reported on the diagnostics channel (subject Output) and an earlier file survives.
[[nodiscard]] TQS_API bool TQS_WriteModalParticipation(const std::string& path,
                                                       const TQS_ModalParticipation& data);
