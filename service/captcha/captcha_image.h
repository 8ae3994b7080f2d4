// Draws a captcha picture: distorted digits over noise, as PNG bytes.
#pragma once

#include <string>

namespace hydrova::service {

// Digits are drawn as strokes rather than font glyphs, so the picture does
// not depend on the fonts installed on the server.
std::string drawCaptchaPng(const std::string& digits);

}  // namespace hydrova::service
