#pragma once

#include <string>
#include <utility>
#include <vector>

// One file entry of "installer.txt".
struct FileInstallInfo_t
{
    std::string strName;   // the last path component
    std::string strParent; // the parent folder's name, "TARGETDIR" for ".", empty without one
    std::string strVersion;
    std::string strPath;  // as written, beginning with ".\"
    int iInstallMode = 2; // -1 overwritten through the database, 0 ignored if present, 1 updated, 2 added
};

// A folder entry: its name and its parent's, as for files.
using FolderEntry_t = std::pair<std::string, std::string>;

// "installer.txt": the folders and files the patch tool writes into the installer database, the
// files sorted by install mode, and the shortcut text.
class CInstallerTextFile
{
public:
    // Reads the folder's "installer.txt"; 0 when it was opened, -1 otherwise.
    int Read(const std::string& strFolder);
    // Parses a whole text, as read from the file; listed files are looked up in strFolder.
    void Parse(const std::string& strText, const std::string& strFolder);

    const std::string& GetShortcut() const { return m_strShortcut; }
    const std::string& GetProgramFile() const { return m_strProgramFile; }
    const std::string& GetHelpFile() const { return m_strHelpFile; }
    const std::vector<FileInstallInfo_t>& GetFiles() const { return m_arrFiles; }
    const std::vector<FolderEntry_t>& GetEmptyDirs() const { return m_arrEmptyDirs; }
    const std::vector<FolderEntry_t>& GetNonEmptyDirs() const { return m_arrNonEmptyDirs; }
    // The install mode of the current section.
    int GetInstallMode() const;

    // The name and parent of a path written with "\" separators.
    static FolderEntry_t SplitPath(std::string strPath);
    // A path of the text as a path of this system: ".\" becomes the folder, "\" becomes "/".
    static std::string LocalPath(const std::string& strPath, const std::string& strFolder);

private:
    void ParseLine(std::string strLine, const std::string& strFolder);

    std::string m_strShortcut;
    std::string m_strProgramFile;
    std::string m_strHelpFile;
    std::vector<FileInstallInfo_t> m_arrFiles;
    std::string m_strSection;
    std::vector<FolderEntry_t> m_arrEmptyDirs;
    std::vector<FolderEntry_t> m_arrNonEmptyDirs;
};
