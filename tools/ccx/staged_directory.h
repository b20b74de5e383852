// A directory built beside its destination and moved into place only when it is complete.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tqs::cli {

class StagedDirectory {
 public:
  // Which entries of an existing destination are carried over into the new directory.
  using KeepEntry = std::function<bool(const std::filesystem::path& name)>;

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

  // Copies the entries of an existing destination that `keep` accepts into the staging directory,
  // then puts the staging directory in the destination's place. The old destination is removed
  // only once the new one is in place; on failure it is left as it was.
  bool Commit(const KeepEntry& keep, std::string& error);

 private:
  StagedDirectory(std::filesystem::path destination, std::filesystem::path staging);

  std::filesystem::path destination_;
  std::filesystem::path staging_;  // empty once committed or moved from
};

}  // namespace tqs::cli
