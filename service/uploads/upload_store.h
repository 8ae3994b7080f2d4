// Pictures attached to work-order messages, stored under random names in
// the state folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "service/uploads/image_check.h"

namespace hydrova::service {

class UploadStore {
 public:
  explicit UploadStore(std::filesystem::path folder);
  // Writes the bytes durably and returns the stored file name.
  std::string save(std::string_view bytes, PictureKind kind);
  void remove(const std::string& name);
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace hydrova::service
