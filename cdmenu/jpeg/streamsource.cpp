// The in-memory source manager; see streamsource.h. Like the library's own
// stdio source it reads in fixed blocks into a buffer of its own, which lets it
// append a fake end-of-image marker when the data ends early.
#include "cdmenu/jpeg/streamsource.h"

#include <algorithm>
#include <cstring>

#include <jerror.h>

namespace {

constexpr std::size_t kInputBufferSize = 4096;

struct StreamSource {
  jpeg_source_mgr pub;        // public fields
  const std::uint8_t* data;   // the held picture bytes
  std::size_t size;
  std::size_t position;       // next byte of data to read
  JOCTET* buffer;             // start of the read buffer
  boolean start_of_file;      // nothing read yet?
};
typedef StreamSource* stream_source_ptr;

void InitSource(j_decompress_ptr cinfo) {
  reinterpret_cast<stream_source_ptr>(cinfo->src)->start_of_file = TRUE;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto src = reinterpret_cast<stream_source_ptr>(cinfo->src);
  std::size_t count = std::min(kInputBufferSize, src->size - src->position);
  if (count > 0) std::memcpy(src->buffer, src->data + src->position, count);
  src->position += count;

  if (count == 0) {
    if (src->start_of_file) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // Insert a fake EOI marker, so the library ends the image gracefully.
    src->buffer[0] = static_cast<JOCTET>(0xFF);
    src->buffer[1] = static_cast<JOCTET>(JPEG_EOI);
    count = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = count;
  src->start_of_file = FALSE;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long num_bytes) {
  jpeg_source_mgr* src = cinfo->src;
  if (num_bytes <= 0) return;
  while (num_bytes > static_cast<long>(src->bytes_in_buffer)) {
    num_bytes -= static_cast<long>(src->bytes_in_buffer);
    (void)(*src->fill_input_buffer)(cinfo);  // never suspends
  }
  src->next_input_byte += num_bytes;
  src->bytes_in_buffer -= static_cast<std::size_t>(num_bytes);
}

void TermSource(j_decompress_ptr) {}

// The next byte of the source; the source never suspends, so a refusal to fill
// the buffer is an error.
JOCTET ReadByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo))
    ERREXIT(cinfo, JERR_CANT_SUSPEND);
  src->bytes_in_buffer--;
  return *src->next_input_byte++;
}

}  // namespace

void AttachStreamSource(j_decompress_ptr cinfo, std::span<const std::uint8_t> data) {
  j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
  if (cinfo->src == nullptr) {
    // First use of this object: the record and buffer live as long as it does.
    auto src = static_cast<stream_source_ptr>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(StreamSource)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, kInputBufferSize * sizeof(JOCTET)));
    cinfo->src = &src->pub;
  }
  auto src = reinterpret_cast<stream_source_ptr>(cinfo->src);
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillInputBuffer;
  src->pub.skip_input_data = SkipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  src->data = data.data();
  src->size = data.size();
  src->position = 0;
  src->pub.bytes_in_buffer = 0;   // forces fill_input_buffer on first read
  src->pub.next_input_byte = nullptr;
}

boolean SkipComment(j_decompress_ptr cinfo) {
  const int b1 = ReadByte(cinfo);
  const int b2 = ReadByte(cinfo);
  // The length counts its own two bytes. Signed on purpose: a length field of 0
  // or 1 skips nothing instead of wrapping around to kilobytes.
  int count = b1 * 256 + b2 - 2;
  while (count-- > 0) (void)ReadByte(cinfo);
  return TRUE;
}
