// tqs model: the gmsh geometry and the CalculiX deck of a board, beside the bounding-box files.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>

#include "layout/board_model.h"
#include "layout/ccx_deck.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/exit_codes.h"
#include "tqs/help_text.h"
#include "tqs/layout_findings.h"

namespace tqs::cli {

namespace {

// Writes the gmsh geometry and the CalculiX deck of a board into an analysis directory. The parsed
// command calls Run, which leaves the reading and writing to layout::RunModel and reports either
// its failure or one line naming the two files. The argument object is shared between the option
// bindings and the callback, because parsing happens after AddModelCommand has returned.
struct ModelArguments {
  std::string dir;
  std::string board;
};

int Run(const ModelArguments& args, Context& ctx) {
  const layout::ModelOutcome outcome = layout::RunModel(args.dir, args.board);
  // ReportWriteOutcome gives a status only when the command has to stop; an empty optional means
  // going on, so the line below never announces a model whose writing was reported as failed.
  if (const auto status = ReportWriteOutcome(ctx.err, outcome, args.dir)) return *status;
  ctx.out << "Wrote the model of " << outcome.parts << (outcome.parts == 1 ? " part" : " parts")
          << " into " << args.dir << ": " << layout::kGeometryFile << ", " << layout::kDeckFile
          << '\n';
  return 0;
}

}  // namespace

void AddModelCommand(CLI::App& app, Context& ctx) {
  auto args = std::make_shared<ModelArguments>();
  auto* cmd = app.add_subcommand(
      "model", "Write the gmsh geometry and the CalculiX deck of a board into its directory");
  cmd->footer(
      WithFileNames(
          "Reads the parts from DIR/{bbox} and DIR/{part_bodies} (tqs placement) and the board\n"
          "from the board file: its outline, thickness and material, holes, supports and the "
          "faces\n"
          "they hold, materials, the mesh (element sizes, layers through the board and the bodies, "
          "a\n"
          "finer face round the footprints) and the number of modes (see the README for its "
          "form).\n"
          "Every part becomes a block of its height on its outline, on a compliant lead layer when "
          "it\n"
          "has one. Writes DIR/{board_geometry} and DIR/{board_deck}, each replaced only by a "
          "complete new\n"
          "file, and nothing when an input is wrong. Solve them with tqs solve DIR; the constant\n"
          "refine at the head of {board_geometry} refines the whole mesh (tqs converge).\n") +
      ExitStatusFooter(
          {{kSuccess}, {kUsageError}, {kDataError}, {kCannotCreate, "DIR cannot be written"}}));
  AddDirArgument(*cmd, args->dir, "Analysis directory holding the bounding-box files");
  // A missing board file is refused while the command line is parsed, so Run starts only with a
  // path that named an existing file at that moment.
  cmd->add_option("--board", args->board, "Board description")
      ->required()
      ->type_name("BOARD.toml")
      ->check(CLI::ExistingFile);
  cmd->callback([args, &ctx] { ctx.status = Run(*args, ctx); });
}

}  // namespace tqs::cli
