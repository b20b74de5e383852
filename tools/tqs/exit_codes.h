// The exit statuses of tqs beyond the library's own return codes (0 to 6), which a run passes
// through unchanged. The numbers follow the usual meanings of sysexits, so that scripts and batch
// runners can tell a usage slip from a bad file or a full disk.
#pragma once

namespace tqs::cli {

// The command line is wrong; the message names the option.
inline constexpr int kUsageError = 64;
// An input file is malformed (import-ccx, placement, model), or a step of tqs solve failed.
inline constexpr int kDataError = 65;
// An input file the command needs is not there.
inline constexpr int kNoInput = 66;
// A program the command runs (gmsh, ccx) is not installed.
inline constexpr int kUnavailable = 69;
// The library failed in a way it has no code for (it threw).
inline constexpr int kInternalError = 70;
// An output file could not be written, or only in part; the messages name every one.
inline constexpr int kCannotCreate = 73;
// Another run holds the analysis directory and --no-wait was given.
inline constexpr int kBusy = 75;

}  // namespace tqs::cli
