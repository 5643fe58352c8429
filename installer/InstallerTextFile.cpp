#include "installer/InstallerTextFile.h"

#include <fstream>
#include <iterator>

#include "installer/FileVersion.h"

namespace
{
std::string Trim(const std::string& strText, const char* pszBlanks = " \t")
{
    const size_t iFirst = strText.find_first_not_of(pszBlanks);
    if (iFirst == std::string::npos)
        return {};
    const size_t iLast = strText.find_last_not_of(pszBlanks);
    return strText.substr(iFirst, iLast - iFirst + 1);
}
} // namespace

int CInstallerTextFile::Read(const std::string& strFolder)
{
    std::ifstream file(strFolder + "/installer.txt", std::ios::binary);
    if (!file)
        return -1;
    const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Parse(strText, strFolder);
    return 0;
}

void CInstallerTextFile::Parse(const std::string& strText, const std::string& strFolder)
{
    size_t iStart = 0;
    while (iStart < strText.size())
    {
        size_t iEnd = strText.find('\n', iStart);
        if (iEnd == std::string::npos)
            iEnd = strText.size();
        std::string strLine = strText.substr(iStart, iEnd - iStart);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        ParseLine(strLine, strFolder);
        iStart = iEnd + 1;
    }
}

int CInstallerTextFile::GetInstallMode() const
{
    if (m_strSection == "[Files_Overwrite]")
        return -1;
    if (m_strSection == "[Files_Ignore_If_Exist]")
        return 0;
    if (m_strSection == "[Files_Update]")
        return 1;
    return 2;
}

FolderEntry_t CInstallerTextFile::SplitPath(std::string strPath)
{
    while (!strPath.empty() && strPath.back() == '\\')
        strPath.pop_back();
    const size_t iLast = strPath.rfind('\\');
    if (iLast == std::string::npos)
        return {strPath, {}};
    std::string strName = strPath.substr(iLast + 1);
    const size_t iBefore = iLast == 0 ? std::string::npos : strPath.rfind('\\', iLast - 1);
    std::string strParent = iBefore == std::string::npos ? strPath.substr(0, iLast)
                                                         : strPath.substr(iBefore + 1, iLast - iBefore - 1);
    if (strParent == ".")
        strParent = "TARGETDIR";
    return {strName, strParent};
}

std::string CInstallerTextFile::LocalPath(const std::string& strPath, const std::string& strFolder)
{
    std::string strLocal;
    for (size_t i = 0; i < strPath.size(); ++i)
    {
        if (strPath.compare(i, 2, ".\\") == 0)
        {
            strLocal += strFolder + "/";
            ++i;
        }
        else
            strLocal += strPath[i] == '\\' ? '/' : strPath[i];
    }
    return strLocal;
}

void CInstallerTextFile::ParseLine(std::string strLine, const std::string& strFolder)
{
    strLine = Trim(strLine);
    if (strLine.empty() || strLine[0] == '#')
        return;
    if (strLine[0] == '[')
    {
        m_strSection = strLine;
        return;
    }
    if (m_strSection == "[Shortcut]")
    {
        m_strShortcut = strLine;
        return;
    }
    if (m_strSection == "[Empty_Dirs]" || m_strSection == "[Non_Empty_Dirs]")
    {
        (m_strSection == "[Empty_Dirs]" ? m_arrEmptyDirs : m_arrNonEmptyDirs).push_back(SplitPath(strLine));
        return;
    }
    std::string strLabel;
    std::string strPath = strLine;
    const size_t iColon = strLine.find(':');
    if (iColon != std::string::npos)
    {
        strLabel = Trim(strLine.substr(0, iColon), " ");
        const size_t iNext = strLine.find(':', iColon + 1);
        strPath = Trim(
            strLine.substr(iColon + 1, iNext == std::string::npos ? std::string::npos : iNext - iColon - 1),
            " ");
    }
    FileInstallInfo_t info;
    info.strVersion = ReadFileVersionOfFile(LocalPath(strPath, strFolder));
    const FolderEntry_t entry = SplitPath(strPath);
    info.strName = entry.first;
    info.strParent = entry.second;
    info.strPath = strPath;
    info.iInstallMode = GetInstallMode();
    m_arrFiles.push_back(info);
    if (strLabel == "PROGRAM")
        m_strProgramFile = info.strName;
    else if (strLabel == "HELP")
        m_strHelpFile = info.strName;
}
