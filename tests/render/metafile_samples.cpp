#include "metafile_samples.h"

namespace tav::render::test {
namespace {

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

void Set32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Windows keeps colours as 0x00BBGGRR.
uint32_t ColorRef(uint32_t rgb) { return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }

}  // namespace

std::string SampleEmf(uint32_t rgb) {
  std::string r;
  // EMR_HEADER: bounds in device pixels, frame in 1/100 mm, " EMF", version,
  // bytes and records (set below), handles, reserved, no description, no
  // palette, the reference device (pixels, millimetres).
  Put32(r, 1), Put32(r, 88);
  for (uint32_t v : {0u, 0u, 99u, 49u, 0u, 0u, 2646u, 1323u}) Put32(r, v);
  Put32(r, 0x464D4520), Put32(r, 0x10000), Put32(r, 0), Put32(r, 0);
  Put16(r, 2), Put16(r, 0);
  for (uint32_t v : {0u, 0u, 0u, 1000u, 1000u, 264u, 264u}) Put32(r, v);
  // EMR_CREATEBRUSHINDIRECT 1 (solid), EMR_SELECTOBJECT it and NULL_PEN.
  Put32(r, 39), Put32(r, 24), Put32(r, 1), Put32(r, 0), Put32(r, ColorRef(rgb)), Put32(r, 0);
  Put32(r, 37), Put32(r, 12), Put32(r, 1);
  Put32(r, 37), Put32(r, 12), Put32(r, 0x80000008);
  // EMR_RECTANGLE, then EMR_EOF.
  Put32(r, 43), Put32(r, 24), Put32(r, 0), Put32(r, 0), Put32(r, 50), Put32(r, 50);
  Put32(r, 14), Put32(r, 20), Put32(r, 0), Put32(r, 16), Put32(r, 20);
  Set32(r, 48, static_cast<uint32_t>(r.size()));
  Set32(r, 52, 6);
  return r;
}

std::string SampleWmf(uint32_t rgb) {
  std::string r;
  // META_HEADER: memory metafile, 9 words, version 3; size (set below),
  // 2 objects, largest record, no members.
  Put16(r, 1), Put16(r, 9), Put16(r, 0x300), Put32(r, 0), Put16(r, 2), Put32(r, 8), Put16(r, 0);
  // META_SETWINDOWORG 0,0 and META_SETWINDOWEXT 100 x 50 (parameters y first).
  Put32(r, 5), Put16(r, 0x020B), Put16(r, 0), Put16(r, 0);
  Put32(r, 5), Put16(r, 0x020C), Put16(r, 50), Put16(r, 100);
  // META_CREATEBRUSHINDIRECT solid, META_SELECTOBJECT 0; a PS_NULL pen, selected.
  Put32(r, 7), Put16(r, 0x02FC), Put16(r, 0), Put32(r, ColorRef(rgb)), Put16(r, 0);
  Put32(r, 4), Put16(r, 0x012D), Put16(r, 0);
  Put32(r, 8), Put16(r, 0x02FA), Put16(r, 5), Put16(r, 0), Put16(r, 0), Put32(r, 0);
  Put32(r, 4), Put16(r, 0x012D), Put16(r, 1);
  // META_ELLIPSE bottom, right, top, left; META_EOF.
  Put32(r, 7), Put16(r, 0x0418), Put16(r, 50), Put16(r, 50), Put16(r, 0), Put16(r, 0);
  Put32(r, 3), Put16(r, 0);
  Set32(r, 6, static_cast<uint32_t>(r.size() / 2));
  return r;
}

}  // namespace tav::render::test
