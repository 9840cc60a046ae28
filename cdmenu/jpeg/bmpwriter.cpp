// The decoded-image BMP writer; see bmpwriter.h. Modelled on the structure of
// the IJG's wrbmp.c, writing only the Windows form of BMP.
#include "cdmenu/jpeg/bmpwriter.h"

#include <algorithm>
#include <cstring>

#include <jerror.h>

const char* const kBmpMessageTable[] = {
  nullptr,  // JMSG_FIRSTBMPCODE: placeholder
  "BMP output must be grayscale or RGB",
  "Output file format cannot handle %d colormap entries",
  nullptr,  // JMSG_LASTBMPCODE: placeholder
};

namespace {

constexpr unsigned kFileHeaderSize = 14;
constexpr unsigned kInfoHeaderSize = 40;
constexpr unsigned kColorTableEntries = 256;
constexpr unsigned kColorTableSize = kColorTableEntries * 4;

// 8 bits per pixel (with a colour table) when the library quantizes or
// delivers grey values, else 24.
bool IsEightBit(j_decompress_ptr cinfo) {
  return cinfo->quantize_colors || cinfo->out_color_space == JCS_GRAYSCALE;
}

// The headers and the colour table: the offset of the first pixel row.
unsigned HeaderSize(j_decompress_ptr cinfo) {
  return kFileHeaderSize + kInfoHeaderSize + (IsEightBit(cinfo) ? kColorTableSize : 0);
}

// Writes into the target stream at its position; returns the count written,
// which falls short only where the stream ends.
std::size_t WriteStream(BmpStream* stream, const void* data, std::size_t count) {
  std::vector<std::uint8_t>& bytes = *stream->bytes;
  if (stream->position > bytes.size()) return 0;
  count = std::min(count, bytes.size() - stream->position);
  std::memcpy(bytes.data() + stream->position, data, count);
  stream->position += count;
  return count;
}

void PutLE16(std::uint8_t* at, unsigned value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutLE32(std::uint8_t* at, std::uint32_t value) {
  PutLE16(at, value & 0xFFFF);
  PutLE16(at + 2, value >> 16);
}

// The 256-entry colour table (blue, green, red, 0): the library's colour map
// when it quantized, else a grey ramp; unused entries are zero.
void WriteColorTable(j_decompress_ptr cinfo, bmp_writer_ptr writer) {
  std::uint8_t table[kColorTableSize] = {};
  if (cinfo->colormap != nullptr) {
    const int num_colors = cinfo->actual_number_of_colors;
    if (num_colors > static_cast<int>(kColorTableEntries))
      ERREXIT1(cinfo, JERR_BMP_TOO_MANY_COLORS, num_colors);
    for (int i = 0; i < num_colors; i++) {
      std::uint8_t* entry = table + 4 * i;
      if (cinfo->out_color_components == 3) {
        entry[0] = GETJSAMPLE(cinfo->colormap[2][i]);
        entry[1] = GETJSAMPLE(cinfo->colormap[1][i]);
        entry[2] = GETJSAMPLE(cinfo->colormap[0][i]);
      } else {
        // Grey quantization has a one-component map.
        entry[0] = entry[1] = entry[2] = GETJSAMPLE(cinfo->colormap[0][i]);
      }
    }
  } else {
    for (unsigned i = 0; i < kColorTableEntries; i++)
      table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<std::uint8_t>(i);
  }
  WriteStream(writer->output_stream, table, sizeof table);
}

// Called after jpeg_start_decompress, when the colour map is known (a two-pass
// quantizer builds it there): everything but the pixel rows can be written now.
void StartOutput(j_decompress_ptr cinfo, bmp_writer_ptr writer) {
  const bool eight_bit = IsEightBit(cinfo);
  const unsigned bits_per_pixel = eight_bit ? 8 : 24;
  const unsigned cmap_entries = eight_bit ? kColorTableEntries : 0;
  // CreateBmpWriter made sure that this fits the 32-bit size field.
  const std::uint32_t file_size =
      writer->header_size + static_cast<std::uint32_t>(writer->row_width) * cinfo->output_height;

  // Size the stream once, to the final size. The rows arrive top-down and are
  // stored bottom-up, so each is written to its own place rather than appended.
  writer->output_stream->bytes->assign(file_size, 0);
  writer->output_stream->position = 0;

  std::uint8_t file_header[kFileHeaderSize] = {};
  file_header[0] = 'B';                          // bfType
  file_header[1] = 'M';
  PutLE32(file_header + 2, file_size);           // bfSize
  /* bfReserved1, bfReserved2 stay 0 */
  PutLE32(file_header + 10, writer->header_size);// bfOffBits: first pixel row

  // Resolution in pixels per metre is known only for dots per centimetre.
  std::uint32_t x_ppm = 0, y_ppm = 0;
  if (cinfo->density_unit == 2) {
    x_ppm = cinfo->X_density * 100u;
    y_ppm = cinfo->Y_density * 100u;
  }
  std::uint8_t info_header[kInfoHeaderSize] = {};
  PutLE32(info_header + 0, kInfoHeaderSize);     // biSize
  PutLE32(info_header + 4, cinfo->output_width); // biWidth
  PutLE32(info_header + 8, cinfo->output_height);// biHeight: positive, rows bottom-up
  PutLE16(info_header + 12, 1);                  // biPlanes
  PutLE16(info_header + 14, bits_per_pixel);     // biBitCount
  /* biCompression (0: none) and biSizeImage (0: not given) stay 0 */
  PutLE32(info_header + 24, x_ppm);              // biXPelsPerMeter
  PutLE32(info_header + 28, y_ppm);              // biYPelsPerMeter
  PutLE32(info_header + 32, cmap_entries);       // biClrUsed
  /* biClrImportant stays 0 */

  if (WriteStream(writer->output_stream, file_header, kFileHeaderSize) != kFileHeaderSize)
    ERREXIT(cinfo, JERR_FILE_WRITE);
  if (WriteStream(writer->output_stream, info_header, kInfoHeaderSize) != kInfoHeaderSize)
    ERREXIT(cinfo, JERR_FILE_WRITE);
  if (eight_bit) WriteColorTable(cinfo, writer);
}

// The place in the stream of the row that arrives now: the bottom row of the
// image comes first in a BMP. A row with no place there is a failed write.
JSAMPROW NextStreamRow(j_decompress_ptr cinfo, bmp_writer_ptr writer) {
  if (writer->cur_output_row >= cinfo->output_height) ERREXIT(cinfo, JERR_FILE_WRITE);
  std::vector<std::uint8_t>& bytes = *writer->output_stream->bytes;
  const JDIMENSION rows_below = cinfo->output_height - 1 - writer->cur_output_row;
  const std::size_t at = writer->header_size + std::size_t{rows_below} * writer->row_width;
  if (at + writer->row_width > bytes.size()) ERREXIT(cinfo, JERR_FILE_WRITE);
  writer->cur_output_row++;
  return bytes.data() + at;
}

// 24-bit form: the library delivers red, green, blue; BMP stores blue, green, red.
void PutPixelRows24(j_decompress_ptr cinfo, bmp_writer_ptr writer, JDIMENSION) {
  JSAMPROW in = writer->buffer[0];
  JSAMPROW out = NextStreamRow(cinfo, writer);
  for (JDIMENSION col = 0; col < cinfo->output_width; col++) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    in += 3;
    out += 3;
  }
  for (JDIMENSION pad = 0; pad < writer->pad_bytes; pad++) *out++ = 0;
}

// 8-bit form: colour-map indexes or grey values, copied as they come.
void PutPixelRows8(j_decompress_ptr cinfo, bmp_writer_ptr writer, JDIMENSION) {
  JSAMPROW out = NextStreamRow(cinfo, writer);
  std::memcpy(out, writer->buffer[0], cinfo->output_width);
  std::memset(out + cinfo->output_width, 0, writer->pad_bytes);
}

void FinishOutput(j_decompress_ptr, bmp_writer_ptr) {
  // Nothing to do: every row is already in its place.
}

}  // namespace

