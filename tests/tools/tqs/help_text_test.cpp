// The file names of the help texts, from their placeholders.
#include "tqs/help_text.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>

#include "tools/tqs/tqs_runner.h"

namespace {

using tqs::cli::WithFileNames;

TEST(HelpText, PlaceholdersBecomeTheNamesOfTheFiles) {
  // Some placeholders stand for a file per mode. They become a pattern, .dNN or result-n.qdis, and
  // not the name of one file.
  EXPECT_EQ(WithFileNames("writes {results}, {model} and per mode n {displacement_file}, "
                          "{displacement_marker} and {stress_file}"),
            "writes results.qslv, model.qmod and per mode n .dNN, result-n.qdis and result-n.qstr");
  EXPECT_EQ(WithFileNames("DIR/{simplified_bbox} beside DIR/{bbox}; {failed_parts}."),
            "DIR/bbox_simplified.txt beside DIR/bbox.txt; FailedParts.txt.");
  // Both part data logs and the transition analysis's log of every part.
  EXPECT_EQ(WithFileNames("{summary_log}, {analysis_logs}"), "summary.log, ZN_*.log");
  // The directory for superseded outputs is named by the time of the move, so its placeholder
  // keeps a bracketed part for the reader to fill in.
  EXPECT_EQ(WithFileNames("({gmsh_log}, {ccx_log}, {ccx_printout}) DIR/{superseded}"),
            "(gmsh.log, ccx.log, ccx.dat) DIR/superseded-<UTC time>");
  // An opening brace with no closing one is ordinary text: it is copied through and does not
  // throw.
  EXPECT_EQ(WithFileNames("no placeholder, and a lone { stays"),
            "no placeholder, and a lone { stays");
  // A placeholder of no file would be shown as it is: the help text is wrong, not the user.
  EXPECT_THROW(WithFileNames("the {resluts} file"), std::logic_error);
}

TEST(HelpText, NoCommandsHelpShowsAPlaceholder) {
  // The pattern has the form of the placeholders in the test above: lower-case letters and
  // underscores in braces. Braces around other text would not be taken for a leftover.
  const std::regex placeholder(R"(\{[a-z_]+\})");
  for (const char* command : {"run", "show", "static", "map", "report", "import-ccx", "placement",
                              "params", "model", "solve", "converge", "life"}) {
    // The trace adds the command to a failure message, since the checks in the loop are the same
    // for all of them.
    SCOPED_TRACE(command);
    const auto r = tqs_test::RunTqs({command, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(std::regex_search(r.out, placeholder)) << r.out;
  }
  const std::string import = tqs_test::RunTqs({"import-ccx", "--help"}).out;
  // The line breaks in these expected texts are part of the check. Names are longer or shorter
  // than their placeholders, so wrapping has to come after the replacement for the lines to break
  // here.
  EXPECT_NE(
      import.find("writes into DIR: results.qslv, model.qmod, and per mode n the displacement "
                  "files .dNN and\nresult-n.qdis and the von Mises stress file result-n.qstr."),
      std::string::npos)
      << import;
  EXPECT_NE(import.find("the outputs of its runs (FailedParts.txt, summary.log, solver.log, "
                        "ZN_*.log,\nlife_results.txt, mesh_convergence.json, board_map.svg, "
                        "report.html) are moved into\nDIR/superseded-<UTC time>.\n"),
            std::string::npos)
      << import;
  // The footer with the exit statuses goes through the same replacement, so the results file
  // appears there by name as well.
  EXPECT_NE(tqs_test::RunTqs({"run", "--help"})
                .out.find("5 results.qslv is missing or unreadable, or the parameters file "
                          "unreadable;"),
            std::string::npos);
}

}  // namespace
