// Recognises the pictures a work order may carry by their bytes, never by
// the file name the client claims.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hydrova::service {

enum class PictureKind { png, jpeg };

std::optional<PictureKind> recognisePicture(std::string_view bytes);
std::string fileExtension(PictureKind kind);

}  // namespace hydrova::service
