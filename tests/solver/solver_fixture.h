// Shared set-up of the solver tests: an analysis directory of its own with the process paths in
// it, a settings record, the solver's log, the diagnostics reported, and the records to delete.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"
#include "tqsolver/collections.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/host.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"

namespace tqs_test {

class SolverFixture : public ::testing::Test {
 protected:
  SolverFixture() {
    process.analysisDir = dir.str();
    Apply();
    settings = std::make_unique<TQSSolverConfig>();
    // The log then holds only what the solver writes; the settings record's entry is tested
    // with the record.
    std::filesystem::remove(dir.file("solver.log"));
    TQS_SetDiagnosticHandler([this](const TQS_Diagnostic& d) { diagnostics.push_back(d); });
  }
  ~SolverFixture() override {
    TQS_SetDiagnosticHandler({});
    for (ZNS_Obj* part : owned) delete part;
  }

  // Makes `process` the process settings; the solver reads them when it is constructed.
  void Apply() { TQS_SetProcessSettings(process); }

  std::string Log() const { return ReadFile(dir.file("solver.log")); }

  // Takes over the records of `parts` (they outlive the solver), to delete them at the end.
  void Own(const ZNS_List& parts) {
    for (ZNS_Obj* part : parts) owned.push_back(part);
  }

  // One calculation of `analysis` over the settings record; its records are owned by the fixture.
  void Calculate(_tq_solver_value analysis, ETQS_RetVal expected = ETQS_No_Error) {
    settings->set_SolverValue(analysis);
    ZNS_List parts;
    {
      TQS_Solver2 solver(1.6, settings.get());
      EXPECT_EQ(solver.Calculate(), expected);
      solver.GetParts(parts);
    }
    Own(parts);
  }

  // Copies the files of examples/<name> into the analysis directory.
  void CopyExample(std::string_view name) const { tqs_test::CopyExample(name, dir.path()); }

  // "line: message" of every diagnostic about `file`.
  std::vector<std::string> DiagnosticsFor(const std::string& file) const {
    return DiagnosticLines(diagnostics, file);
  }

  TempDir dir;
  TQS_ProcessSettings process;
  std::unique_ptr<TQSSolverConfig> settings;
  std::vector<TQS_Diagnostic> diagnostics;
  std::vector<ZNS_Obj*> owned;
};

}  // namespace tqs_test
