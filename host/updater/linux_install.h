// The Linux installation: every version in a folder of its own under
// <root>/versions, and <root>/current a symbolic link to the one that runs.
// An update unpacks beside the running version and then swaps the link in
// one rename(2), so a crash at any moment leaves either the old or the new
// version complete and current.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hydrova::host::updater {

// The program inside a version folder, and inside the release archive's
// top folder "hydrova-<version>".
inline constexpr const char* kProgramInVersion = "bin/hydrova";

class LinuxInstallation {
 public:
  LinuxInstallation(std::filesystem::path root, std::string programVersion)
      : root_(std::move(root)), programVersion_(std::move(programVersion)) {}

  // The installation the program at `program` belongs to: it must be
  // <root>/versions/<version>/bin/hydrova, reached directly or through
  // <root>/current. Nothing for a program run from anywhere else (a build
  // folder), which cannot update itself.
  static std::optional<LinuxInstallation> containing(const std::filesystem::path& program);

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path versionsFolder() const { return root_ / "versions"; }
  std::filesystem::path currentLink() const { return root_ / "current"; }
  // What a restart runs: always through the link, so it is the new version.
  std::filesystem::path currentProgram() const { return currentLink() / kProgramInVersion; }
  // The version folder name `current` points at, if any.
  std::optional<std::string> currentVersion() const;
  // The version folder the program given to containing() lies in.
  const std::string& programVersion() const { return programVersion_; }

  // Unpacks the (already verified) .tar.gz of `version` beside the others,
  // checks it holds hydrova-<version>/bin/hydrova, makes it current and
  // removes versions other than it and the one the program runs from, which
  // stays for going back by hand. Throws UpdateError; on failure `current`
  // is as it was.
  void install(const std::filesystem::path& archive, const std::string& version);

  // Makes `version` (already unpacked) current with one atomic rename.
  void switchTo(const std::string& version);

 private:
  void unpack(const std::filesystem::path& archive, const std::filesystem::path& into);
  void prune(const std::vector<std::string>& keep);

  std::filesystem::path root_;
  std::string programVersion_;
};

// Replaces the running process with `program`, passing `arguments` (without
// the program name). Returns only when that fails, with the reason.
std::string relaunch(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace hydrova::host::updater
