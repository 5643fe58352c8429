#pragma once

// The names the patch tool and the launcher share: the files of the installation folder and the
// properties that tell the setup how to treat the files it copies itself.
namespace installer
{
inline constexpr const char* DATABASE_NAME = "Setup.msi";
inline constexpr const char* BACKUP_NAME = "#~Auxiliar.msi";
inline constexpr const char* PATCH_TOOL_NAME = "Tambrel";
inline constexpr const char* SETUP_NAME = "Setup.exe";
inline constexpr const char* TEXT_FILE_NAME = "installer.txt";
// Files the setup leaves alone when they exist, updates, or adds.
inline constexpr const char* FILE_NAMES_IGNORE = "FileNamesIGN";
inline constexpr const char* FILE_NAMES_UPDATE = "FileNamesUPD";
inline constexpr const char* FILE_NAMES_ADD = "FileNamesADD";
} // namespace installer
