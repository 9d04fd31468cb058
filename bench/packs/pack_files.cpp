/*
 * Gzips bytes in one deflate call into a buffer sized by deflateBound, then writes them as a pack
 * file the benchmarks read.
 */
#include "pack_files.h"

#include <QDir>
#include <QFile>
#include <zlib.h>

namespace tovira::bench {

QByteArray gzip(const QByteArray& bytes) {
    z_stream stream{};
    // Window bits 15 + 16 ask zlib for a gzip header and trailer instead of a zlib one. Level 6 is
    // zlib's default.
    deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

bool writePack(const QString& folder, const QString& id, const QByteArray& json) {
    QDir().mkpath(folder);
    QFile file(folder + u'/' + id + QStringLiteral(".json.gz"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(gzip(json)) >= 0;
}

} // namespace tovira::bench
