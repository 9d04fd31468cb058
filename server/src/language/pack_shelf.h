#pragma once

#include "core/json.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One downloadable pack file, held in memory as it is served.
struct PackFile {
    std::string bytes;
    std::string etag; // strong: a digest of the bytes, quoted
};

// The packs the data build wrote, listed by its index.json, served as they are.
class PackShelf {
public:
    PackShelf() = default;
    // Reads `<dir>/index.json` and every pack it names; what cannot be read is left out with a
    // warning.
    PackShelf(const std::filesystem::path& dir, std::vector<std::string>& warnings);

    [[nodiscard]] const Json& index() const { return m_index; }
    [[nodiscard]] const PackFile* find(const std::string& id) const;

private:
    Json m_index = Json{{"packs", Json::array()}};
    std::map<std::string, PackFile> m_files;
};
