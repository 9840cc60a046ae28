#pragma once
// StreamSource: a libjpeg source manager over the picture bytes held in memory,
// and SkipComment, the processor that passes over COM markers.
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <span>

#include <jpeglib.h>

// Attaches the source to `cinfo` (created, header not read yet). `data` must
// outlive the decompression object. The source never suspends: at the end of the
// data it warns JWRN_JPEG_EOF and supplies an end-of-image marker.
void AttachStreamSource(j_decompress_ptr cinfo, std::span<const std::uint8_t> data);

// Marker processor for COM (0xFE): reads the length and skips the comment.
boolean SkipComment(j_decompress_ptr cinfo);
