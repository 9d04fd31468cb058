#include "gzip_body.h"

#include <zlib.h>

namespace tovira::api {

std::optional<QByteArray> gunzip(const QByteArray& body, qint64 limit) {
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out;
    char chunk[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = static_cast<uInt>(body.size());
    bool whole = false;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        const int result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (out.size() > limit)
            break;
        if (result == Z_STREAM_END) {
            whole = stream.avail_in == 0;
            // Another member may follow; anything else is garbage and fails below.
            if (whole || inflateReset(&stream) != Z_OK)
                break;
            continue;
        }
        // An error, or the input ran out before the stream's end: cut short.
        if (result != Z_OK || (stream.avail_in == 0 && stream.avail_out > 0))
            break;
    }
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

} // namespace tovira::api
