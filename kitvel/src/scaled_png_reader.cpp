#include "kitvel/scaled_png_reader.h"

#include <png.h>
#include <QIODevice>

#include <algorithm>
#include <vector>

namespace {

// Samples per box and axis: enough for a fair average, few enough that a box thousands of
// pixels wide costs no more than a small one.
constexpr int kSamplesPerAxis = 4;

// libpng reports errors by longjmp: the functions that call into it hold nothing with a
// destructor, and every C++ object lives in readScaledPng, which libpng never jumps across.
void readFromDevice(png_structp png, png_bytep data, size_t length) {
  auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
  if (device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length)) png_error(png, "truncated file");
}

void ignoreWarning(png_structp, png_const_charp) {}

// Reads the header and asks for 8-bit rows: gray, gray + alpha, RGB or RGBA.
bool readHeader(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_read_update_info(png, info);
  return true;
}

bool readRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, row, nullptr);
  return true;
}

struct PngReading {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngReading() {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (png) info = png_create_info_struct(png);
  }
  ~PngReading() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
  PngReading(const PngReading&) = delete;
  PngReading& operator=(const PngReading&) = delete;
};

// Which source lines (rows or columns) sample each of `target` boxes over `source` lines:
// result[i] is the box a sampled line belongs to, or -1 for a line nobody samples.
std::vector<int> sampledLines(int source, int target) {
  std::vector<int> box(source, -1);
  for (int t = 0; t < target; ++t) {
    const qint64 first = qint64(t) * source / target;
    const qint64 span = qint64(t + 1) * source / target - first;
    const qint64 samples = qMin<qint64>(kSamplesPerAxis, span);
    for (qint64 i = 0; i < samples; ++i) box[first + (2 * i + 1) * span / (2 * samples)] = t;
  }
  return box;
}

}  // namespace

namespace kitvel {

QImage readScaledPng(QIODevice& device, QSize size) {
  PngReading reading;
  if (!reading.info) return {};
  png_set_read_fn(reading.png, &device, readFromDevice);
  if (!readHeader(reading.png, reading.info)) return {};
  png_structp png = reading.png;
  png_infop info = reading.info;
  const int channels = png_get_channels(png, info);
  if (png_get_bit_depth(png, info) != 8 || channels < 1 || channels > 4) return {};
  int width = int(png_get_image_width(png, info));
  int height = int(png_get_image_height(png, info));
  // Without interlace handling libpng hands out the passes one after the other as pictures of
  // their own; the first is the whole picture at an eighth of its size each way.
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    width = int(PNG_PASS_COLS(png_uint_32(width), 0));
    height = int(PNG_PASS_ROWS(png_uint_32(height), 0));
  }
  size = size.boundedTo(QSize(width, height));
  if (size.isEmpty()) return {};

  const std::vector<int> rowBox = sampledLines(height, size.height());
  std::vector<int> lastSampleOfBox(size.height(), -1);
  for (int y = 0; y < height; ++y) {
    if (rowBox[y] >= 0) lastSampleOfBox[rowBox[y]] = y;
  }
  const std::vector<int> columnBox = sampledLines(width, size.width());
  struct Column {
    int source;
    int target;
  };
  std::vector<Column> columns;
  std::vector<int> columnSamples(size.width(), 0);
  for (int x = 0; x < width; ++x) {
    if (columnBox[x] < 0) continue;
    columns.push_back({x, columnBox[x]});
    ++columnSamples[columnBox[x]];
  }

  QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
  if (scaled.isNull()) return {};
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  // Premultiplied red, green, blue and alpha of each column of the box row being gathered.
  std::vector<quint64> sums(size_t(size.width()) * 4, 0);
  int rowsGathered = 0;
  for (int y = 0; y < height; ++y) {
    if (!readRow(png, row.data())) return {};
    const int target = rowBox[y];
    if (target < 0) continue;
    for (const Column& column : columns) {
      const png_byte* pixel = row.data() + size_t(column.source) * channels;
      const bool gray = channels <= 2;
      const quint64 alpha = channels == 2 ? pixel[1] : channels == 4 ? pixel[3] : 255;
      quint64* sum = &sums[size_t(column.target) * 4];
      sum[0] += pixel[0] * alpha;
      sum[1] += pixel[gray ? 0 : 1] * alpha;
      sum[2] += pixel[gray ? 0 : 2] * alpha;
      sum[3] += alpha;
    }
    ++rowsGathered;
    if (y != lastSampleOfBox[target]) continue;
    auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(target));
    for (int x = 0; x < size.width(); ++x) {
      const quint64 n = quint64(columnSamples[x]) * rowsGathered;
      quint64* sum = &sums[size_t(x) * 4];
      const auto colour = [n](quint64 premultiplied) { return int((premultiplied + n * 255 / 2) / (n * 255)); };
      out[x] = qRgba(colour(sum[0]), colour(sum[1]), colour(sum[2]), int((sum[3] + n / 2) / n));
      std::fill(sum, sum + 4, 0);
    }
    rowsGathered = 0;
    if (target + 1 == size.height()) break;
  }
  return scaled;
}

}  // namespace kitvel
