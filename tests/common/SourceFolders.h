#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// The checkout's folders as the tests see them. No compile command holds the checkout's path (the
// compiler cache then hits from any clone): CTest hands the source root in ZOLT_SOURCE_DIR, and a
// program started by hand finds it above its own executable.
inline const std::filesystem::path& SourceRoot()
{
    static const std::filesystem::path root = []
    {
        if (const char* pszRoot = std::getenv("ZOLT_SOURCE_DIR"); pszRoot && *pszRoot)
            return std::filesystem::path(pszRoot);
        std::error_code error;
        std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
        for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path())
            if (std::filesystem::exists(folder / "resources" / "Ini" / "DefaultIni.ini", error))
                return folder;
        return std::filesystem::path(".");
    }();
    return root;
}

inline std::string ResourcesDir()
{
    return (SourceRoot() / "resources").string();
}

inline std::string TestDataDir()
{
    return (SourceRoot() / "tests" / "data").string();
}
