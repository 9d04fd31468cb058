#pragma once

#include <filesystem>

// The data folder holds learners' review histories: only its owner may read it. Creates it
// when missing, tightens a folder and database left readable by an earlier version, and makes
// every file this process creates from now on private to its owner.
void preparePrivateDataFolder(const std::filesystem::path& dir);
