/*
 * Makes the data folder owner-only by setting the process umask, creating the folder, and
 * resetting the modes of the folder and its database files.
 */
#include "storage/data_folder.h"

#include <sys/stat.h>

void preparePrivateDataFolder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    umask(S_IRWXG | S_IRWXO); // files 0600, folders 0700: SQLite's -wal and -shm files too
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* name : {"tovira.db", "tovira.db-wal", "tovira.db-shm"}) {
        // A file that does not exist yet only sets this error code, which is ignored.
        std::error_code missing;
        fs::permissions(dir / name, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                        missing);
    }
}
