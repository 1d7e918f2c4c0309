// Writes a document's body as one HTML page: a <title>, the text escaped,
// paragraph alignment, indents and spacing, character formatting (font, size,
// bold, italic, underline, strike, overline, capitals, colour, background),
// tables with their widths, cell colours, rules and merges, links as <a href>
// around their runs (the target as given, attribute-escaped), and pictures as
// files next to the page at their shown size (metafiles and cropped pictures
// as PNG drawn by the picture converter, see below). The page colour is the
// body's background colour.
// Headers and footers are not written. A note's reference is its mark as
// superscript; the notes' texts follow the body under a rule, footnotes
// first, each headed by its mark.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"
#include "doc/document.h"

namespace tav {

struct HtmlWriteOptions {
  // The page title (escaped).
  std::string title;
  // Where pictures go; empty: the folder of the HTML file.
  std::filesystem::path picture_folder;
  // How picture files are named: prefix + number + extension. Empty: the
  // HTML file's name without extension and "_" ("LEI15_1.png"), so that the
  // pictures of pages that share a folder never overwrite each other.
  std::string picture_prefix;
  // Draws a picture browsers do not show as it is (EMF, WMF, or one with
  // crops) into PNG bytes; an empty result means it cannot. Unset: the
  // default converter (SetDefaultPictureToPng).
  std::function<std::string(const Picture&)> picture_to_png;
};

// The converter pages use when their options name none. Drawing needs Qt,
// which this layer does not use: the program sets it once at start, before
// pages are written (render::PicturePng). Without one such pictures are
// written as they are stored (a metafile as .emf/.wmf, uncropped).
void SetDefaultPictureToPng(std::function<std::string(const Picture&)> convert);

// A picture of the page, named as the page refers to it.
struct HtmlPicture {
  std::string file_name;  // e.g. "LEI15_1.png"
  std::string bytes;      // the file's contents
};

// The page for `doc`. Pictures are referred to as `picture_src_folder` +
// their file name and collected into `pictures` (when not null) instead of
// being written. `picture_prefix` must be set (RenderHtml has no file name to
// derive it from; empty means "picture_").
std::string RenderHtml(const Document& doc, const HtmlWriteOptions& options,
                       const std::string& picture_src_folder, std::vector<HtmlPicture>* pictures);

// Writes the page to `file` (UTF-8) and its pictures to the picture folder,
// creating that folder when needed. Each file is replaced whole
// (common/safe_file.h): a failure leaves the earlier copy and names the
// file and the reason. The pictures go first, so a page never points at
// pictures that could not be written.
Status WriteHtml(const Document& doc, const std::filesystem::path& file,
                 const HtmlWriteOptions& options = {});

}  // namespace tav
