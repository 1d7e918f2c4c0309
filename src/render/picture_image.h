// The model's pictures as images: PNG, JPEG and BMP decoded, EMF and WMF
// drawn (render/metafile.h), each cut to the part its crops leave. Every
// place that shows a picture (the view, PDF, print, preview, thumbnails
// through the story converter; HTML pages) takes its image from here.
#pragma once

#include <string>

#include <QImage>

#include "doc/document.h"

namespace tav::render {

// The shown part of `pic`. A raster picture keeps its own resolution (the
// crops cut its pixels, negative crops add transparent margins); a
// metafile is drawn at `metafile_dpi` over its shown size, at most
// kMaxMetafilePixels. A null image when the picture cannot be decoded or
// drawn, or its crops leave nothing; the caller shows an empty frame.
QImage PictureImage(const Picture& pic, double metafile_dpi = 192.0);

// The shown part of `pic` as a PNG file (what a browser shows for a
// metafile or a cropped picture); empty when PictureImage is null or the
// PNG cannot be written.
std::string PicturePng(const Picture& pic);

}  // namespace tav::render
