// TQS_Config: the analysis parameters, their defaults and the parameters file.
#include "tqsolver/analysis_config.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "platform/directory_lock.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/process_settings.h"
#include "platform/strings.h"
#include "platform/text_scanner.h"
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
  std::FILE* probe = nullptr;
  if (mFilePath[0] != '\0' && ZN_OpenFile(mFilePath, EZN_Read, probe) == EZN_File_OK) {
    mHasFile = true;
    ZN_CloseFile(probe);
    Read();
  }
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
  tqs::LineReader reader;
  if (mFilePath[0] == '\0' || !reader.Open(mFilePath)) return;

  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.empty() || tqs::IsComment(line)) continue;
    auto setting = SplitSetting(line);
    if (!setting) continue;
    const std::string& key = setting->key;

    double* real = nullptr;
    int* whole = nullptr;
    if (Names(key, "Solver_CBAL")) {
      real = &CBAL;
    } else if (Names(key, "Solver_MOL")) {
      real = &MOL;
    } else if (Names(key, "Solver_CHL")) {
      real = &CHL;
    } else if (Names(key, "Solver_STHL1")) {
      whole = &STHL[0];
    } else if (Names(key, "Solver_STHL2")) {
      whole = &STHL[1];
    } else if (Names(key, "Solver_STHL3")) {
      whole = &STHL[2];
    } else if (Names(key, "Solver_STHT1")) {
      real = &STHT[0];
    } else if (Names(key, "Solver_STHT2")) {
      real = &STHT[1];
    } else if (Names(key, "Solver_STHT3")) {
      real = &STHT[2];
    } else {
      // The settings block's own keys land here too: they are information, not parameters.
      continue;
    }

    tqs::TextScanner value(setting->value);
    bool taken = false;
    if (real != nullptr) {
      if (auto v = value.Double()) {
        *real = *v;
        taken = true;
      }
    } else if (auto v = value.Int()) {
      *whole = *v;
      taken = true;
    }
    if (!taken) {
      tqs::ReportWarning(mFilePath, reader.LineNumber(),
                         key + ": value '" + setting->value + "' is not a number; ignored");
    }
  }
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
