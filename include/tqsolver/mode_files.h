// The per-mode files of an analysis directory, as an importer of a modal analysis writes them and
// the analyses read them, their names and the recogniser of a name:
//
//   "result-" n ".qstr", the stress analysis's file of mode n:
//     Node von-Mises-stress of mode <n> at <frequency> Hz, <nodes> nodes
//     <id> <stress>                       stress with nine significant digits
//   ".d" nn (and "result-" n ".qdis", the same text), the displacements of mode n:
//     Displacements of mode <n> <nodes> 3 <factor> mass-normalised
//     <id> <dx> <dy> <dz>                 as the solver gave them, in the shortest exact text
//
// A run reads the stress file's node lines after its header, and of the displacement header only
// its factor (three words, three integers, the factor and a word). The writer's pieces append to a
// line being built, so that an importer streams every node into its own output file. The files
// are parsed in one place (src/input/mode_files): a run, the life analysis and, through
// TQS_ReadModeShape (tqsolver/mode_shapes.h), every tool read them with the same reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tqsolver/export.h"

// The names' parts: "result-" n ".qstr", "result-" n ".qdis", and ".d" with the mode number in at
// least two digits.
inline constexpr std::string_view TQS_ModeFilePrefix = "result-";
inline constexpr std::string_view TQS_StressFileSuffix = ".qstr";
inline constexpr std::string_view TQS_DisplacementMarkerSuffix = ".qdis";
inline constexpr std::string_view TQS_DisplacementFilePrefix = ".d";

enum class TQS_ModeFileKind {
  Stress,              // "result-" n ".qstr", the stress analysis reads its stresses
  DisplacementMarker,  // "result-" n ".qdis", which the preflight requires of a transition mode
  Displacement,        // ".d" nn, which the transition and life analyses read the shape from
};

// One file of one mode: its kind and its mode number, from 1.
struct TQS_ModeFile {
  TQS_ModeFileKind kind = TQS_ModeFileKind::Stress;
  int mode = 1;
};

// The name of the file (result-7.qstr, result-7.qdis, .d07; .d10, .d123).
inline std::string TQS_ModeFileName(TQS_ModeFile file) {
  const std::string number = std::to_string(file.mode);
  switch (file.kind) {
    case TQS_ModeFileKind::Stress:
      return std::string(TQS_ModeFilePrefix) + number + std::string(TQS_StressFileSuffix);
    case TQS_ModeFileKind::DisplacementMarker:
      return std::string(TQS_ModeFilePrefix) + number + std::string(TQS_DisplacementMarkerSuffix);
    case TQS_ModeFileKind::Displacement:
      break;
  }
  return std::string(TQS_DisplacementFilePrefix) + (file.mode < 10 ? "0" : "") + number;
}

// Which mode's file `name` is, when it is the very name a run reads for a mode from 1 on, and
// none for every other name: "result-01.qstr", ".d1", ".d001" and "result-0.qstr" are no mode's.
inline std::optional<TQS_ModeFile> TQS_RecogniseModeFileName(std::string_view name) {
  struct Pattern {
    TQS_ModeFileKind kind;
    std::string_view prefix, suffix;
  };
  for (const Pattern& p :
       {Pattern{TQS_ModeFileKind::Stress, TQS_ModeFilePrefix, TQS_StressFileSuffix},
        Pattern{TQS_ModeFileKind::DisplacementMarker, TQS_ModeFilePrefix,
                TQS_DisplacementMarkerSuffix},
        Pattern{TQS_ModeFileKind::Displacement, TQS_DisplacementFilePrefix, {}}}) {
    if (!name.starts_with(p.prefix) || !name.ends_with(p.suffix)) continue;
    if (name.size() < p.prefix.size() + p.suffix.size()) continue;
    const std::string_view digits =
        name.substr(p.prefix.size(), name.size() - p.prefix.size() - p.suffix.size());
    // Nine digits at most: every mode number fits, and the number cannot overflow.
    if (digits.empty() || digits.size() > 9) continue;
    int mode = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') {
        mode = 0;
        break;
      }
      mode = mode * 10 + (c - '0');
    }
    if (mode < 1) continue;
    const TQS_ModeFile file{p.kind, mode};
    if (TQS_ModeFileName(file) == name) return file;
  }
  return std::nullopt;
}

// Whether `name` is a mode's file of any kind.
inline bool TQS_IsModeFileName(std::string_view name) {
  return TQS_RecogniseModeFileName(name).has_value();
}

// The word a displacement file's header begins with.
inline constexpr std::string_view TQS_DisplacementHeaderWord = "Displacements";

TQS_API void TQS_AppendStressHeader(std::string& out, int mode, double hz, long long nodeCount);
TQS_API void TQS_AppendStressLine(std::string& out, int id, double stress);

TQS_API void TQS_AppendDisplacementHeader(std::string& out, int mode, long long nodeCount,
                                          double factor);
TQS_API void TQS_AppendDisplacementLine(std::string& out, int id, double dx, double dy, double dz);
