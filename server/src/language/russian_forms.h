#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// The "ru_forms" pack: every Russian word form to its dictionary form, so that a search for
// "книги" searches "книга". Over half a million forms: read on the first Cyrillic search only.
class RussianForms {
public:
    explicit RussianForms(std::filesystem::path pack)
        : m_pack(std::move(pack)) {}

    // The folded dictionary form of a folded word form; none when the table lacks it or the
    // pack cannot be read.
    [[nodiscard]] std::optional<std::string> lemmaOf(const std::string& folded) const;

private:
    std::filesystem::path m_pack;
    mutable std::once_flag m_loaded;
    mutable std::unordered_map<std::string, std::string> m_lemmas;
};
