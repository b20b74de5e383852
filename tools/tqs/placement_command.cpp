// tqs placement: the bounding-box files of an analysis directory from a layout's part positions
// and a parts table.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "layout/kicad_board.h"
#include "layout/placement.h"
#include "layout/text_fields.h"
#include "text/analysis_files.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/exit_codes.h"
#include "tqs/help_text.h"
#include "tqs/layout_findings.h"
#include "tqsolver/parameters.h"

namespace tqs::cli {

namespace {

// Writes the bounding-box files of an analysis directory from part positions and a parts table.
// CLI11 fills the layout options directly, except for the outline and the origin, which arrive as
// text and are parsed by Run. Run first refuses options that do not fit the kind of position file,
// then parses those two, and only then calls layout::RunPlacement and reports what was placed.
// Each refusal before that call returns kUsageError, so a wrong command line never reaches the
// writing step.
struct PlacementArguments {
  layout::PlacementOptions options;
  std::string outline;
  std::optional<std::string> origin;
};

// The numbers of a comma-separated list; nothing when one is not a number.
std::optional<std::vector<double>> ParseNumbers(const std::string& text) {
  std::vector<double> values;
  std::size_t start = 0;
  // The bound includes the size itself so that an empty last field is still handed to ParseNumber
  // instead of being dropped. In "1,2," the second comma leaves start at 4, which equals the size,
  // and the field from there is empty.
  while (start <= text.size()) {
    // Without a further comma, find returns npos, and min cuts that to the end of the text. For
    // "10,20" the fields are 0 to 2 and 3 to 5; start then becomes 6, past the size of 5, and the
    // loop ends.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const auto v = layout::ParseNumber(std::string_view(text).substr(start, comma - start));
    if (!v) return std::nullopt;
    values.push_back(*v);
    start = comma + 1;
  }
  return values;
}

// Takes exactly four numbers, the lower corner before the upper one, and refuses an outline
// without area: "0,0,100,80" is accepted, while "100,0,0,80" and "0,0,0,80" give nothing.
std::optional<layout::BoardRect> ParseOutline(const std::string& text) {
  const auto v = ParseNumbers(text);
  if (!v || v->size() != 4 || (*v)[2] <= (*v)[0] || (*v)[3] <= (*v)[1]) return std::nullopt;
  return layout::BoardRect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

// Takes exactly two numbers of any sign, since the board's origin may lie anywhere in the position
// file's coordinates.
std::optional<layout::Point2> ParseOrigin(const std::string& text) {
  const auto v = ParseNumbers(text);
  if (!v || v->size() != 2) return std::nullopt;
  return layout::Point2{(*v)[0], (*v)[1]};
}

// The arguments are not const because the parsed outline and origin are stored in args.options,
// which is all that RunPlacement receives.
int Run(PlacementArguments& args, Context& ctx) {
  // The checks of option against file kind come before any parsing, so an outline given with a
  // board file is answered with the advice to leave it out, even when its numbers are malformed
  // too.
  if (!args.outline.empty() && layout::IsSExpressionFile(args.options.positionsPath)) {
    PrintError(ctx.err, "--outline: the board file gives the outline; leave the option out");
    return kUsageError;
  }
  if ((args.origin || args.options.flipY) &&
      layout::IsSExpressionFile(args.options.positionsPath)) {
    PrintError(ctx.err, "--origin, --flip-y: the board file gives its own frame; leave them out");
    return kUsageError;
  }
  // The opposite case to the two above: this option needs a board file, whereas those are refused
  // with one.
  if (!args.options.boardOut.empty() && !layout::IsSExpressionFile(args.options.positionsPath)) {
    PrintError(ctx.err, "--board-out: only a KiCad board file gives the board to write");
    return kUsageError;
  }
  if (!args.outline.empty()) {
    args.options.outline = ParseOutline(args.outline);
    // ParseOutline gives nothing both for text that is not four numbers and for corners in the
    // wrong order, which is why the message states both conditions.
    if (!args.options.outline) {
      PrintError(ctx.err,
                 "--outline: '" + args.outline + "' is not X0,Y0,X1,Y1 with X1 > X0 and Y1 > Y0");
      return kUsageError;
    }
  }
  // The origin is an optional rather than a string tested for emptiness, so an empty text given on
  // the command line still reaches ParseOrigin. It holds at most one field there and is refused.
  if (args.origin) {
    args.options.origin = ParseOrigin(*args.origin);
    if (!args.options.origin) {
      PrintError(ctx.err, "--origin: '" + *args.origin + "' is not X,Y");
      return kUsageError;
    }
  }
  const layout::PlacementOutcome outcome = layout::RunPlacement(args.options);
  // A status means that the command stops here; the counts below are printed only when there is
  // none.
  if (const auto status = ReportWriteOutcome(ctx.err, outcome, args.options.outDir)) return *status;
  ctx.out << "Placed " << outcome.parts << (outcome.parts == 1 ? " part" : " parts");
  if (outcome.skipped > 0) ctx.out << " (" << outcome.skipped << " left out)";
  ctx.out << " into " << args.options.outDir << ": " << files::kBBox << ", "
          << files::kSimplifiedBBox << ", " << layout::kPartBodiesFile << '\n';
  // Counted apart from the parts left out above: these are footprints the layout itself marks, not
  // parts dropped from the placement for another reason.
  if (outcome.excluded > 0) {
    ctx.out << "Left out " << outcome.excluded
            << (outcome.excluded == 1 ? " footprint" : " footprints")
            << " marked board-only or excluded from position files\n";
  }
  if (!args.options.boardOut.empty()) {
    ctx.out << "Wrote the board file " << args.options.boardOut << " for tqs model\n";
  }
  return 0;
}

}  // namespace

void AddPlacementCommand(CLI::App& app, Context& ctx) {
  auto args = std::make_shared<PlacementArguments>();
  // A reference into the shared object, not a copy: the bindings below write through it during
  // parsing, and the callback's pointer keeps the object alive until then.
  layout::PlacementOptions& o = args->options;
  auto* cmd = app.add_subcommand(
      "placement", "Write the bounding-box files of an analysis directory from a layout");
  cmd->footer(
      WithFileNames(
          "POS is KiCad's footprint position file, as CSV (Ref,Val,Package,PosX,PosY,Rot,Side) or "
          "in\n"
          "its ASCII .pos form, or any CSV whose column names the --*-column options give. "
          "Positions\n"
          "are part centres in mm, rotations in degrees counter-clockwise. Positions measured "
          "from\n"
          "another origin than the board's (KiCad's page origin gives negative y) are moved by\n"
          "--origin X,Y, the board's origin in the file's coordinates; --flip-y mirrors a y that\n"
          "grows downward (y becomes Y - y, rotations turn the other way). --outline is in the\n"
          "board's frame.\n"
          "PARTS.csv gives each package's body: "
          "package,length,width,height,grading,fpartnum,vpartnum\n"
          "and optionally material,lead_height,lead_modulus for tqs model. The package column may\n"
          "also hold val:VALUE or ref:PATTERN (* and ?); a designator pattern wins over a value, "
          "a\n"
          "value over a package.\n"
          "POS may be a KiCad board file (.kicad_pcb, KiCad 6 or later) instead: the parts are "
          "its\n"
          "footprints, sized by the table or else their courtyards, with the table's heights or "
          "else\n"
          "their 3D models' (STEP); the outline and thickness are the board's, and --board-out "
          "writes\n"
          "a board file for tqs model with its holes and mounting-hole supports.\n"
          "Writes DIR/{bbox}, DIR/{simplified_bbox} (with the board line) and "
          "DIR/{part_bodies},\n"
          "each replaced only by a complete new file, and nothing at all when an input is "
          "wrong.\n") +
      ExitStatusFooter(
          {{kSuccess}, {kUsageError}, {kDataError}, {kCannotCreate, "DIR cannot be written"}}));
  cmd->add_option("POS", o.positionsPath, "Part positions file, or KiCad board file (.kicad_pcb)")
      ->required()
      ->check(Quiet(CLI::ExistingFile))
      ->type_name("FILE");
  cmd->add_option("--parts", o.partsPath, "Parts table")
      ->required()
      ->type_name("FILE")
      ->check(Quiet(CLI::ExistingFile));
  cmd->add_option("--out", o.outDir, "Analysis directory")->required()->type_name("DIR");
  // The value alone cannot tell a typed thickness from the default, so each sets thicknessGiven
  // when the option is processed. It is attached after default_val, so that setting the default
  // cannot set the flag.
  cmd->add_option("--board-thickness", o.thickness,
                  "Board thickness, in mm (not with a board file)")
      ->type_name("N")
      ->default_val(TQS_kDefaultBoardThickness)
      ->check(PositiveNumber())
      ->each([&o](const std::string&) { o.thicknessGiven = true; });
  cmd->add_option("--outline", args->outline,
                  "Board outline; without it the board line is the parts' extent (not with a "
                  "board file)")
      ->type_name("X0,Y0,X1,Y1");
  cmd->add_option("--origin", args->origin,
                  "The board's origin in the position file's coordinates, subtracted from every "
                  "position (not with a board file)")
      ->type_name("X,Y");
  cmd->add_flag("--flip-y", o.flipY,
                "y grows downward in the position file: mirror it about the origin, and the "
                "rotations with it (not with a board file)");
  cmd->add_option("--board-out", o.boardOut,
                  "With a KiCad board file: also write the board file for tqs model here")
      ->type_name("BOARD.toml");
  cmd->add_flag("--skip-unknown", o.skipUnknown,
                "Leave out parts whose package the table lacks, and list them");
  // Binds one column option. The name already in the field is shown as its default, so the help
  // follows PlacementOptions without repeating the names here; default_str only sets the text
  // shown and leaves the field as it is.
  const auto column = [&](const char* name, std::string& into, const char* what) {
    cmd->add_option(name, into, what)
        ->type_name("NAME")
        ->default_str(into)
        ->group("Columns of a CSV position file");
  };
  column("--ref-column", o.columns.ref, "Designator column");
  column("--value-column", o.columns.value, "Value column");
  column("--package-column", o.columns.package, "Package column");
  column("--x-column", o.columns.x, "x position column");
  column("--y-column", o.columns.y, "y position column");
  column("--rotation-column", o.columns.rotation, "Rotation column");
  column("--side-column", o.columns.side, "Side column");
  cmd->callback([args, &ctx] { ctx.status = Run(*args, ctx); });
}

}  // namespace tqs::cli
