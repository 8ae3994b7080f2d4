// Published desktop releases: the file the operator's publish command
// writes, the update offer of "checkUpdate" and the updater's manifest.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hydrova::service {

struct Release {
  std::string version;    // dotted numbers, e.g. 1.4.5
  std::string notes;
  std::string pubDate;    // RFC 3339, e.g. 2024-05-01T08:00:00Z
  std::string installer;  // file name under <releases>/files
  std::string signature;  // minisign signature of the installer, as published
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
  // Copies the installer in and records the release; replaces a release of
  // the same version. Throws on a malformed version or unreadable file.
  void publish(Release release, const std::filesystem::path& installerFile);

  std::filesystem::path installerFolder() const { return folder_ / "files"; }

 private:
  std::filesystem::path folder_;
};

// The updater's manifest for the release, with download links under publicUrl.
nlohmann::json updaterManifest(const Release& release, const std::string& publicUrl);

}  // namespace hydrova::service
