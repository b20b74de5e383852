// Shared set-up of the input reader tests: an analysis directory of its own, the process paths
// pointing into it, and the diagnostics the readers report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqsolver/host.h"

namespace tqs_test {

class InputFixture : public ::testing::Test {
 protected:
  InputFixture() {
    TQS_ProcessSettings settings;
    settings.analysisDir = dir.str();
    TQS_SetProcessSettings(settings);
    TQS_SetDiagnosticHandler([this](const TQS_Diagnostic& d) { diagnostics.push_back(d); });
  }
  ~InputFixture() override { TQS_SetDiagnosticHandler({}); }

  // The messages reported for `file`, as "line: message".
  std::vector<std::string> DiagnosticsFor(const std::string& file) const {
    return DiagnosticLines(diagnostics, file);
  }

  TempDir dir;
  std::vector<TQS_Diagnostic> diagnostics;
};

}  // namespace tqs_test
