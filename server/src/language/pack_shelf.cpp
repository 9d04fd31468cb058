/*
 * Reads the pack index and each pack it lists from a folder. It keeps every readable pack's raw
 * gzip bytes with a strong ETag, plus an index that names only those packs. A bad index, a bad id
 * or an unreadable file adds a warning instead of stopping start-up.
 */
#include "language/pack_shelf.h"

#include "language/gzip_file.h"

#include <openssl/sha.h>

#include <array>
#include <cstdio>

namespace {

// The tag is the first 16 bytes of the SHA-256 digest written as 32 lowercase hex digits and
// wrapped in double quotes, the form of a strong HTTP ETag.
std::string strongTag(const std::string& bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    std::string tag = "\"";
    char hex[3];
    for (size_t i = 0; i < 16; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        tag += hex;
    }
    return tag + "\"";
}

} // namespace

PackShelf::PackShelf(const std::filesystem::path& dir, std::vector<std::string>& warnings) {
    const auto indexBytes = readFileBytes(dir / "index.json");
    const Json index = indexBytes ? Json::parse(*indexBytes, nullptr, false) : Json();
    if (!index.is_object() || !index.value("packs", Json()).is_array()) {
        warnings.push_back("no readable pack index in " + dir.string());
        return;
    }
    for (const auto& pack : index["packs"]) {
        // A missing or non-string id becomes empty and is refused by the check below.
        const std::string id = pack.value("id", Json("")).is_string() ? pack.value("id", std::string()) : "";
        // Pack ids name files: only plain names are taken.
        if (id.empty() || id.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos) {
            warnings.push_back("pack index names an unusable id");
            continue;
        }
        auto bytes = readFileBytes(dir / (id + ".json.gz"));
        if (!bytes) {
            warnings.push_back("pack " + id + " cannot be read");
            continue;
        }
        const std::string etag = strongTag(*bytes);
        m_files.emplace(id, PackFile{std::move(*bytes), etag});
        // Only packs whose file was read are added to m_index, so m_index lists no pack that
        // m_files lacks.
        m_index["packs"].push_back(pack);
    }
}

const PackFile* PackShelf::find(const std::string& id) const {
    const auto it = m_files.find(id);
    return it == m_files.end() ? nullptr : &it->second;
}
