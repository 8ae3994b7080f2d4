// A fresh folder only this user can enter (mode 0700), removed with all it
// holds when the object goes: downloads wait there until their signature
// has been checked, out of reach of other local users.
#pragma once

#include <filesystem>
#include <string>

namespace hydrova::host::updater {

class PrivateFolder {
 public:
  // Under `parent` (the system's temporary folder when empty). Throws
  // UpdateError when it cannot be made.
  explicit PrivateFolder(const std::string& prefix, std::filesystem::path parent = {});
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Leaves the folder in place, for an installer that still runs from it.
  void keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

}  // namespace hydrova::host::updater
