// One picture attached to a work-order form. The upload sends files from
// disk, so a picked picture is kept in a private file until it is sent or
// removed.
#pragma once

#include "app/platform/http_transport.h"
#include "app/platform/platform.h"

#include <filesystem>
#include <optional>
#include <string>

namespace hydrova::app::workorder {

struct Attachment {
  std::string name;            // shown after " 附件："
  std::filesystem::path file;
  std::string contentType;     // "image/png" or "image/jpeg"
};

// "image/png" or "image/jpeg" by the picture's first bytes, else nothing.
std::optional<std::string> pictureType(const std::string& bytes);

// Writes the picture into `file` (owner-only, replacing an older one).
// Nothing when it is no PNG or JPEG or cannot be written.
std::optional<Attachment> keepPicture(const PickedPicture& picture, const std::filesystem::path& file);

// The upload's file part: field "file", as the service expects.
FilePart filePart(const Attachment& attachment);

void discard(std::optional<Attachment>& attachment);

}  // namespace hydrova::app::workorder
