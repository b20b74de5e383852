// Staging beside the destination, carrying over kept entries, and the swap by renames.
#include "ccx/staged_directory.h"

#include <random>
#include <system_error>
#include <utility>

#include "text/scratch_directory.h"

namespace fs = std::filesystem;

namespace tqs::cli {
namespace {

// The destination as a path with a last component, so that "out/" and "." have a name and a
// parent to stage beside.
fs::path Normalised(const fs::path& destination) {
  std::error_code ec;
  fs::path p = fs::absolute(destination, ec);
  if (ec) p = destination;
  p = p.lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// The start of the name of a sibling of `p`: "." its name and the tag; a random number follows.
std::string SiblingPrefix(const fs::path& p, const char* tag) {
  return "." + p.filename().string() + tag;
}

// A sibling of `p` that does not exist yet; empty when none was found.
fs::path FreeSibling(const fs::path& p, const char* tag) {
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path candidate = p.parent_path() / (SiblingPrefix(p, tag) + std::to_string(rd()));
    std::error_code ec;
    if (!fs::exists(candidate, ec) && !ec) return candidate;
  }
  return {};
}

}  // namespace

StagedDirectory::StagedDirectory(fs::path destination, fs::path staging)
    : destination_(std::move(destination)), staging_(std::move(staging)) {}

StagedDirectory::StagedDirectory(StagedDirectory&& other) noexcept
    : destination_(std::move(other.destination_)), staging_(std::exchange(other.staging_, {})) {}

StagedDirectory::~StagedDirectory() {
  if (staging_.empty()) return;
  std::error_code ec;
  fs::remove_all(staging_, ec);
}

std::optional<StagedDirectory> StagedDirectory::Create(const fs::path& destination,
                                                       std::string& error) {
  fs::path target = Normalised(destination);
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
      CreateUniqueDirectory(target.parent_path(), SiblingPrefix(target, ".tqs-import-"));
  if (staging.empty()) {
    error = target.parent_path().string() + ": cannot create a directory there";
    return std::nullopt;
  }
  return StagedDirectory(std::move(target), std::move(staging));
}

bool StagedDirectory::Commit(const KeepEntry& keep, std::string& error) {
  std::error_code ec;
  const bool replacing = fs::exists(destination_, ec);
  if (replacing) {
    fs::directory_iterator it(destination_, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path& from = it->path();
      if (!keep(from.filename())) continue;
      fs::copy(from, staging_ / from.filename(),
               fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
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
  fs::path old;
  if (replacing) {
    old = FreeSibling(destination_, ".tqs-old-");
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
  if (replacing) fs::remove_all(old, ec);
  return true;
}

}  // namespace tqs::cli
