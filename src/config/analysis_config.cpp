// TQS_Config: the analysis parameters, their defaults and the parameters file.
#include "tqsolver/analysis_config.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/process_settings.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/line_reader.h"
#include "text/strings.h"
#include "text/text_scanner.h"
#include "tqsolver/solver_config.h"

namespace {

// A key names a parameter when it begins with the parameter's name ("Solver_MOLX" is MOL).
bool Names(std::string_view key, std::string_view name) {
  return key.substr(0, name.size()) == name;
}

// The key of a parameters line and its value text, or nothing when the line sets nothing.
struct Setting {
  std::string key;
  std::string value;
};

std::optional<Setting> SplitSetting(std::string_view line) {
  tqs::TextScanner words(line);
  auto first = words.Word();
  if (!first) return std::nullopt;
  std::string word(*first);
  char* context = nullptr;
  const char* key = ZN_strtok(word.data(), "=", &context);
  if (key == nullptr) return std::nullopt;
  Setting s{key, {}};
  if (const char* value = ZN_strtok(nullptr, "=", &context)) {
    s.value = value;
  } else if (auto second = words.Word()) {
    // "Solver_MOL 3" and "Solver_MOL= 3": the value is the next word of the line.
    s.value = std::string(*second);
  }
  return s;
}

// The keys of the file, in the order they are matched: CBAL first and on its own, then the rest;
// the first match wins.
constexpr std::array<std::string_view, 9> kParameterKeys = {
    "Solver_CBAL",  "Solver_MOL",   "Solver_CHL",   "Solver_STHL1", "Solver_STHL2",
    "Solver_STHL3", "Solver_STHT1", "Solver_STHT2", "Solver_STHT3"};
// STHL1 to STHL3 are whole numbers: "2.9" sets 2.
bool IsWhole(std::size_t parameter) { return parameter >= 3 && parameter <= 5; }

std::optional<std::size_t> ParameterOf(std::string_view key) {
  for (std::size_t i = 0; i < kParameterKeys.size(); ++i) {
    if (Names(key, kParameterKeys[i])) return i;
  }
  return std::nullopt;
}

// Reads the parameters file at `path` line by line and calls take(parameter, value, line) for
// every line that sets one (the index into kParameterKeys); a value that is not a number is
// reported and skipped. The file is only read. False, with the system's reason reported, when a
// file that is there cannot be opened or read to its end.
template <typename Take>
bool ForEachSetting(const std::string& path, Take take) {
  tqs::LineReader reader;
  if (!reader.Open(path)) {
    if (reader.Missing()) return true;
    tqs::ReportError(path, 0,
                     "cannot open the parameters file: " + reader.Failure() +
                         "; a run stops, as its parameters are not known");
    return false;
  }
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.empty() || tqs::IsComment(line)) continue;
    auto setting = SplitSetting(line);
    if (!setting) continue;
    // The settings block's own keys match nothing: they are information, not parameters.
    const auto parameter = ParameterOf(setting->key);
    if (!parameter) continue;
    tqs::TextScanner value(setting->value);
    std::optional<double> number;
    if (IsWhole(*parameter)) {
      if (auto v = value.Int()) number = *v;
    } else {
      number = value.Double();
    }
    if (!number) {
      tqs::ReportWarning(
          path, reader.LineNumber(),
          setting->key + ": value '" + setting->value + "' is not a number; ignored");
      continue;
    }
    take(*parameter, *number, reader.LineNumber());
  }
  if (reader.Failed()) {
    tqs::ReportError(path, reader.LineNumber(),
                     "cannot read the parameters file to its end: " + reader.Failure() +
                         "; a run stops, as its parameters are not known");
    return false;
  }
  return true;
}

}  // namespace

TQS_Config::TQS_Config(double boardHeight, TQSSolverConfig* settings)
    : mHasFile(false), mFilePath{}, mSettings(settings), mBoardHeight(boardHeight) {
  SetDefaults();
  {
    ZNConfig paths(nullptr);
    const char* path = paths.GetParametersFilePath();
    // A cut path would name some other file, which Write would then overwrite.
    if (std::strlen(path) < sizeof mFilePath) {
      ZN_strcpy(mFilePath, sizeof mFilePath, path);
    } else {
      tqs::ReportError(path, 0, "parameters file path longer than 511 characters; not used");
    }
  }
  // Read sets mHasFile only when the file is there and read whole: one read in part is never
  // written back.
  Read();
  Write();
}

TQS_Config::TQS_Config(const TQS_Config& other) = default;

TQS_Config& TQS_Config::operator=(const TQS_Config& other) = default;

TQS_Config::~TQS_Config() { mSettings = nullptr; }

void TQS_Config::SetDefaults() {
  CIB = 0.5;
  FRR = ETQS_FRR_Default;
  NOM = 10;
  MSM = ETQS_MSM_Default;
  MSL = 3;
  COM = 110;
  CBAL = 1.0;
  MOW = 0.5;
  THL = 4;
  THS[0] = 1.0;
  THS[1] = 2.0;
  THS[2] = 3.0;
  THS[3] = 4.0;
  MOL = 4.0;
  CHL = 1.0;
  STHL[0] = 2;
  STHL[1] = 3;
  STHL[2] = 3;
  STHT[0] = 0.99;
  STHT[1] = 0.97;
  STHT[2] = 0.95;
}

