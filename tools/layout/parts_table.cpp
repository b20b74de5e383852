// Reading the parts table and matching a placed part to its row.
#include "layout/parts_table.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "layout/csv_reader.h"
#include "layout/material_units.h"
#include "layout/text_fields.h"
#include "tqsolver/life.h"

namespace tqs::layout {

namespace {

// The prefix of a row's key decides which list Read puts it in, and Find cuts it off by its length
// before comparing.
constexpr std::string_view kRefPrefix = "ref:";
constexpr std::string_view kValuePrefix = "val:";

// Stops at the first wrong field, so a bad row gives one finding and no body.
std::optional<PartBody> ReadRow(const CsvTable& table, const CsvRow& row, bool sizesOptional,
                                Findings& findings) {
  const auto fail = [&](const std::string& message) {
    findings.Error(table.path, row.line, message);
    return std::nullopt;
  };
  // A column the table does not have reads like an empty cell, which is how the optional columns
  // may be absent.
  const auto field = [&](std::string_view name) -> std::string {
    const auto i = table.Column(name);
    return i ? row.fields[*i] : std::string();
  };
  PartBody body;
  body.key = field("package");
  body.line = row.line;
  if (body.key.empty()) return fail("the package is empty");
  // Reports its own error, so callers return on false without adding another.
  const auto positive = [&](std::string_view name, double& into) {
    // A size left blank keeps the field's initial value. lead_modulus is excepted because it is
    // asked for only when there is a lead layer, which cannot do without it.
    if (sizesOptional && name != "lead_modulus" && Trim(field(name)).empty()) return true;
    const auto v = ParseNumber(field(name));
    if (!v || *v <= 0.0) {
      findings.Error(table.path, row.line,
                     std::string(name) + " of " + body.key + " is not a number greater than 0: '" +
                         field(name) + "'");
      return false;
    }
    into = *v;
    return true;
  };
  if (!positive("length", body.length) || !positive("width", body.width) ||
      !positive("height", body.height)) {
    return std::nullopt;
  }
  const std::string grading = field("grading");
  // Compared as text before the conversion, so std::stoi sees nothing but these three words; '01'
  // or '1.0' is refused.
  if (grading == "1" || grading == "0" || grading == "-1") {
    body.grading = std::stoi(grading);
  } else {
    return fail("grading of " + body.key + " is '" + grading +
                "'; 1 (strict rule), 0 (lenient rule) or -1 (not graded) expected");
  }
  body.fpartnum = field("fpartnum");
  body.vpartnum = field("vpartnum");
  body.material = field("material");
  for (const std::string* word : {&body.fpartnum, &body.vpartnum, &body.material}) {
    if (HasBlank(*word)) return fail("'" + *word + "' holds a blank; one word is expected");
  }
  if (const std::string leads = field("lead_height"); !leads.empty()) {
    const auto h = ParseNumber(leads);
    // The upper bound applies only to a known height, since that cell may be blank when sizes are
    // optional. With a height of 2, a lead height of 1.9 passes and 2 does not.
    if (!h || *h < 0.0 || (body.height > 0.0 && *h >= body.height)) {
      return fail("lead_height of " + body.key + " is '" + leads +
                  "'; a number from 0 up to below the height is expected");
    }
    body.leadHeight = *h;
  }
  // Without a lead layer the modulus is not even parsed, so whatever its cell holds is ignored.
  if (body.leadHeight > 0.0 && !positive("lead_modulus", body.leadModulus)) return std::nullopt;
  if (const auto wrong =
          body.leadHeight > 0.0 ? ImplausibleModulus(body.leadModulus) : std::nullopt) {
    return fail("lead_modulus of " + body.key + ": " + *wrong);
  }
  body.packageClass = field("package_class");
  if (!body.packageClass.empty() && !LifePackageConstant(body.packageClass)) {
    return fail("package_class of " + body.key + " is '" + body.packageClass + "'; one of " +
                LifePackageClassWords() + " is expected");
  }
  // Kept as the text of the cell; the number parsed into `c` only proves that it is greater than
  // 0.
  body.steinbergC = field("steinberg_c");
  if (!body.steinbergC.empty()) {
    double c = 0.0;
    if (!positive("steinberg_c", c)) return std::nullopt;
  }
  return body;
}

}  // namespace

// The order counts: Read compares these with the first seven header cells one by one.
const std::vector<std::string>& PartsTable::RequiredColumns() {
  static const std::vector<std::string> columns = {"package", "length",   "width",   "height",
                                                   "grading", "fpartnum", "vpartnum"};
  return columns;
}

// These may follow in any order, and any of them may be missing.
const std::vector<std::string>& PartsTable::ModelColumns() {
  static const std::vector<std::string> columns = {"material", "lead_height", "lead_modulus",
                                                   "package_class", "steinberg_c"};
  return columns;
}

// Empty only when the file or its header cannot be used. A bad row is reported and skipped, so a
// returned table can lack rows and the findings must be looked at as well.
std::optional<PartsTable> PartsTable::Read(const std::string& path, Findings& findings,
                                           bool sizesOptional) {
  const auto table = ReadCsv(path, findings);
  if (!table || table->headerLine == 0) return std::nullopt;

  const auto& required = RequiredColumns();
  // The size is tested first because std::equal would otherwise run past the end of a short
  // header. The header's case does not matter.
  bool headerOk =
      table->header.size() >= required.size() &&
      std::equal(required.begin(), required.end(), table->header.begin(),
                 [](const std::string& a, const std::string& b) { return a == Lower(b); });
  if (!headerOk) {
    findings.Error(path, table->headerLine,
                   "the header must begin with package,length,width,height,grading,fpartnum,"
                   "vpartnum");
    return std::nullopt;
  }
  const auto& model = ModelColumns();
  for (std::size_t i = required.size(); i < table->header.size(); ++i) {
    if (std::find(model.begin(), model.end(), Lower(table->header[i])) == model.end()) {
      findings.Error(path, table->headerLine,
                     "unknown column '" + table->header[i] +
                         "'; after the first seven only material, lead_height, lead_modulus, "
                         "package_class and steinberg_c are read");
      return std::nullopt;
    }
  }

  PartsTable parts;
  parts.path_ = path;
  std::set<std::string> keys;
  for (const CsvRow& row : table->rows) {
    auto body = ReadRow(*table, row, sizesOptional, findings);
    if (!body) continue;
    // The whole key counts, prefix included, so 'ref:U1' and 'U1' can stand side by side. The
    // first row of a key is kept.
    if (!keys.insert(body->key).second) {
      findings.Error(path, row.line, "'" + body->key + "' has a row of its own already");
      continue;
    }
    // The view looks into the body's own string, so the prefix must be tested before the body is
    // moved into its list.
    std::string_view key = body->key;
    if (key.starts_with(kRefPrefix)) {
      parts.byRefdes_.push_back(std::move(*body));
    } else if (key.starts_with(kValuePrefix)) {
      parts.byValue_.push_back(std::move(*body));
    } else {
      parts.byPackage_.push_back(std::move(*body));
    }
  }
  return parts;
}

// Each name once, sorted, so the result does not depend on the order of the rows.
std::vector<std::string> PartsTable::Materials() const {
  std::vector<std::string> names;
  for (const auto* rows : {&byRefdes_, &byValue_, &byPackage_}) {
    for (const PartBody& b : *rows) {
      if (!b.material.empty() && std::find(names.begin(), names.end(), b.material) == names.end()) {
        names.push_back(b.material);
      }
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The most specific kind of row wins: reference designator, then value, then package, whatever
// their order in the file. Within a kind the first matching row is taken. The pointer refers into
// this table and must not outlive it.
const PartBody* PartsTable::Find(const Placement& part) const {
  for (const PartBody& b : byRefdes_) {
    // The four characters of 'ref:' are cut off, so the key 'ref:U1' is matched as the pattern
    // 'U1'.
    if (GlobMatch(std::string_view(b.key).substr(kRefPrefix.size()), part.refdes)) return &b;
  }
  for (const PartBody& b : byValue_) {
    // A part without a value is kept from matching a row whose key is the bare prefix.
    if (!part.value.empty() && std::string_view(b.key).substr(kValuePrefix.size()) == part.value) {
      return &b;
    }
  }
  for (const PartBody& b : byPackage_) {
    if (b.key == part.package) return &b;
  }
  // No row describes the part; the caller has to handle the null pointer.
  return nullptr;
}

}  // namespace tqs::layout
