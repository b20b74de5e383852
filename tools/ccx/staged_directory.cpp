// Staging beside the destination, carrying over kept entries, and the swap by renames.
#include "ccx/staged_directory.h"

#include <cstdint>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "text/scratch_directory.h"

namespace fs = std::filesystem;

namespace tqs::cli {
namespace {

// A sibling of `p` that does not exist yet; empty when none was found.
fs::path FreeSibling(const fs::path& p, std::string_view tag) {
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path candidate = p.parent_path() / (SiblingPrefix(p, tag) + std::to_string(rd()));
    std::error_code ec;
    if (!fs::exists(candidate, ec) && !ec) return candidate;
  }
  return {};
}

}  // namespace

fs::path ResolvedDestination(const fs::path& destination) {
  std::error_code ec;
  fs::path p = fs::absolute(destination, ec);
  if (ec) p = destination;
  p = p.lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  // Every link on the way, the last component's included; a path that does not exist yet keeps
  // its missing tail as written.
  fs::path resolved = fs::weakly_canonical(p, ec);
  if (ec || resolved.empty()) return p;
  if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path()) {
    resolved = resolved.parent_path();
  }
  return resolved;
}

std::string SiblingPrefix(const fs::path& resolved, std::string_view tag) {
  return "." + resolved.filename().string() + std::string(tag);
}

int RemoveDeadWorkingDirectories(const fs::path& resolved) {
  int removed = 0;
  std::error_code ec;
  std::vector<fs::path> dead;
  fs::directory_iterator it(resolved.parent_path(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (std::string_view tag : {kStagingTag, kOldTag, kScratchTag}) {
      const std::string prefix = SiblingPrefix(resolved, tag);
      if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
          name.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
        dead.push_back(it->path());
      }
    }
  }
  for (const fs::path& p : dead) {
    std::error_code gone;
    if (fs::is_directory(fs::symlink_status(p, gone)) && fs::remove_all(p, gone) > 0 && !gone) {
      ++removed;
    }
  }
  return removed;
}

StagedDirectory::StagedDirectory(fs::path destination, fs::path staging)
    : destination_(std::move(destination)), staging_(std::move(staging)) {}

StagedDirectory::StagedDirectory(StagedDirectory&& other) noexcept
    : destination_(std::move(other.destination_)),
      staging_(std::exchange(other.staging_, {})),
      lock_(std::move(other.lock_)) {}

StagedDirectory::~StagedDirectory() {
  if (staging_.empty()) return;
  lock_.Release();
  std::error_code ec;
  fs::remove_all(staging_, ec);
}

std::optional<StagedDirectory> StagedDirectory::Create(const fs::path& destination,
                                                       std::string& error) {
  fs::path target = ResolvedDestination(destination);
  std::error_code ec;
  auto status = fs::status(target, ec);
  if (fs::exists(status) && !fs::is_directory(status)) {
    error = destination.string() + ": exists and is not a directory";
    return std::nullopt;
  }
  if (!fs::is_directory(target.parent_path(), ec)) {
    error = destination.string() + ": its parent directory " + target.parent_path().string() +
            " does not exist";
    return std::nullopt;
  }
  fs::path staging =
      CreateUniqueDirectory(target.parent_path(), SiblingPrefix(target, kStagingTag));
  if (staging.empty()) {
    error = target.parent_path().string() + ": cannot create a directory there";
    return std::nullopt;
  }
  return StagedDirectory(std::move(target), std::move(staging));
}

bool StagedDirectory::Commit(const EntryFate& fate, const std::string& setAsideDir,
                             std::vector<std::string>& setAside, std::string& error) {
  std::error_code ec;
  const bool replacing = fs::exists(destination_, ec);
  if (replacing) {
    fs::directory_iterator it(destination_, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path& from = it->path();
      const Fate f = fate(from.filename());
      if (f == Fate::Drop) continue;
      fs::path to = staging_ / from.filename();
      // What the new directory holds already replaces the old entry of its name.
      if (f == Fate::Keep && fs::exists(fs::symlink_status(to, ec))) continue;
      if (f == Fate::SetAside) {
        fs::create_directory(staging_ / setAsideDir, ec);
        if (ec) {
          error = (staging_ / setAsideDir).string() + ": cannot be created: " + ec.message();
          return false;
        }
        to = staging_ / setAsideDir / from.filename();
        setAside.push_back(from.filename().string());
      }
      fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
      if (ec) {
        error = from.string() + ": cannot be carried over into the new directory: " + ec.message();
        return false;
      }
    }
    if (ec) {
      error = destination_.string() + ": cannot be listed: " + ec.message();
      return false;
    }
  }
#ifndef _WIN32
  // A fresh directory of this process's own: it cannot be busy, and a system that cannot lock
  // it cannot lock the old one either. (On Windows the lock is a file inside the directory, which
  // the swap would carry along; a waiter there finds the old directory's lock file gone and
  // locks the new directory anew.)
  if (lock_.Acquire(staging_.string(), false) == TQS_RunLock::Busy) {
    error = staging_.string() + ": locked by another process";
    return false;
  }
#endif
  fs::path old;
  if (replacing) {
    old = FreeSibling(destination_, kOldTag);
    if (old.empty()) {
      error = destination_.string() + ": no free name to move the old directory aside";
      return false;
    }
    fs::rename(destination_, old, ec);
    if (ec) {
      error = destination_.string() + ": cannot be replaced: " + ec.message();
      return false;
    }
  }
  fs::rename(staging_, destination_, ec);
  if (ec) {
    error = destination_.string() + ": cannot be created: " + ec.message();
    std::error_code restore;
    if (replacing) fs::rename(old, destination_, restore);
    return false;
  }
  staging_.clear();
  // On Windows this process's own lock file in the old directory keeps it until the lock goes.
  if (replacing && (fs::remove_all(old, ec) == static_cast<std::uintmax_t>(-1) || ec)) {
    leftBehind_ = old;
  }
  return true;
}

}  // namespace tqs::cli