void TQS_Config::Read() {
  double* const reals[] = {&CBAL,   &MOL,     &CHL,     nullptr, nullptr,
                           nullptr, &STHT[0], &STHT[1], &STHT[2]};
  int* const wholes[] = {nullptr, nullptr, nullptr, &STHL[0], &STHL[1], &STHL[2]};
  if (mFilePath[0] == '\0') return;
  std::error_code ec;
  if (!std::filesystem::exists(mFilePath, ec)) return;
  // The values take effect only when the whole file was read.
  std::vector<std::pair<std::size_t, double>> settings;
  if (!ForEachSetting(mFilePath, [&](std::size_t parameter, double value, long) {
        settings.emplace_back(parameter, value);
      })) {
    mHasFile = false;
    return;
  }
  mHasFile = true;
  for (const auto& [parameter, value] : settings) {
    if (reals[parameter] != nullptr) {
      *reals[parameter] = value;
    } else {
      *wholes[parameter] = static_cast<int>(value);
    }
  }
}

bool TQS_Config::ParametersUnread() const {
  std::error_code ec;
  return mFilePath[0] != '\0' && !mHasFile && std::filesystem::exists(mFilePath, ec);
}

std::vector<TQS_ParameterLine> TQS_ParameterLines(const std::string& path) {
  std::vector<TQS_ParameterLine> lines;
  ForEachSetting(path, [&](std::size_t parameter, double, long line) {
    const std::string key(kParameterKeys[parameter]);
    // A later line of the same key is the one that counts.
    for (auto it = lines.begin(); it != lines.end(); ++it) {
      if (it->key == key) {
        lines.erase(it);
        break;
      }
    }
    lines.push_back({key, line});
  });
  return lines;
}

void TQS_Config::Write() {
  if (!mHasFile) return;
  // The constructor of a solver writes the file too, before its Calculate takes the lock.
  ZNConfig paths(nullptr);
  const tqs::DirectoryLock lock = tqs::LockForRun(paths.GetFEADirPath());
  tqs::AtomicOutputFile out;
  if (ZN_OpenFile(mFilePath, EZN_Write, out) != EZN_File_OK) return;
  out << std::endl;
  out << "#Solver DMA Parameters" << std::endl;
  out << "Solver_CBAL=" << CBAL << std::endl;
  out << std::endl;
  out << std::endl;
  out << "#Solver SMA Parameters" << std::endl;
  out << "Solver_MOL=" << MOL << std::endl;
  out << "Solver_CHL=" << CHL << std::endl;
  out << std::endl;
  out << "Solver_STHL1=" << STHL[0] << std::endl;
  out << "Solver_STHL2=" << STHL[1] << std::endl;
  out << "Solver_STHL3=" << STHL[2] << std::endl;
  out << std::endl;
  out << "Solver_STHT1=" << STHT[0] << std::endl;
  out << "Solver_STHT2=" << STHT[1] << std::endl;
  out << "Solver_STHT3=" << STHT[2] << std::endl;
  out << std::endl;
  out << std::endl;
  if (mSettings != nullptr) mSettings->Write(out);
  ZN_CloseFile(out);
}

double TQS_Config::get_BoardHieght() const { return -mBoardHeight; }
double TQS_Config::get_CIB() const { return CIB; }
ETQS_FRR TQS_Config::get_FRR() const { return FRR; }
int TQS_Config::get_NOM() const { return NOM; }
ETQS_MSM TQS_Config::get_MSM() const { return MSM; }
int TQS_Config::get_MSL() const { return MSL; }
int TQS_Config::get_COM() const { return COM; }
double TQS_Config::get_COM_multiplierx() const { return static_cast<double>((COM + 100) / 100); }
double TQS_Config::get_CBAL() const { return CBAL; }
void TQS_Config::set_CBAL(double cbal) { CBAL = cbal; }
double TQS_Config::get_MOW() const { return MOW; }
int TQS_Config::get_THL() const { return THL; }
double* TQS_Config::get_THS() { return THS; }
double TQS_Config::get_MOL() const { return MOL; }
double TQS_Config::get_CHL() const { return CHL; }

// Indexes outside 0..2 answer 0 rather than read past the three entries.
int TQS_Config::get_STHL(int i) const { return i >= 0 && i < 3 ? STHL[i] : 0; }
double TQS_Config::get_STHT(int i) const { return i >= 0 && i < 3 ? STHT[i] : 0.0; }

ETQS_TMA TQS_Config::get_TMA() const {
  // Without a settings record the default solver value (stress) applies.
  if (mSettings == nullptr || mSettings->get_SolverValue() != ETQ_Transition)
    return ETQS_TMA_Stress;
  return ETQS_TMA_Transition;
}
