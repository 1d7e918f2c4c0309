// Pictures as the pages get them: a letterhead's EMF and WMF drawn at
// 192 dpi (first time, and again from the kept images), and a cropped PNG.
//
//   bench_figuras
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include "render/metafile_samples.h"
#include "render/picture_image.h"

namespace {

using namespace tav;

// Fixed pixel size with only the twip width varying, so drawing cost depends on the metafile and
// the output size, not on the sample.
Picture Metafile(PictureFormat format, std::string data, int variant) {
  Picture p;
  p.format = format;
  p.data = std::move(data);
  p.pixel_width = 2646;
  p.pixel_height = 1323;
  p.width_twips = 1500 + variant;  // a new size each time: nothing kept
  p.height_twips = 750;
  return p;
}

void BM_DrawEmf(benchmark::State& state) {
  const std::string emf = render::test::SampleEmf(0x2060C0);
  int n = 0;
  // The variant cycles 1…499 then 0, so widths repeat only after 500 iterations.
  for (auto _ : state) benchmark::DoNotOptimize(render::PictureImage(Metafile(PictureFormat::kEmf, emf, ++n % 500)));
}
BENCHMARK(BM_DrawEmf);

void BM_DrawWmf(benchmark::State& state) {
  const std::string wmf = render::test::SampleWmf(0x20A040);
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(render::PictureImage(Metafile(PictureFormat::kWmf, wmf, ++n % 500)));
}
BENCHMARK(BM_DrawWmf);

// Built once with variant 0: every iteration asks for the same picture at the same size, for
// comparison with BM_DrawWmf.
void BM_KeptWmf(benchmark::State& state) {
  const Picture pic = Metafile(PictureFormat::kWmf, render::test::SampleWmf(0x20A040), 0);
  for (auto _ : state) benchmark::DoNotOptimize(render::PictureImage(pic));
}
BENCHMARK(BM_KeptWmf);

// A PNG encoded in memory from a solid 800×400 image; the format field keeps its default.
void BM_CroppedPng(benchmark::State& state) {
  QImage image(800, 400, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  Picture pic;
  pic.data.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  pic.width_twips = 12000;
  pic.height_twips = 6000;
  // The crops are in twips: 3000 of the 12000 width and 1500 of the 6000 height, a quarter from
  // the left and from the bottom.
  pic.crop_left = 3000;
  pic.crop_bottom = 1500;
  for (auto _ : state) benchmark::DoNotOptimize(render::PictureImage(pic));
}
BENCHMARK(BM_CroppedPng);

}  // namespace

int main(int argc, char** argv) {
  // Set before QGuiApplication is built, because the platform is chosen at construction.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
