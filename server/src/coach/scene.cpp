/*
 * Loads coach scenes from JSON files, one directory per course, and checks each one. Every text
 * must exist at each pace, and every intent's next must name an intent of the same scene. A file
 * that fails is skipped with a warning, and loading continues. Lookups scan m_scenes in order.
 * Pointers returned point into m_scenes, which does not change after construction.
 */
#include "coach/scene.h"

#include "core/json.h"

#include <algorithm>
#include <fstream>

namespace {

// Missing or non-string paces are simply left out, and keys outside kCoachLevels are never read.
std::map<std::string, std::string> levelTexts(const Json& value) {
    std::map<std::string, std::string> texts;
    for (const char* level : kCoachLevels)
        if (value.is_object() && value.contains(level) && value.at(level).is_string())
            texts[level] = value.at(level).get<std::string>();
    return texts;
}

// The map holds only kCoachLevels keys, so its size equals three only when every pace was found.
bool hasEveryLevel(const std::map<std::string, std::string>& texts) {
    return texts.size() == std::size(kCoachLevels);
}

// at() throws on a missing field, and SceneBook catches that per file.
Scene readScene(const Json& data) {
    Scene scene;
    scene.course = data.at("course").get<std::string>();
    scene.key = data.at("key").get<std::string>();
    scene.label = data.at("label").get<std::string>();
    scene.open = data.at("open").get<std::string>();
    scene.fallback = levelTexts(data.at("fallback"));
    if (!hasEveryLevel(scene.fallback))
        throw std::runtime_error("the fallback needs a text for each pace");
    for (const auto& item : data.at("intents")) {
        Scene::Intent intent;
        intent.id = item.at("id").get<std::string>();
        intent.keywords = item.value("keywords", std::vector<std::string>{});
        for (const auto& pattern : item.value("patterns", std::vector<std::string>{}))
            intent.patterns.emplace_back(pattern, std::regex::ECMAScript | std::regex::icase);
        intent.replies = levelTexts(item.at("replies"));
        if (!hasEveryLevel(intent.replies))
            throw std::runtime_error("intent " + intent.id + " needs a reply for each pace");
        intent.next = item.value("next", std::vector<std::string>{});
        scene.intents.push_back(std::move(intent));
    }
    // Links are checked after all intents are read, so next may name an intent defined later.
    for (const auto& intent : scene.intents)
        for (const auto& next : intent.next)
            if (!scene.intent(next))
                throw std::runtime_error("intent " + intent.id + " leads to an unknown intent " + next);
    return scene;
}

} // namespace

const Scene::Intent* Scene::intent(const std::string& id) const {
    const auto it =
        std::find_if(intents.begin(), intents.end(), [&id](const Intent& i) { return i.id == id; });
    return it == intents.end() ? nullptr : &*it;
}

SceneBook::SceneBook(const std::filesystem::path& dir, std::vector<std::string>& warnings) {
    for (const char* course : {"pt", "en"}) {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        // The error_code overload turns a missing directory into a warning instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(dir / course, error))
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        if (error)
            warnings.push_back("no coach scenes in " + (dir / course).string());
        // Files are sorted by name, and find rejects a repeated key. The first file by name wins.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            const Json data = Json::parse(in, nullptr, false);
            try {
                if (data.is_discarded())
                    throw std::runtime_error("not JSON");
                Scene scene = readScene(data);
                // A scene's course must match the directory it was read from.
                if (scene.course != course || find(scene.course, scene.key))
                    throw std::runtime_error("a scene of another course, or a key used twice");
                m_scenes.push_back(std::move(scene));
            } catch (const std::exception& e) {
                warnings.push_back("coach scene " + file.string() + ": " + e.what());
            }
        }
    }
}

std::vector<const Scene*> SceneBook::scenes(const std::string& course) const {
    std::vector<const Scene*> out;
    for (const auto& scene : m_scenes)
        if (scene.course == course)
            out.push_back(&scene);
    return out;
}

const Scene* SceneBook::find(const std::string& course, const std::string& key) const {
    for (const auto& scene : m_scenes)
        if (scene.course == course && scene.key == key)
            return &scene;
    return nullptr;
}
