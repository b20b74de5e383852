// Listing the files of a run with their sizes and modification times.
#include "report/input_files.h"

#include <chrono>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "text/analysis_files.h"
#include "text/files.h"

namespace tqs::cli {

namespace fs = std::filesystem;

// Turns the paths of a run into rows of role, path, size and UTC modification time. Both listing
// functions pass each path through one helper, which queries the file system and formats the time
// with the function below. A file that cannot be examined gives a row marked as not present
// instead of an error, so the lists keep their shape. No state is kept between calls.
std::string UtcText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto utc = floor<seconds>(time);
  // Flooring rather than truncating keeps the time of day between 0 and 86399 s even for times
  // before 1970.
  const auto day = floor<days>(utc);
  const year_month_day date(day);
  const hh_mm_ss clock(utc - day);
  std::ostringstream text;
  // The width applies to one field and so is repeated, while the fill stays set. The casts print
  // numbers where a month would print as a name.
  text << std::setfill('0') << static_cast<int>(date.year()) << '-' << std::setw(2)
       << static_cast<unsigned>(date.month()) << '-' << std::setw(2)
       << static_cast<unsigned>(date.day()) << ' ' << std::setw(2) << clock.hours().count() << ':'
       << std::setw(2) << clock.minutes().count() << ':' << std::setw(2) << clock.seconds().count()
       << " UTC";
  return text.str();
}

FileRow DescribeFile(std::string role, const std::string& path) {
  FileRow row;
  row.role = std::move(role);
  row.path = path;
  std::error_code ec;
  // Also false for a directory. The error_code overloads report failure without throwing.
  if (!fs::is_regular_file(path, ec)) return row;
  const auto size = fs::file_size(path, ec);
  if (ec) return row;
  const auto time = fs::last_write_time(path, ec);
  if (ec) return row;
  // Set after the last query succeeds, so a present row has both its size and its time.
  row.present = true;
  row.size = size;
  row.modified = UtcText(std::chrono::file_clock::to_sys(time));
  return row;
}

std::vector<FileRow> DescribeInputs(const MapSources& sources, const std::string& parametersFile,
                                    const std::string& analysis, int numModes) {
  std::vector<FileRow> rows;
  rows.push_back(DescribeFile("results file", JoinPath(sources.dir, files::kResults)));
  rows.push_back(DescribeFile("model file", sources.modelFile));
  rows.push_back(DescribeFile("bounding-box file", sources.bboxFile));
  rows.push_back(DescribeFile("simplified bounding-box file", sources.simplifiedBBoxFile));
  if (!parametersFile.empty()) rows.push_back(DescribeFile("parameters file", parametersFile));
  // Each test excludes the other analysis by name, so an empty `analysis` turns both on: 3 modes
  // then add 9 rows.
  const bool stress = analysis != "transition";
  const bool transition = analysis != "stress";
  for (int mode = 1; mode <= numModes; ++mode) {
    const std::string n = std::to_string(mode);
    const auto in = [&](const std::string& name) { return JoinPath(sources.dir, name); };
    if (stress) {
      rows.push_back(DescribeFile("stresses of mode " + n, in(files::StressFileName(mode))));
    }
    if (transition) {
      rows.push_back(DescribeFile("displacement result of mode " + n,
                                  in(files::DisplacementMarkerFileName(mode))));
      rows.push_back(
          DescribeFile("displacements of mode " + n, in(files::DisplacementFileName(mode))));
    }
  }
  return rows;
}

std::vector<FileRow> DescribeResults(const MapSources& sources) {
  return {DescribeFile("failed-parts file", sources.failedPartsFile),
          DescribeFile("run summary log", sources.summaryLog)};
}

}  // namespace tqs::cli
