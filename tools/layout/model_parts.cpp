// Reading the parts of a board model back from the bounding-box file and the part bodies.
#include "layout/model_parts.h"

#include <algorithm>
#include <map>

#include "layout/bbox_files.h"
#include "layout/csv_reader.h"
#include "layout/text_fields.h"
#include "text/analysis_files.h"
#include "tqsolver/board_files.h"

namespace tqs::layout {

namespace {

// What a row of the part bodies file says of one part; ReadBodies keys it by reference designator.
struct Body {
  std::string material;
  double leadHeight = 0.0;
  double leadModulus = 0.0;
};

// Gives the rows that could be read and reports the others. An empty map is also the result of an
// unreadable file, and ReadModelParts then reports each usable part as having no row.
std::map<std::string, Body> ReadBodies(const std::string& path, Findings& findings) {
  std::map<std::string, Body> bodies;
  const auto table = ReadCsv(path, findings);
  if (!table || table->headerLine == 0) return bodies;
  // The columns are found by name, so their order is free and further columns do no harm.
  const auto refdes = table->Column("refdes");
  const auto material = table->Column("material");
  const auto height = table->Column("lead_height");
  const auto modulus = table->Column("lead_modulus");
  if (!refdes || !material || !height || !modulus) {
    findings.Error(path, table->headerLine,
                   "the header is not refdes,material,lead_height,lead_modulus");
    return bodies;
  }
  for (const CsvRow& row : table->rows) {
    const auto h = ParseNumber(row.fields[*height]);
    const auto e = ParseNumber(row.fields[*modulus]);
    // Zero is accepted for both; only negative or unreadable values cost the part its row.
    if (!h || !e || *h < 0 || *e < 0) {
      findings.Error(path, row.line, "lead_height and lead_modulus are not numbers of 0 or more");
      continue;
    }
    // A later row for the same part replaces the earlier one.
    bodies[row.fields[*refdes]] = {row.fields[*material], *h, *e};
  }
  return bodies;
}

}  // namespace

std::vector<ModelPart> ReadModelParts(const std::filesystem::path& dir, Findings& findings) {
  const std::string bboxPath = (dir / files::kBBox).string();
  const std::string bodiesPath = (dir / kPartBodiesFile).string();
  std::vector<ModelPart> parts;
  // The parts as a run reads them, so that the model meshes the parts the run judges.
  TQS_FileError error;
  const auto outlines = TQS_ReadPartOutlines(bboxPath, &error);
  if (!outlines) {
    findings.Error(bboxPath, error.line, error.message + "; write it with tqs placement first");
    return parts;
  }
  const auto bodies = ReadBodies(bodiesPath, findings);
  for (const TQS_PartOutline& outline : *outlines) {
    // Written as a negation so that a height that is not a number is turned away too.
    if (!outline.complete || !(outline.height > 0)) {
      findings.Error(bboxPath, outline.line,
                     "the part line does not give a height greater than 0 and four corners "
                     "(x,y,z)");
      continue;
    }
    ModelPart part;
    part.refdes = outline.refdes;
    part.bottom = outline.side == 2;
    part.line = outline.line;
    part.height = outline.height;
    for (const auto& corner : outline.corners) part.footprint.push_back({corner[0], corner[1]});
    // Taken from the outline rather than the footprint, which holds only x and y and may be
    // reversed on the next line.
    part.z = outline.corners[0][2];
    // A negative area means clockwise corners: (0,0), (0,1), (1,1), (1,0) becomes (1,0), (1,1),
    // (0,1), (0,0), the order ModelPart promises.
    if (SignedArea2(part.footprint) < 0) std::reverse(part.footprint.begin(), part.footprint.end());
    const auto body = bodies.find(part.refdes);
    if (body == bodies.end()) {
      findings.Error(bodiesPath, 0,
                     "part " + part.refdes + " of " + bboxPath + ":" + std::to_string(part.line) +
                         " has no row; write both files with tqs placement");
      continue;
    }
    part.material = body->second.material;
    part.leadHeight = body->second.leadHeight;
    part.leadModulus = body->second.leadModulus;
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace tqs::layout
