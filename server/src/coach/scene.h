#pragma once

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

// One conversation scene of the coach, read from a data file: what the coach says first, and a
// small graph of what the learner may want (intents found by keywords and patterns), each with
// the coach's answer at the three paces ("slow", "normal", "street").
struct Scene {
    struct Intent {
        std::string id;
        std::vector<std::string> keywords; // lower case, matched as whole words or phrases
        std::vector<std::regex> patterns;  // matched anywhere in the lower-cased line
        std::map<std::string, std::string> replies;
        std::vector<std::string> next; // the intents expected after this one; empty: the end
    };

    std::string course;
    std::string key;
    std::string label;
    std::string open;
    std::vector<Intent> intents;
    std::map<std::string, std::string> fallback;

    [[nodiscard]] const Intent* intent(const std::string& id) const;
};

// The scenes of `<dir>/<course>/*.json`, in file-name order per course. A file that cannot be
// read is skipped with a warning.
class SceneBook {
public:
    SceneBook(const std::filesystem::path& dir, std::vector<std::string>& warnings);

    [[nodiscard]] std::vector<const Scene*> scenes(const std::string& course) const;
    [[nodiscard]] const Scene* find(const std::string& course, const std::string& key) const;

private:
    std::vector<Scene> m_scenes;
};

inline constexpr const char* kCoachLevels[] = {"slow", "normal", "street"};
