/*
 * Turns RTF text bytes into Unicode code points with iconv, decoding to UTF-32LE. Pages 0 and 1252
 * go through Cp1252ToUnicode. Other single-byte pages use a table of their upper 128 bytes, built
 * once per process and shared under a mutex. The four double-byte pages keep a lead byte in the
 * decoder until the next Feed, then decode the pair with a converter that the decoder keeps open
 * for that page. A single-byte page iconv cannot open reads as Windows-1252.
 */
#include "formats/rtf/code_pages.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "common/encoding.h"

namespace tav::rtf {

namespace {

bool IsDoubleBytePage(int page) { return page == 932 || page == 936 || page == 949 || page == 950; }

bool IsLeadByte(int page, unsigned char b) {
  // On page 932 the leads are 0x81–0x9F and 0xE0–0xFC, so 0xA5 is a single byte there, while on
  // 936 it starts a pair.
  if (page == 932) return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  return b >= 0x81 && b <= 0xFE;
}

// Any page not listed is tried as "CP" followed by its number, so 1251 becomes CP1251.
std::string IconvName(int page) {
  switch (page) {
    case 10000: return "MACINTOSH";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    default: return "CP" + std::to_string(page);
  }
}

// Decodes `bytes` with `cd` into one character; 0 when iconv cannot.
char32_t IconvDecodeWith(iconv_t cd, const unsigned char* bytes, size_t n) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // no state from the last call
  char in[4];
  // Callers pass one or two bytes, and `in` holds at most four.
  std::memcpy(in, bytes, n);
  char out[8] = {};
  char* pin = in;
  char* pout = out;
  size_t in_left = n, out_left = sizeof out;
  const size_t r = iconv(cd, &pin, &in_left, &pout, &out_left);
  // Success needs exactly one four-byte unit in `out`; a failed or incomplete sequence, or one
  // that yields no character or several, gives 0.
  if (r == static_cast<size_t>(-1) || out_left != 4) return 0;
  return static_cast<char32_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                               static_cast<unsigned char>(out[2]) << 16 | static_cast<unsigned char>(out[3]) << 24);
}

char32_t IconvDecode(int page, const unsigned char* bytes, size_t n) {
  // Opens and closes a converter on each call, so it suits one-off bytes, not whole runs.
  iconv_t cd = iconv_open("UTF-32LE", IconvName(page).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  const char32_t c = IconvDecodeWith(cd, bytes, n);
  iconv_close(cd);
  return c;
}

using Table = std::array<char32_t, 128>;

// The upper half of a single-byte page; null when iconv does not know it.
const Table* SingleByteTable(int page) {
  static std::mutex mu;
  static std::map<int, Table> tables;
  // Pages that iconv_open refused, remembered so that they are not probed again.
  static std::map<int, bool> unknown;
  std::lock_guard lock(mu);
  if (auto it = tables.find(page); it != tables.end()) return &it->second;
  if (unknown.count(page)) return nullptr;
  iconv_t probe = iconv_open("UTF-32LE", IconvName(page).c_str());
  if (probe == reinterpret_cast<iconv_t>(-1)) {
    unknown[page] = true;
    return nullptr;
  }
  iconv_close(probe);
  Table t{};
  for (int b = 0x80; b <= 0xFF; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t c = IconvDecode(page, &byte, 1);
    // Bytes iconv cannot decode are stored as U+FFFD.
    t[b - 0x80] = c != 0 ? c : 0xFFFD;
  }
  // The returned pointer stays valid, because map nodes do not move and no entry is ever erased.
  return &tables.emplace(page, t).first->second;
}

}  // namespace

int CodePageOfCharset(int32_t charset) {
  switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
  }
}

CodePageDecoder::~CodePageDecoder() {
  if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

char32_t CodePageDecoder::Feed(int page, unsigned char byte) {
  if (lead_ != 0) {
    const unsigned char pair[2] = {lead_, byte};
    // The pair is decoded in the page its lead came in, even if `page` has changed since.
    const int lead_page = lead_page_;
    lead_ = 0;
    // The converter is reopened only when the page differs from the last one; a page iconv refuses
    // leaves it null, and its pairs read as U+FFFD.
    if (converter_page_ != lead_page) {
      if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
      converter_ = nullptr;
      converter_page_ = lead_page;
      iconv_t cd = iconv_open("UTF-32LE", IconvName(lead_page).c_str());
      if (cd != reinterpret_cast<iconv_t>(-1)) converter_ = cd;
    }
    const char32_t c = converter_ != nullptr ? IconvDecodeWith(static_cast<iconv_t>(converter_), pair, 2) : 0;
    return c != 0 ? c : 0xFFFD;
  }
  if (page == 0 || page == 1252) return Cp1252ToUnicode(byte);
  if (IsDoubleBytePage(page)) {
    if (IsLeadByte(page, byte)) {
      lead_ = byte;
      lead_page_ = page;
      return 0;
    }
    const char32_t c = IconvDecode(page, &byte, 1);
    return c != 0 ? c : 0xFFFD;
  }
  const Table* t = SingleByteTable(page);
  if (t == nullptr || byte < 0x80) return Cp1252ToUnicode(byte);
  return (*t)[byte - 0x80];
}

char32_t CodePageDecoder::Flush() {
  if (lead_ == 0) return 0;
  lead_ = 0;
  return 0xFFFD;
}

}  // namespace tav::rtf
