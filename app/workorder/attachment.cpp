#include "app/workorder/attachment.h"

#include <fstream>
#include <system_error>

namespace hydrova::app::workorder {
namespace {

// The name for the label: the picked file's, else the last part of a path
// it may carry, else a generic one.
std::string shownName(const std::string& name) {
  const std::string last = std::filesystem::path(name).filename().string();
  if (!last.empty()) return last;
  return "图片文件";
}

}  // namespace

std::optional<std::string> pictureType(const std::string& bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  return std::nullopt;
}

std::optional<Attachment> keepPicture(const PickedPicture& picture, const std::filesystem::path& file) {
  const auto type = pictureType(picture.bytes);
  if (!type) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return std::nullopt;
  std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(picture.bytes.data(), static_cast<std::streamsize>(picture.bytes.size()));
    if (!out.flush()) return std::nullopt;
  }
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, error);
  return Attachment{shownName(picture.name), file, *type};
}

FilePart filePart(const Attachment& attachment) { return FilePart{"file", attachment.file, attachment.contentType}; }

void discard(std::optional<Attachment>& attachment) {
  if (!attachment) return;
  std::error_code ignored;
  std::filesystem::remove(attachment->file, ignored);
  attachment.reset();
}

}  // namespace hydrova::app::workorder
