// Lengths of the layout. Pages are laid out in pixels of 1/96 inch (the
// unit of the model's cell widths, borders and paddings); painters that
// draw on other devices scale from there.
#pragma once

namespace tav::render {

constexpr double kLayoutDpi = 96.0;

constexpr double MmToPx(double mm) { return mm / 25.4 * kLayoutDpi; }
constexpr double TwipsToPx(double twips) { return twips / 15.0; }

}  // namespace tav::render
