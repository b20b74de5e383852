// The help footer's line of exit statuses, made from the table of statuses.
#include "tqs/exit_codes.h"

#include <algorithm>
#include <stdexcept>

#include "tqs/help_text.h"

namespace tqs::cli {

std::string ExitStatusFooter(std::initializer_list<ExitUse> uses) {
  std::string text = "Exit status:";
  const char* separator = " ";
  for (const ExitUse& use : uses) {
    const auto status = std::find_if(kExitStatuses.begin(), kExitStatuses.end(),
                                     [&](const ExitStatus& s) { return s.code == use.code; });
    // A status outside the table would be one that its README and its scripts do not know.
    if (status == kExitStatuses.end()) {
      throw std::logic_error("exit status " + std::to_string(use.code) + " is not in the table");
    }
    text += separator + std::to_string(use.code) + ' ' +
            WithFileNames(use.meaning.empty() ? status->meaning : use.meaning);
    separator = "; ";
  }
  return text + '.';
}

}  // namespace tqs::cli
