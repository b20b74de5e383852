// The model file of an analysis directory ("model.qmod"): its mesh nodes in the board frame.
//
//   <number of nodes>
//   <header>
//   <id> <x> <y> <z>        one line per node, coordinates with nine significant digits
//
// A run reads the number of nodes from line 1, passes over line 2 and reads that many node lines
// (tqsolver/mode_shapes.h reads them as a run does). The writer's pieces append to a line being
// built, so that an importer streams millions of nodes into its own output file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tqsolver/export.h"

inline constexpr std::string_view TQS_ModelFileName = "model.qmod";
inline bool TQS_IsModelFileName(std::string_view name) { return name == TQS_ModelFileName; }

// Lines 1 and 2.
TQS_API void TQS_AppendModelHead(std::string& out, long long nodeCount, std::string_view header);
// One node line.
TQS_API void TQS_AppendModelNode(std::string& out, int id, double x, double y, double z);

// The number of nodes on line 1 of `modelFile`, as a run reads it. Empty when the file cannot be
// opened or line 1 does not begin with a number of nodes that is not negative. Nothing is reported:
// a run reports the file's faults.
[[nodiscard]] TQS_API std::optional<long long> TQS_ReadModelNodeCount(const std::string& modelFile);
