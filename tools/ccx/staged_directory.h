// A directory built beside its destination and moved into place only when it is complete, and
// the other working directories that commands keep beside an analysis directory.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/run_lock.h"

namespace tqs::cli {

// The directory a destination names: absolute, with a last component (so that "out/" and "."
// have a name and a parent to work beside), and with symbolic links resolved, so that a link to
// an analysis directory has the directory it names replaced, the link staying a link.
std::filesystem::path ResolvedDestination(const std::filesystem::path& destination);

// The tags of the working directories kept beside a destination D, named ".D<tag><number>": the
// staged new directory, the old one moved aside during the swap, and a solve's scratch.
inline constexpr std::string_view kStagingTag = ".tqs-import-";
inline constexpr std::string_view kOldTag = ".tqs-old-";
inline constexpr std::string_view kScratchTag = ".tqs-solve-";

// ".D<tag>", the start of such a directory's name.
std::string SiblingPrefix(const std::filesystem::path& resolved, std::string_view tag);

// Removes the working directories that killed imports and solves left beside `resolved` (an
// existing directory, as ResolvedDestination gives it). Only for a caller that holds the
// directory's run lock: every live import or solve of it holds that lock too. The number removed.
int RemoveDeadWorkingDirectories(const std::filesystem::path& resolved);

class StagedDirectory {
 public:
  // What becomes of an entry of an existing destination: carried over into the new directory,
  // dropped, or moved into the new directory's folder of outputs set aside.
  enum class Fate { Keep, Drop, SetAside };
  using EntryFate = std::function<Fate(const std::filesystem::path& name)>;

  // Creates a fresh, empty staging directory in the destination's parent, so that the final move
  // is a rename on one file system. Fails (with `error` set) when the destination exists and is
  // not a directory, or the staging directory cannot be made.
  static std::optional<StagedDirectory> Create(const std::filesystem::path& destination,
                                               std::string& error);

  StagedDirectory(StagedDirectory&& other) noexcept;
  StagedDirectory& operator=(StagedDirectory&&) = delete;
  StagedDirectory(const StagedDirectory&) = delete;
  StagedDirectory& operator=(const StagedDirectory&) = delete;
  // Removes the staging directory unless it was committed.
  ~StagedDirectory();

  const std::filesystem::path& Path() const { return staging_; }
  const std::filesystem::path& Destination() const { return destination_; }

  // Gives every entry of an existing destination its fate (the set-aside ones go into the folder
  // `setAsideDir` of the new directory; a kept one whose name the new directory holds already is
  // replaced by that), then puts the staging directory in the destination's
  // place. The new directory is locked before it appears, so that a run waiting for the old
  // one's lock finds it locked until this object goes, and never writes into the old directory.
  // The old destination is removed only once the new one is in place; on failure it is left as it
  // was. `setAside` receives the names moved into `setAsideDir`.
  bool Commit(const EntryFate& fate, const std::string& setAsideDir,
              std::vector<std::string>& setAside, std::string& error);
  // The old directory after a commit that could not remove it (on Windows, while this process
  // holds its lock): for the caller to remove once the lock is released. Empty otherwise.
  const std::filesystem::path& LeftBehind() const { return leftBehind_; }

 private:
  StagedDirectory(std::filesystem::path destination, std::filesystem::path staging);

  std::filesystem::path destination_;
  std::filesystem::path staging_;  // empty once committed or moved from
  std::filesystem::path leftBehind_;
  TQS_RunLock lock_;  // of the new directory, from just before the swap
};

}  // namespace tqs::cli
