#include "service/captcha/captcha_image.h"

#include <cairo.h>
#include <sodium.h>

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace hydrova::service {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 44;

// Uniform in [low, high); the distortion must not be predictable either.
double jitter(double low, double high) {
  return low + (high - low) * (randombytes_uniform(1u << 20) / double(1u << 20));
}

// Seven-segment layout in a 1 x 2 cell: segments a b c d e f g as
// (x0, y0, x1, y1).
constexpr std::array<std::array<double, 4>, 7> kSegments{{
    {0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 2}, {0, 2, 1, 2}, {0, 1, 0, 2}, {0, 0, 0, 1}, {0, 1, 1, 1},
}};
// Bit i set: segment i lit, for digits 0-9.
constexpr std::array<unsigned, 10> kDigitSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                  0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void drawNoise(cairo_t* cr) {
  for (int i = 0; i < 5; ++i) {
    cairo_set_source_rgb(cr, jitter(0.3, 0.8), jitter(0.3, 0.8), jitter(0.3, 0.8));
    cairo_set_line_width(cr, jitter(0.8, 2.0));
    cairo_move_to(cr, jitter(0, kWidth / 3.0), jitter(0, kHeight));
    cairo_curve_to(cr, jitter(0, kWidth), jitter(0, kHeight), jitter(0, kWidth),
                   jitter(0, kHeight), jitter(kWidth * 2 / 3.0, kWidth), jitter(0, kHeight));
    cairo_stroke(cr);
  }
  for (int i = 0; i < 160; ++i) {
    cairo_set_source_rgb(cr, jitter(0.2, 0.9), jitter(0.2, 0.9), jitter(0.2, 0.9));
    cairo_rectangle(cr, jitter(0, kWidth), jitter(0, kHeight), 1.2, 1.2);
    cairo_fill(cr);
  }
}

void drawDigit(cairo_t* cr, int digit, double centreX) {
  cairo_save(cr);
  cairo_translate(cr, centreX + jitter(-3, 3), kHeight / 2.0 + jitter(-3, 3));
  cairo_rotate(cr, jitter(-0.35, 0.35));
  const cairo_matrix_t shear{1, 0, jitter(-0.3, 0.3), 1, 0, 0};
  cairo_transform(cr, &shear);
  const double scale = jitter(11, 14);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -0.5, -1.0);
  cairo_set_source_rgb(cr, jitter(0, 0.45), jitter(0, 0.45), jitter(0, 0.45));
  cairo_set_line_width(cr, jitter(0.17, 0.25));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (std::size_t s = 0; s < kSegments.size(); ++s) {
    if (!(kDigitSegments[digit] & (1u << s))) continue;
    const auto& [x0, y0, x1, y1] = kSegments[s];
    // Bent segments keep the strokes from matching a fixed template.
    cairo_move_to(cr, x0 + jitter(-0.08, 0.08), y0 + jitter(-0.08, 0.08));
    cairo_curve_to(cr, (x0 + x1) / 2 + jitter(-0.15, 0.15), (y0 + y1) / 2 + jitter(-0.15, 0.15),
                   (x0 + x1) / 2 + jitter(-0.15, 0.15), (y0 + y1) / 2 + jitter(-0.15, 0.15),
                   x1 + jitter(-0.08, 0.08), y1 + jitter(-0.08, 0.08));
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string drawCaptchaPng(const std::string& digits) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                          cairo_destroy);
  cairo_set_source_rgb(cr.get(), jitter(0.85, 1), jitter(0.85, 1), jitter(0.85, 1));
  cairo_paint(cr.get());
  drawNoise(cr.get());
  const double step = kWidth / (digits.size() + 1.0);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') throw std::invalid_argument("captcha digits only");
    drawDigit(cr.get(), digits[i] - '0', step * (i + 1));
  }
  std::string png;
  if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png) !=
      CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot encode the captcha picture");
  }
  return png;
}

}  // namespace hydrova::service