bmp_writer_ptr CreateBmpWriter(j_decompress_ptr cinfo) {
  j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
  auto writer = static_cast<bmp_writer_ptr>(
      (*cinfo->mem->alloc_small)(common, JPOOL_IMAGE, sizeof(BmpWriter)));
  writer->start_output = StartOutput;
  writer->finish_output = FinishOutput;
  writer->output_stream = nullptr;

  if (cinfo->out_color_space == JCS_GRAYSCALE) {
    writer->put_pixel_rows = PutPixelRows8;
  } else if (cinfo->out_color_space == JCS_RGB) {
    writer->put_pixel_rows = cinfo->quantize_colors ? PutPixelRows8 : PutPixelRows24;
  } else {
    ERREXIT(cinfo, JERR_BMP_COLORSPACE);
  }

  jpeg_calc_output_dimensions(cinfo);

  writer->data_width = cinfo->output_width * cinfo->output_components;
  writer->row_width = (writer->data_width + 3) & ~JDIMENSION{3};
  writer->pad_bytes = writer->row_width - writer->data_width;

  // The BMP size field has 32 bits, and the stream holds the image besides the
  // library's buffers: refuse what would not fit the decode's memory budget
  // before anything large is allocated.
  writer->header_size = HeaderSize(cinfo);
  const std::uint64_t file_size =
      writer->header_size + std::uint64_t{writer->row_width} * cinfo->output_height;
  std::uint64_t limit = 0xFFFFFFFFu;
  if (cinfo->mem->max_memory_to_use > 0 &&
      static_cast<std::uint64_t>(cinfo->mem->max_memory_to_use) < limit)
    limit = static_cast<std::uint64_t>(cinfo->mem->max_memory_to_use);
  if (file_size > limit) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  // The stream comes out of the same budget as the library's own buffers, so the
  // whole decode stays within it.
  if (cinfo->mem->max_memory_to_use > 0) cinfo->mem->max_memory_to_use -= static_cast<long>(file_size);
  writer->cur_output_row = 0;

  writer->buffer = (*cinfo->mem->alloc_sarray)(common, JPOOL_IMAGE, writer->row_width, 1);
  writer->buffer_height = 1;
  return writer;
}
