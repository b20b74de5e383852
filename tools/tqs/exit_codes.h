// The exit statuses of tqs: the library's return codes (1 to 6), which a run passes through
// unchanged, and the command's own beyond them, whose numbers follow the usual meanings of
// sysexits, so that scripts and batch runners can tell a usage slip from a bad file or a full
// disk. One table holds them with their meanings; each command's help footer is made from it.
#pragma once

#include <array>
#include <csignal>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tqsolver/types.h"

namespace tqs::cli {

inline constexpr int kSuccess = ETQS_No_Error;
// The command line is wrong; the message names the option.
inline constexpr int kUsageError = 64;
// An input file is malformed (import-ccx, placement, model, static), or a step of tqs solve failed.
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
// A long command (solve, import-ccx) stopped by Ctrl-C or a termination request, having stopped
// its children and left DIR as it was: 128 + the signal's number, as a shell reports it.
inline constexpr int kInterrupted = 130;
inline constexpr int kTerminated = 143;
// The status of a command stopped by `signal` (SIGINT or SIGTERM, as the stop handler records a
// console's Ctrl-C and close on Windows too).
inline constexpr int StoppedStatus(int signal) {
  return signal == SIGINT ? kInterrupted : kTerminated;
}

struct ExitStatus {
  int code;
  // What it means in a help footer, unless the command says it in its own words; files named by
  // the placeholders of WithFileNames (tqs/help_text.h).
  std::string_view meaning;
};

// Every status tqs can end with, in order.
inline constexpr std::array<ExitStatus, 16> kExitStatuses = {{
    {kSuccess, "success"},
    {ETQS_Summary_Error, "the summary log cannot be opened"},
    {ETQS_BBox_Error, "a bounding-box file or {model} cannot be read"},
    {ETQS_Model_Error, "{model} is missing"},
    {ETQS_Mode_File_Error, "a per-mode file cannot be read"},
    {ETQS_Results_Error, "{results} is missing or unreadable"},
    {ETQS_Mode_Results_Error, "a per-mode file is missing"},
    {kUsageError, "usage error"},
    {kDataError, "bad input (FILE:LINE: on stderr)"},
    {kNoInput, "an input cannot be read"},
    {kUnavailable, "a program it runs is not installed"},
    {kInternalError, "the library failed unexpectedly"},
    {kCannotCreate, "an output was not written"},
    {kBusy, "--no-wait and another run is using DIR"},
    {kInterrupted, "stopped by an interrupt (Ctrl-C)"},
    {kTerminated, "stopped by a termination request"},
}};

// A status a command can end with, in the table's words or, when `meaning` is given, its own
// (with the same placeholders).
struct ExitUse {
  int code;
  std::string_view meaning = {};
};

// "Exit status: 0 success; 64 usage error; ...": the help footer's line of the statuses `uses`.
std::string ExitStatusFooter(std::initializer_list<ExitUse> uses);

}  // namespace tqs::cli
