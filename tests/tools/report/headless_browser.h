// Test helper: a headless Chromium that loads a local page and leaves a screenshot, its DOM or a
// PDF, each in a fresh profile so that no state carries over between runs.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "support/test_files.h"

namespace tqs_test {

// `text` as one word of a POSIX shell command.
inline std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class HeadlessBrowser {
 public:
  // The browser named by TQS_CHROMIUM, else the first chromium on PATH; empty when there is none.
  static std::optional<HeadlessBrowser> Find() {
    if (const char* set = std::getenv("TQS_CHROMIUM"); set != nullptr && *set != '\0') {
      return HeadlessBrowser(set);
    }
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      for (const char* name : {"chromium", "chromium-browser"}) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return HeadlessBrowser(candidate.string());
      }
    }
    return std::nullopt;
  }

  // Each call returns whether the browser ended well and wrote its output.
  bool Screenshot(const std::string& page, const std::string& png, int width, int height) const {
    return Run("--hide-scrollbars --force-device-scale-factor=1 --window-size=" +
                   std::to_string(width) + "," + std::to_string(height) +
                   " --screenshot=" + ShellQuoted(png),
               page, "") &&
           FileExists(png);
  }
  bool DumpDom(const std::string& page, const std::string& html) const {
    return Run("--dump-dom", page, html) && FileExists(html);
  }
  // The DOM after the page's scripts ran, laid out in a window of this size.
  bool DumpDomAt(const std::string& page, const std::string& html, int width, int height) const {
    return Run("--hide-scrollbars --force-device-scale-factor=1 --window-size=" +
                   std::to_string(width) + "," + std::to_string(height) + " --dump-dom",
               page, html) &&
           FileExists(html);
  }
  bool PrintToPdf(const std::string& page, const std::string& pdf) const {
    return Run("--no-pdf-header-footer --print-to-pdf=" + ShellQuoted(pdf), page, "") &&
           FileExists(pdf);
  }

 private:
  explicit HeadlessBrowser(std::string program) : program_(std::move(program)) {}

  // Nothing is fetched or updated in the background, and the sandbox, which cannot start as
  // root, is left out only then.
  bool Run(const std::string& action, const std::string& page, const std::string& out) const {
    const TempDir profile;
    std::string command = ShellQuoted(program_) +
                          " --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --user-data-dir=" +
                          ShellQuoted(profile.str());
    if (::geteuid() == 0) command += " --no-sandbox";
    command +=
        ' ' + action + ' ' + ShellQuoted("file://" + std::filesystem::absolute(page).string());
    command += out.empty() ? " >/dev/null" : " >" + ShellQuoted(out);
    command += " 2>/dev/null";
    return std::system(command.c_str()) == 0;
  }

  std::string program_;
};

}  // namespace tqs_test
