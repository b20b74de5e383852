// node_parts.txt: which part's body each mesh node lies in, as the board model's element sets
// tell it. tqs solve writes it, and tqs import-ccx when it is given the deck; `tqs run
// --node-owner mesh` (TQS_ProcessSettings::nodeOwner) then judges every part on the nodes of its
// own body instead of on the nodes that fall in its grown box.
//
// The file is text: the header line "node part", then one line per node, its id and the
// designator of its part (as bbox.txt writes it), separated by a blank, in ascending node order.
// A node of no part's body (the board's) has no line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/export.h"

inline constexpr std::string_view TQS_NodePartsFileName = "node_parts.txt";
inline bool TQS_IsNodePartsFileName(std::string_view name) { return name == TQS_NodePartsFileName; }
inline constexpr std::string_view TQS_NodePartsHeader = "node part";

struct TQS_NodePart {
  int node = 0;
  std::string refdes;
};

// The file's nodes in file order. A line that is not a positive node id and one designator is
// skipped, and a node listed again keeps its first part; both are reported as warnings on the
// diagnostics channel with their line. Empty when the file cannot be opened or does not begin with
// the header (reported as an error).
[[nodiscard]] TQS_API std::optional<std::vector<TQS_NodePart>> TQS_ReadNodePartsFile(
    const std::string& path);

// Writes the file complete, then puts it in place; false, with the failure reported on the
// diagnostics channel, when it could not be written.
[[nodiscard]] TQS_API bool TQS_WriteNodePartsFile(const std::string& path,
                                                  const std::vector<TQS_NodePart>& nodes);
