// The page preview of the preview windows: the pages of a Document, laid
// out by render/, stacked one under the other on a grey desk, at a zoom
// percentage or fitted to the page width or to whole pages. It is the
// PreviewSurface the preview logic drives.
#pragma once

#include <functional>
#include <memory>

#include <QAbstractScrollArea>

#include "doc/document.h"
#include "render/page_layout.h"
#include "render/page_number.h"
#include "windows/visualizacao.h"

namespace tav::windows {

class PagePreview : public QAbstractScrollArea, public PreviewSurface {
 public:
  explicit PagePreview(QWidget* parent = nullptr);
  ~PagePreview() override;

  // Lays `doc` out (a copy is kept) and shows it from its first page.
  void SetDocument(const Document& doc, const render::PageNumbering& numbering = {});
  // The laid-out pages shown; null before SetDocument.
  const render::PageLayout* layout() const { return layout_.get(); }
  const render::PageNumbering& numbering() const { return numbering_; }

  // Fits the pages again to the window (fit modes) and repaints.
  void Relayout();

  // Called after the zoom percentage changed (also when a fit mode gives
  // another percentage after a resize), and after the current page changed.
  void SetOnZoomChanged(std::function<void()> f) { on_zoom_changed_ = std::move(f); }
  void SetOnPageChanged(std::function<void()> f) { on_page_changed_ = std::move(f); }

  // PreviewSurface.
  void SetZoomPercent(int percent) override;
  void FitPageWidth() override;
  void FitFullPage() override;
  int ZoomPercent() const override;
  int PageCount() const override;
  int CurrentPage() const override { return current_page_; }
  void GoToPage(int page) override;

  // Where page `page` (1-based) lies on the desk, in widget pixels at the
  // current zoom, before scrolling.
  QRectF PageRect(int page) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  enum class Mode { kPercent, kPageWidth, kFullPage };
  void ApplyScale(double scale);
  void UpdateScrollBars();
  double FitScale(Mode mode) const;
  void TrackCurrentPage();

  std::unique_ptr<render::PageLayout> layout_;
  render::PageNumbering numbering_;
  Mode mode_ = Mode::kPercent;
  double scale_ = 1.0;
  int current_page_ = 1;
  bool scrolling_to_page_ = false;
  std::function<void()> on_zoom_changed_;
  std::function<void()> on_page_changed_;
};

}  // namespace tav::windows
