// One decode of held JPEG bytes into a BMP byte stream; see jpegdecode.h.
//
// libjpeg is C and reports errors through its error manager's error_exit, which
// must not return. An exception cannot be thrown through the library's frames
// (it is built without -fexceptions), so the error routine jumps back with
// longjmp into RunGuarded, the one function that calls setjmp; the caller then
// throws EJPEGException. Nothing with a destructor may be alive in the frames the
// jump passes over: the step functions below are plain C-style code.
#include "cdmenu/jpeg/jpegdecode.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "cdmenu/jpeg/bmpwriter.h"
#include "cdmenu/jpeg/streamsource.h"

namespace {

constexpr int kComMarker = JPEG_COM;  // 0xFE

// The library's standard error manager with a way back to RunGuarded.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Everything one decode shares between its steps; plain data, owned by
// DecodeJpegToBmp's frame.
struct DecodeSession {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  std::span<const std::uint8_t> data;
  const JpegOptions* options;
  BmpStream output;
  bmp_writer_ptr writer;
};

// output_message: with trace level 0 it is reached by every error (through
// error_exit) and by the first warning, so the first warning is fatal as well.
// Formats the message, releases the decompression object and jumps back.
void RaiseJpegError(j_common_ptr cinfo) {
  auto err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  jpeg_destroy(cinfo);
  std::longjmp(err->jump, 1);
}

// error_exit: never ends the process, ends the decode instead.
void ErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
}

// The control's options as decompression parameters; jpeg_read_header has set
// the library's defaults. A Boolean option that is off sets nothing.
void ApplyOptions(j_decompress_ptr cinfo, const JpegOptions& options) {
  switch (options.numOfColors) {
    case TNumOfColors::_16:
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = 16;
      break;
    case TNumOfColors::_256:
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = 256;
      break;
    case TNumOfColors::TrueColor:
      break;
  }
  switch (options.dctMethod) {
    case TDCTMethod::Integ: cinfo->dct_method = JDCT_ISLOW; break;
    case TDCTMethod::FastInteg: cinfo->dct_method = JDCT_IFAST; break;
    case TDCTMethod::FloatingPoint: cinfo->dct_method = JDCT_FLOAT; break;
  }
  switch (options.dither) {
    case TDither::None: cinfo->dither_mode = JDITHER_NONE; break;
    case TDither::FS: cinfo->dither_mode = JDITHER_FS; break;
    case TDither::Ordered: cinfo->dither_mode = JDITHER_ORDERED; break;
  }
  // Fast processing comes after the DCT method and dithering and overrides them.
  if (options.fastProcessing) {
    cinfo->two_pass_quantize = FALSE;
    cinfo->dither_mode = JDITHER_ORDERED;
    if (!cinfo->quantize_colors) cinfo->desired_number_of_colors = 216;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
  }
  if (options.grayScale) cinfo->out_color_space = JCS_GRAYSCALE;
  if (options.noSmooth) cinfo->do_fancy_upsampling = FALSE;
  if (options.onePass) cinfo->two_pass_quantize = FALSE;
}

// From a fresh object to the first scanline.
void BeginDecode(DecodeSession& s) {
  j_decompress_ptr cinfo = &s.cinfo;
  jpeg_create_decompress(cinfo);
  s.err.pub.addon_message_table = kBmpMessageTable;
  s.err.pub.first_addon_message = JMSG_FIRSTBMPCODE;
  s.err.pub.last_addon_message = JMSG_LASTBMPCODE;
  // A picture that would need more than the budget fails with the library's
  // message instead of exhausting the machine's memory.
  cinfo->mem->max_memory_to_use = kJpegMemoryBudget;
  jpeg_set_marker_processor(cinfo, kComMarker, SkipComment);
  AttachStreamSource(cinfo, s.data);
  (void)jpeg_read_header(cinfo, TRUE);  // the source never suspends
  ApplyOptions(cinfo, *s.options);
  // The writer sizes itself from the output dimensions and charges the stream
  // to the memory budget before jpeg_start_decompress sizes the library's buffers.
  s.writer = CreateBmpWriter(cinfo);
  s.writer->output_stream = &s.output;
  // With two-pass quantization the whole image is read here to build the map.
  (void)jpeg_start_decompress(cinfo);
  // The stream takes its final size and the headers; rows go to their places.
  (*s.writer->start_output)(cinfo, s.writer);
}

void ReadRow(DecodeSession& s) {
  JDIMENSION rows = jpeg_read_scanlines(&s.cinfo, s.writer->buffer, s.writer->buffer_height);
  (*s.writer->put_pixel_rows)(&s.cinfo, s.writer, rows);
}

// The writer finishes before jpeg_finish_decompress, which frees the image pool
// that holds the writer's record and the colour map.
void FinishDecode(DecodeSession& s) {
  (*s.writer->finish_output)(&s.cinfo, s.writer);
  (void)jpeg_finish_decompress(&s.cinfo);
  jpeg_destroy_decompress(&s.cinfo);
}

// Runs one step under the library's error jump: false when the library raised an
// error, whose text is then in s.err.message and whose object is destroyed.
bool RunGuarded(DecodeSession& s, void (*step)(DecodeSession&)) {
  if (setjmp(s.err.jump) != 0) return false;
  step(s);
  return true;
}

// Destroys the decompression object on every way out, also when a progress
// handler or an allocation throws (destroying it twice is harmless).
struct DestroyOnExit {
  j_decompress_ptr cinfo;
  ~DestroyOnExit() { jpeg_destroy_decompress(cinfo); }
};

}  // namespace

std::vector<std::uint8_t> DecodeJpegToBmp(std::span<const std::uint8_t> jpeg,
                                          const JpegOptions& options,
                                          const std::function<void(int percent)>& progress) {
  std::vector<std::uint8_t> bmp;
  DecodeSession s{};
  s.data = jpeg;
  s.options = &options;
  s.output = BmpStream{&bmp, 0};
  s.cinfo.err = jpeg_std_error(&s.err.pub);
  s.err.pub.error_exit = ErrorExit;
  s.err.pub.output_message = RaiseJpegError;
  s.err.pub.trace_level = 0;
  DestroyOnExit destroy{&s.cinfo};

  if (!RunGuarded(s, BeginDecode)) throw EJPEGException(s.err.message);

  const int step = options.progressStep < 1 ? 1 : options.progressStep > 100 ? 100 : options.progressStep;
  int last_percent = 0;
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    if (!RunGuarded(s, ReadRow)) throw EJPEGException(s.err.message);
    const int percent = static_cast<int>(s.cinfo.output_scanline) * 100 /
                        static_cast<int>(s.cinfo.output_height);
    if (percent != last_percent && percent % step == 0) {
      last_percent = percent;
      if (progress) progress(percent);
    }
  }

  if (!RunGuarded(s, FinishDecode)) throw EJPEGException(s.err.message);
  return bmp;
}
