// Small metafiles written record by record: one shape of a known colour
// in the left half of a 2:1 frame, the right half left empty.
#pragma once

#include <cstdint>
#include <string>

namespace tav::render::test {

// An EMF of 100 x 50 logical units (26.46 x 13.23 mm) with a rectangle
// filled in `rgb` (0xRRGGBB) over x 0..50, the whole height.
std::string SampleEmf(uint32_t rgb);

// The bits of a WMF as RTF keeps them (no placeable header): window
// 100 x 50, an ellipse filled in `rgb` inside x 0..50, the whole height.
std::string SampleWmf(uint32_t rgb);

}  // namespace tav::render::test
