#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// A private folder for the benchmark's files, removed when the program ends.
class CBenchFolder
{
public:
    CBenchFolder()
    {
        std::random_device seed;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && m_folder.empty(); ++attempt)
        {
            const std::filesystem::path candidate = base / ("zolt-bench-" + std::to_string(seed()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                m_folder = candidate;
        }
    }
    ~CBenchFolder()
    {
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }
    bool IsValid() const { return !m_folder.empty(); }
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

private:
    std::filesystem::path m_folder;
};

inline const CBenchFolder& Folder()
{
    static const CBenchFolder folder;
    return folder;
}
