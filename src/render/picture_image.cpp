#include "render/picture_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

#include "render/metafile.h"

namespace tav::render {
namespace {

// RTF keeps a BMP as a bare DIB; QImage reads it once the file header is back.
QByteArray DibToBmp(const std::string& dib) {
  if (dib.size() < 40) return {};
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, dib.data() + at, 4);
    return v;
  };
  auto u16 = [&](size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, dib.data() + at, 2);
    return v;
  };
  const uint32_t header = u32(0);
  const uint16_t bits = u16(14);
  const uint32_t compression = u32(16);
  uint32_t colours = u32(32);
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  uint32_t offset = 14 + header + colours * 4;
  if (header == 40 && compression == 3) offset += 12;  // BI_BITFIELDS masks
  QByteArray out;
  const uint32_t size = static_cast<uint32_t>(14 + dib.size());
  out.append("BM", 2);
  out.append(reinterpret_cast<const char*>(&size), 4);
  out.append(4, '\0');
  out.append(reinterpret_cast<const char*>(&offset), 4);
  out.append(dib.data(), static_cast<qsizetype>(dib.size()));
  return out;
}

QImage DecodeRaster(const Picture& pic) {
  QImage image;
  const auto* bytes = reinterpret_cast<const uchar*>(pic.data.data());
  const int length = static_cast<int>(std::min<size_t>(pic.data.size(), INT32_MAX));
  switch (pic.format) {
    case PictureFormat::kPng:
    case PictureFormat::kJpeg:
    case PictureFormat::kOther:
      image.loadFromData(bytes, length);
      break;
    case PictureFormat::kBmp:
      image.loadFromData(DibToBmp(pic.data), "BMP");
      // Some producers store a whole .bmp file instead of a DIB.
      if (image.isNull()) image.loadFromData(bytes, length);
      break;
    case PictureFormat::kEmf:
    case PictureFormat::kWmf:
      break;
  }
  return image;
}

// An image of `w` x `h` pixels, shrunk alike on both sides to stay within
// kMaxMetafilePixels; {} when a side is under one pixel.
QSize BoundedSize(double w, double h) {
  if (!(w >= 0.5 && h >= 0.5)) return {};
  const double area = w * h, cap = static_cast<double>(kMaxMetafilePixels);
  if (area > cap) {
    const double f = std::sqrt(cap / area);
    w *= f;
    h *= f;
  }
  return QSize(std::clamp(static_cast<int>(std::lround(w)), 1, 32767),
               std::clamp(static_cast<int>(std::lround(h)), 1, 32767));
}

// The picture's whole natural area, `kx` x `ky` pixels to the twip, placed
// so that the crops fall outside an image of `size`; drawn by `draw`.
template <typename Draw>
QImage CroppedCanvas(const Picture& pic, QSize size, double kx, double ky, Draw draw) {
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return {};
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF whole(-pic.crop_left * kx, -pic.crop_top * ky, pic.NaturalWidthTwips() * kx,
                     pic.NaturalHeightTwips() * ky);
  if (!draw(painter, whole)) return {};
  return out;
}

// The last metafiles drawn: every page layout (print, PDF, preview,
// thumbnails) converts the letterhead again, and playing a metafile costs
// far more than decoding a PNG. QImage copies share their pixels.
class DrawnMetafiles {
 public:
  std::optional<QImage> Find(const Picture& pic, double dpi) {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_) {
      if (e.dpi == dpi && e.picture == pic) return e.image;
    }
    return std::nullopt;
  }
  void Keep(const Picture& pic, double dpi, const QImage& image) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= kKept) entries_.pop_front();
    entries_.push_back({pic, dpi, image});
  }

 private:
  static constexpr size_t kKept = 8;
  struct Entry {
    Picture picture;
    double dpi;
    QImage image;
  };
  std::mutex mutex_;
  std::deque<Entry> entries_;
};

DrawnMetafiles& Drawn() {
  static DrawnMetafiles drawn;
  return drawn;
}

QImage DrawMetafilePicture(const Picture& pic, double metafile_dpi) {
  const double natural_w = pic.NaturalWidthTwips(), natural_h = pic.NaturalHeightTwips();
  const double left_w = natural_w - pic.crop_left - pic.crop_right;
  const double left_h = natural_h - pic.crop_top - pic.crop_bottom;
  if (natural_w <= 0 || natural_h <= 0 || left_w <= 0 || left_h <= 0) return {};
  const QSize size = BoundedSize(pic.ShownWidthTwips() / 1440.0 * metafile_dpi,
                                 pic.ShownHeightTwips() / 1440.0 * metafile_dpi);
  if (size.isEmpty()) return {};
  return CroppedCanvas(pic, size, size.width() / left_w, size.height() / left_h,
                       [&](QPainter& p, const QRectF& whole) { return DrawMetafile(pic, p, whole); });
}

}  // namespace

QImage PictureImage(const Picture& pic, double metafile_dpi) {
  if (pic.is_metafile()) {
    if (std::optional<QImage> kept = Drawn().Find(pic, metafile_dpi)) return *kept;
    QImage image = DrawMetafilePicture(pic, metafile_dpi);
    if (!image.isNull()) Drawn().Keep(pic, metafile_dpi, image);
    return image;
  }
  const double natural_w = pic.NaturalWidthTwips(), natural_h = pic.NaturalHeightTwips();
  QImage image = DecodeRaster(pic);
  if (image.isNull() || !pic.cropped()) return image;
  // Twips of the natural size per source pixel; without a goal size the
  // pixels are the size.
  const double kx = natural_w > 0 ? image.width() / natural_w : 1.0 / 15;
  const double ky = natural_h > 0 ? image.height() / natural_h : 1.0 / 15;
  Picture sized = pic;
  sized.width_twips = static_cast<int>(std::lround(image.width() / kx));
  sized.height_twips = static_cast<int>(std::lround(image.height() / ky));
  const double left_w = sized.width_twips - pic.crop_left - pic.crop_right;
  const double left_h = sized.height_twips - pic.crop_top - pic.crop_bottom;
  const QSize size = BoundedSize(left_w * kx, left_h * ky);
  if (size.isEmpty()) return {};
  return CroppedCanvas(sized, size, size.width() / left_w, size.height() / left_h,
                       [&](QPainter& p, const QRectF& whole) {
                         p.drawImage(whole, image);
                         return true;
                       });
}

std::string PicturePng(const Picture& pic) {
  const QImage image = PictureImage(pic);
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace tav::render
