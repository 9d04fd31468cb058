/*
 * Reads a whole file into memory and decompresses a complete gzip stream with zlib; each function
 * returns none on failure.
 */
#include "language/gzip_file.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

std::optional<std::string> readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::optional<std::string> gunzip(const std::string& bytes) {
    z_stream stream{};
    // 16 + MAX_WBITS makes zlib expect a gzip header and trailer instead of a raw zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Z_OK with all input used and buffer room left means the data was cut short. Breaking
        // here leaves the status at Z_OK, so the result is refused below.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break; // input ended before the stream did
    }
    inflateEnd(&stream);
    // Only a stream that reached its end counts; a truncated or corrupt stream gives none, and any
    // partial output is dropped.
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}
