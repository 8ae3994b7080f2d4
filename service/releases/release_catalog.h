// Published desktop releases: the file the operator's publish command
// writes, the update offer of "checkUpdate" and the updater's manifest.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hydrova::service {

// Releases published before targets were named are Windows installers.
inline constexpr const char* kDefaultReleaseTarget = "windows-x86_64";

// One installer of a release: a version has one per target it ships for.
struct Release {
  std::string version;    // dotted numbers, e.g. 1.4.5
  std::string notes;
  std::string pubDate;    // RFC 3339, e.g. 2024-05-01T08:00:00Z
  std::string installer;  // file name under <releases>/files
  std::string signature;  // minisign signature of the installer, as published
  std::string target = kDefaultReleaseTarget;  // updater target, e.g. linux-x86_64
};

// Negative, zero or positive as a is older than, equal to or newer than b;
// nothing when either is not dotted whole numbers.
std::optional<int> compareVersions(const std::string& a, const std::string& b);

class ReleaseCatalog {
 public:
  explicit ReleaseCatalog(std::filesystem::path folder);

  std::vector<Release> all() const;
  std::optional<Release> newest() const;
  std::optional<Release> find(const std::string& version) const;
  // Every target's installer of that version.
  std::vector<Release> installersOf(const std::string& version) const;
  // Copies the installer in and records the release; replaces the release of
  // the same version and target. Throws on a malformed version or target or
  // an unreadable file.
  void publish(Release release, const std::filesystem::path& installerFile);

  std::filesystem::path installerFolder() const { return folder_ / "files"; }

 private:
  std::filesystem::path folder_;
};

// The updater's manifest for one version: one `platforms` entry per target,
// download links under publicUrl.
nlohmann::json updaterManifest(const std::vector<Release>& installers, const std::string& publicUrl);

}  // namespace hydrova::service
