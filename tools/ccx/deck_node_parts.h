// Which part's body each node of a CalculiX deck lies in, from the deck's element sets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tqsolver/node_parts.h"

namespace tqs::cli {

// Reads the deck at `deckPath`, following its *INCLUDE files (named relative to the file that
// includes them), and gives every node of an element of a part's element set to that part. A
// part's sets are those the board model names (text/model_groups.h): "PART_" and "LEADS_" before
// the designator with every character other than a letter or a digit made '_', in any case. A
// node in the elements of several parts goes to the first of `designators` (bbox.txt's order).
// The nodes come in ascending order. Empty, with `error` naming the file and the line, when a file
// cannot be read or a data line cannot be.
std::optional<std::vector<TQS_NodePart>> NodePartsFromDeck(
    const std::string& deckPath, const std::vector<std::string>& designators, std::string& error);

}  // namespace tqs::cli
