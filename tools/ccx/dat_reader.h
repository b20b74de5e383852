// The modal data of a CalculiX frequency step as its .dat file prints them: the eigenvalue table,
// the participation factors, the effective modal masses and the total effective mass.
#pragma once

#include <optional>
#include <string>

#include "tqsolver/modal_participation.h"

namespace tqs::cli {

// Reads the blocks "E I G E N V A L U E   O U T P U T", "P A R T I C I P A T I O N   F A C T O R
// S", "E F F E C T I V E   M O D A L   M A S S" and "T O T A L   E F F E C T I V E   M A S S" of
// the one frequency step in the .dat file at `path`; the translations x, y and z are kept, the
// rotations dropped. The frequencies are the eigenvalue table's, in Hz. The blocks of a later
// steady-state step ("... F A C T O R S   F O R   F R E Q U E N C Y") are passed over. Empty, with
// `error` set (line 0 for the whole file), when the file cannot be read or a block is missing,
// malformed, or lists other modes than the eigenvalue table.
std::optional<TQS_ModalParticipation> ReadDatModalData(const std::string& path,
                                                       TQS_FileError& error);

}  // namespace tqs::cli
