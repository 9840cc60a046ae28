#pragma once
// BmpWriter: an output module for libjpeg's decompressor that turns the decoded
// scanlines into a complete Windows BMP file image in memory.
//
// It has the shape of libjpeg's own output modules: a record of start, put-rows
// and finish routines and a one-row buffer for jpeg_read_scanlines. BMP rows are
// stored bottom-up while the library delivers them top-down; a module writing to
// a file keeps the whole image until the end for that, but this one writes to
// memory whose size is known before the first row. The start routine sizes the
// stream and writes the headers and colour table, and each row goes straight to
// its place in the stream as it arrives, so the image is held once.
//
// Errors are raised through the decompression object's error manager, so they
// end the decode like any library error.
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <vector>

#include <jpeglib.h>

// The writer's messages. The application message range lies above the library's
// own codes (JMSG_LASTMSGCODE); its first and last codes are placeholders.
enum BmpMessageCode {
  JMSG_FIRSTBMPCODE = 1000,
  JERR_BMP_COLORSPACE,
  JERR_BMP_TOO_MANY_COLORS,
  JMSG_LASTBMPCODE
};
// Message texts for the error manager's addon_message_table, indexed from
// JMSG_FIRSTBMPCODE up to and including JMSG_LASTBMPCODE.
extern const char* const kBmpMessageTable[];

// In-memory target of the writer: the BMP bytes of the decode in progress.
struct BmpStream {
  std::vector<std::uint8_t>* bytes;  // owned by the caller
  std::size_t position;
};

struct BmpWriter;
typedef BmpWriter* bmp_writer_ptr;

struct BmpWriter {
  // The module's routines, as libjpeg's djpeg output modules have them.
  void (*start_output)(j_decompress_ptr cinfo, bmp_writer_ptr writer);
  void (*put_pixel_rows)(j_decompress_ptr cinfo, bmp_writer_ptr writer,
                         JDIMENSION rows_supplied);
  void (*finish_output)(j_decompress_ptr cinfo, bmp_writer_ptr writer);

  BmpStream* output_stream;   // set by the caller after creation

  JSAMPARRAY buffer;          // one row, filled by jpeg_read_scanlines
  JDIMENSION buffer_height;   // always 1

  JDIMENSION header_size;     // file and information headers and colour table:
                              // the offset of the first pixel row
  JDIMENSION data_width;      // output_width * output_components: pixel bytes per row
  JDIMENSION row_width;       // data_width rounded up to a multiple of 4
  JDIMENSION pad_bytes;       // row_width - data_width
  JDIMENSION cur_output_row;  // next image row to arrive, counted from the top
};

// Creates the writer for `cinfo`, whose header has been read and whose
// decompression parameters are final, before jpeg_start_decompress: the stream
// is charged to the decode's memory budget before the library sizes its own
// buffers. The record and the row buffer live in the object's image pool; the
// stream is the caller's.
bmp_writer_ptr CreateBmpWriter(j_decompress_ptr cinfo);
