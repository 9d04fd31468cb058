#include "media_module.h"

#include "data/log_categories.h"

#include <dlfcn.h>

namespace tovira::host {

namespace {

const MediaModule* load() {
    // Found the way the app's own library is: beside it in the build, in the library folder
    // once installed.
    void* library = dlopen("libtoviramedia.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCWarning(lcAudio) << "sound and camera are unavailable:" << dlerror();
        return nullptr;
    }
    const auto entry = reinterpret_cast<MediaModuleEntry>(dlsym(library, kMediaModuleEntry));
    if (!entry) {
        qCWarning(lcAudio) << "sound and camera are unavailable:" << dlerror();
        return nullptr;
    }
    return entry();
}

} // namespace

const MediaModule* mediaModule() {
    static const MediaModule* const module = load();
    return module;
}

} // namespace tovira::host
