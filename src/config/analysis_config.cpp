// TQS_Config: the analysis parameters of a run, bound to the rows of the parameter table, and the
// run's parameters file.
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

#include "config/parameters_file.h"
#include "platform/directory_lock.h"
#include "platform/process_settings.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/strings.h"
#include "tqsolver/parameters.h"
#include "tqsolver/solver_config.h"

// The member of TQS_Config that each row of the parameter table names, in the table's order.
struct TQS_ConfigMembers {
  struct Member {
    std::string_view name;
    double (*get)(const TQS_Config&);
    void (*set)(TQS_Config&, double);
  };
  static constexpr std::array<Member, TQS_kParameters.size()> kRows = {{
      {"CBAL", [](const TQS_Config& c) { return c.CBAL; },
       [](TQS_Config& c, double v) { c.CBAL = v; }},
      {"MOW", [](const TQS_Config& c) { return c.MOW; },
       [](TQS_Config& c, double v) { c.MOW = v; }},
      {"THS[1]", [](const TQS_Config& c) { return c.THS[1]; },
       [](TQS_Config& c, double v) { c.THS[1] = v; }},
      {"THS[2]", [](const TQS_Config& c) { return c.THS[2]; },
       [](TQS_Config& c, double v) { c.THS[2] = v; }},
      {"THS[3]", [](const TQS_Config& c) { return c.THS[3]; },
       [](TQS_Config& c, double v) { c.THS[3] = v; }},
      {"MOL", [](const TQS_Config& c) { return c.MOL; },
       [](TQS_Config& c, double v) { c.MOL = v; }},
      {"COM", [](const TQS_Config& c) -> double { return c.COM; },
       [](TQS_Config& c, double v) { c.COM = static_cast<int>(v); }},
      {"CHL", [](const TQS_Config& c) { return c.CHL; },
       [](TQS_Config& c, double v) { c.CHL = v; }},
      {"STHL[0]", [](const TQS_Config& c) -> double { return c.STHL[0]; },
       [](TQS_Config& c, double v) { c.STHL[0] = static_cast<int>(v); }},
      {"STHL[1]", [](const TQS_Config& c) -> double { return c.STHL[1]; },
       [](TQS_Config& c, double v) { c.STHL[1] = static_cast<int>(v); }},
      {"STHL[2]", [](const TQS_Config& c) -> double { return c.STHL[2]; },
       [](TQS_Config& c, double v) { c.STHL[2] = static_cast<int>(v); }},
      {"STHT[0]", [](const TQS_Config& c) { return c.STHT[0]; },
       [](TQS_Config& c, double v) { c.STHT[0] = v; }},
      {"STHT[1]", [](const TQS_Config& c) { return c.STHT[1]; },
       [](TQS_Config& c, double v) { c.STHT[1] = v; }},
      {"STHT[2]", [](const TQS_Config& c) { return c.STHT[2]; },
       [](TQS_Config& c, double v) { c.STHT[2] = v; }},
      {"CIB", [](const TQS_Config& c) { return c.CIB; },
       [](TQS_Config& c, double v) { c.CIB = v; }},
  }};

  static constexpr bool BindsTheTable() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      if (kRows[i].name != TQS_kParameters[i].member) return false;
    }
    return true;
  }
};

static_assert(TQS_ConfigMembers::BindsTheTable(),
              "each row of TQS_kParameters is bound to the member it names, in its order");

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
  for (std::size_t i = 0; i < TQS_kParameters.size(); ++i) {
    TQS_ConfigMembers::kRows[i].set(*this, TQS_kParameters[i].defaultValue);
  }
  // Parameters no stage reads, outside the table.
  FRR = ETQS_FRR_Default;
  NOM = TQS_kDefaultNOM;
  MSM = ETQS_MSM_Default;
  MSL = TQS_kDefaultMSL;
  THL = TQS_kDefaultTHL;
  THS[0] = TQS_kDefaultTHS[0];
}

void TQS_Config::Read() {
  if (mFilePath[0] == '\0') return;
  std::error_code ec;
  if (!std::filesystem::exists(mFilePath, ec)) return;
  // The values take effect only when the whole file was read: one read in part is never written
  // back, and a run does not go on with the defaults.
  const auto settings = tqs::ReadParametersFile(mFilePath);
  if (!settings) {
    mHasFile = false;
    return;
  }
  mHasFile = true;
  // In line order, so that the last line of a key wins.
  for (const TQS_ParameterSetting& s : *settings) {
    TQS_ConfigMembers::kRows[s.parameter].set(*this, s.value);
  }
}

bool TQS_Config::ParametersUnread() const {
  std::error_code ec;
  return mFilePath[0] != '\0' && !mHasFile && std::filesystem::exists(mFilePath, ec);
}

void TQS_Config::Write() {
  if (!mHasFile) return;
  // The constructor of a solver writes the file too, before its Calculate takes the lock.
  ZNConfig paths(nullptr);
  const tqs::DirectoryLock lock = tqs::LockForRun(paths.GetFEADirPath());
  tqs::AtomicOutputFile out;
  if (ZN_OpenFile(mFilePath, EZN_Write, out) != EZN_File_OK) return;
  tqs::WriteParameterLines(
      out, [this](std::size_t row) { return TQS_ConfigMembers::kRows[row].get(*this); });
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

// get_TMA, the analysis the settings record's solver value chooses, is defined beside the
// registrations of the analyses (solver/analyses.cpp), whose rows say which value chooses which.
