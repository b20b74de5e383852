// Reading the parts of a board model back from the bounding-box file and the part bodies.
#include "layout/model_parts.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "layout/bbox_files.h"
#include "layout/csv_reader.h"
#include "layout/text_fields.h"
#include "text/analysis_files.h"

namespace tqs::layout {

namespace {

struct Body {
  std::string material;
  double leadHeight = 0.0;
  double leadModulus = 0.0;
};

std::map<std::string, Body> ReadBodies(const std::string& path, Findings& findings) {
  std::map<std::string, Body> bodies;
  const auto table = ReadCsv(path, findings);
  if (!table || table->headerLine == 0) return bodies;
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
    if (!h || !e || *h < 0 || *e < 0) {
      findings.Error(path, row.line, "lead_height and lead_modulus are not numbers of 0 or more");
      continue;
    }
    bodies[row.fields[*refdes]] = {row.fields[*material], *h, *e};
  }
  return bodies;
}

}  // namespace

std::vector<ModelPart> ReadModelParts(const std::filesystem::path& dir, Findings& findings) {
  const std::string bboxPath = (dir / files::kBBox).string();
  const std::string bodiesPath = (dir / kPartBodiesFile).string();
  std::vector<ModelPart> parts;
  std::ifstream in(bboxPath, std::ios::binary);
  if (!in) {
    findings.Error(bboxPath, 0, "cannot be read; write it with tqs placement first");
    return parts;
  }
  const auto bodies = ReadBodies(bodiesPath, findings);
  long number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    std::istringstream words{std::string(text)};
    std::string refdes, fpartnum, vpartnum, iths, side, height;
    words >> refdes >> fpartnum >> vpartnum >> iths >> side >> height;
    std::string rest;
    std::getline(words, rest);
    std::replace_if(
        rest.begin(), rest.end(), [](char c) { return c == '(' || c == ')' || c == ','; }, ' ');
    std::istringstream corners(rest);
    std::vector<std::string> numbers;
    for (std::string w; corners >> w;) numbers.push_back(w);
    ModelPart part;
    part.refdes = refdes;
    part.bottom = side == "Bottom";
    part.line = number;
    const auto h = ParseNumber(height);
    bool ok = h && *h > 0 && numbers.size() == 12;
    for (std::size_t i = 0; ok && i < 4; ++i) {
      const auto x = ParseNumber(numbers[3 * i]);
      const auto y = ParseNumber(numbers[3 * i + 1]);
      ok = x && y;
      if (ok) part.footprint.push_back({*x, *y});
    }
    if (!ok) {
      findings.Error(bboxPath, number,
                     "the part line does not give a height greater than 0 and four corners "
                     "(x,y,z)");
      continue;
    }
    part.height = *h;
    part.z = ParseNumber(numbers[2]).value_or(0.0);
    if (SignedArea2(part.footprint) < 0) std::reverse(part.footprint.begin(), part.footprint.end());
    const auto body = bodies.find(refdes);
    if (body == bodies.end()) {
      findings.Error(bodiesPath, 0,
                     "part " + refdes + " of " + bboxPath + ":" + std::to_string(number) +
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
