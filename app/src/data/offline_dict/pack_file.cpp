/*
 * Reads a gzipped pack file whole and unpacks it into simdjson's padded buffer, with a warning
 * naming the cause when either step fails; on glibc, releaseFreeHeap hands freed heap pages back
 * through malloc_trim.
 */
#include "pack_file.h"

#include "gunzip.h"

#include <QFile>
#include <simdjson.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tovira::offline {

std::optional<simdjson::padded_string> readPackText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPacks) << "cannot read the pack" << path << file.errorString();
        return std::nullopt;
    }
    const QByteArray compressed = file.readAll();
    std::optional<simdjson::padded_string> text =
        gunzip(std::string_view(compressed.constData(), std::size_t(compressed.size())));
    if (!text)
        qCWarning(lcPacks) << "the pack" << path << "is not intact gzip";
    return text;
}

void releaseFreeHeap() {
#if defined(__GLIBC__)
    // A pad of 0 keeps no spare room at the top of the heap.
    malloc_trim(0);
#endif
}

} // namespace tovira::offline
