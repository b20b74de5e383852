// The results file of an analysis directory ("results.qslv"), as an importer of a modal analysis
// writes it and a run reads it:
//
//   <title>
//   Number of equations : 1234
//   ----------------------
//   Mode  Frequency (Hz)
//   ----------------------
//   Mode 1 Freq 633.952
//   ...
//
// A run reads the number of equations from the fifth word of the line that begins with "Number of
// equations", and a frequency line (a word, the mode number, a word, the frequency) from every
// line after the second separator line, whose first word is exactly 22 hyphens.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tqsolver/export.h"

inline constexpr std::string_view TQS_ResultsFileName = "results.qslv";
inline bool TQS_IsResultsFileName(std::string_view name) { return name == TQS_ResultsFileName; }

struct TQS_ModeFrequency {
  int mode = 0;
  double hz = 0.0;
};

// The whole file: `title`, the equations line and one frequency line per mode, each frequency in
// the shortest text that reads back as the same double.
TQS_API std::string TQS_ResultsFileText(std::string_view title, long long equations,
                                        std::span<const TQS_ModeFrequency> modes);
