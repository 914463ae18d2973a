/*
 * Builds a PNG in memory: the signature, then a header chunk, one chunk of packed pixels and an
 * empty end chunk. The rows are filtered into one buffer first, so that zlib packs them in a
 * single call.
 */
#include "platform/png_image.h"

#include <zlib.h>

#include <cstdint>

namespace songhuo {
namespace {

// Most significant byte first, as PNG wants its numbers: 1080 goes out as 00 00 04 38.
void putBigEndian(std::string& out, std::uint32_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((n >> shift) & 0xff));
}

// The length counts data alone, while the checksum covers type and data; so from is taken after
// the length is written.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = out.size();
    out.append(type, 4);
    out += data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + from), static_cast<uInt>(out.size() - from));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string greyPng(const unsigned char* pixels, int width, int height, std::size_t stride) {
    if (!pixels || width <= 0 || height <= 0) return {};
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // The count of 5 is needed: without it the string would end at the first zero byte.
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits of grey, deflate, no interlace
    putChunk(png, "IHDR", header);
    const auto across = static_cast<std::size_t>(width);
    std::string rows((across + 1) * static_cast<std::size_t>(height), '\0');
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        char* out = rows.data() + y * (across + 1);
        out[0] = 2;  // up
        const unsigned char* row = pixels + y * stride;
        const unsigned char* above = y == 0 ? nullptr : row - stride;
        for (std::size_t x = 0; x < across; ++x) {
            // The difference wraps modulo 256, which the reader's addition undoes: 0 under 255 is
            // stored as 1. The top row has zeros above it by PNG's rule, so its bytes stay as they
            // are.
            out[1 + x] = static_cast<char>(above ? static_cast<unsigned char>(row[x] - above[x]) : row[x]);
        }
    }
    // Runs of one byte are what such a picture is made of: zlib's matching
    // of runs alone packs them about as well as its full search, in half
    // the time.
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
    // Room for the worst case, so one deflate call with Z_FINISH can end the stream.
    std::string packed(deflateBound(&z, static_cast<uLong>(rows.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(rows.data());
    z.avail_in = static_cast<uInt>(rows.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    const int done = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    if (done != Z_STREAM_END) return {};
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace songhuo
