#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"

// An installation folder of its own (its name holds a blank): a template "Setup.msi" built with
// msibuild from the tables the tests need, read back with msiinfo, and the built tools copied in.
class CInstallationFolder
{
public:
    CInstallationFolder()
    {
        m_path = m_temporary.Path() / "Install Folder";
        std::filesystem::create_directory(m_path);
    }

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& strName) const { return (m_path / strName).string(); }

    void Write(const std::string& strName, const std::string& strText) const
    {
        std::filesystem::create_directories((m_path / strName).parent_path());
        std::ofstream file(m_path / strName, std::ios::binary);
        file << strText;
    }
    std::string Read(const std::string& strName) const
    {
        std::ifstream file(m_path / strName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The template database; the tables without a row to leave out are left out whole.
    bool BuildTemplate(bool bShortcutRow = true, bool bValidRow = true)
    {
        std::string strProperty = "Property\tValue\ns72\tl0\nProperty\tProperty\n"
                                  "ProductCode\t{00000000-0000-0000-0000-000000000000}\n";
        if (bShortcutRow)
            strProperty += "SHORTCUT\tnone\n";
        if (bValidRow)
            strProperty += "ValidInstallation\tNo\n";
        const std::map<std::string, std::string> tables = {
            {"Property", strProperty},
            {"Component", "Component\tComponentId\tDirectory_\tAttributes\tCondition\tKeyPath\n"
                          "s72\tS38\ts72\ti2\tS255\tS72\nComponent\tComponent\n"
                          "C__main\t-\tTARGETDIR\t0\t\t\n"
                          "C__fixed\t{11111111-1111-1111-1111-111111111111}\tTARGETDIR\t0\t\t\n"
                          "C__other\t-\tTARGETDIR\t0\t\t\n"},
            {"Directory", "Directory\tDirectory_Parent\tDefaultDir\ns72\tS72\tl255\nDirectory\tDirectory\n"
                          "TARGETDIR\t\tSourceDir\n"},
            {"File", "File\tComponent_\tFileName\tFileSize\tVersion\tLanguage\tAttributes\tSequence\n"
                     "s72\ts72\tl255\ti4\tS72\tS20\tI2\ti2\nFile\tFile\n"},
            {"FeatureComponents", "Feature_\tComponent_\ns38\ts72\nFeatureComponents\tFeature_\tComponent_\n"
                                  "ZoltDefault\tC__main\n"},
            {"CreateFolder", "Directory_\tComponent_\ns72\ts72\nCreateFolder\tDirectory_\tComponent_\n"},
            {"Feature",
             "Feature\tFeature_Parent\tTitle\tDescription\tDisplay\tLevel\tDirectory_\tAttributes\n"
             "s38\tS38\tL64\tL255\tI2\ti2\tS72\ti2\nFeature\tFeature\n"
             "ZoltDefault\t\tZolt\t\t1\t1\tTARGETDIR\t0\n"},
        };
        const std::filesystem::path tableFolder = m_temporary.Path() / "tables";
        std::filesystem::create_directories(tableFolder);
        std::string strCommand = "msibuild " + Quote(File("Setup.msi")) +
                                 " -s Zolt Zolt ';1033' '{22222222-2222-2222-2222-222222222222}'";
        if (Run(strCommand) != 0)
            return false;
        for (const auto& [strTable, strText] : tables)
        {
            std::ofstream(tableFolder / (strTable + ".idt"), std::ios::binary) << strText;
            if (Run("msibuild " + Quote(File("Setup.msi")) + " -i " +
                    Quote((tableFolder / (strTable + ".idt")).string())) != 0)
                return false;
        }
        return true;
    }

    // The rows of a table, each its fields joined by tabs, in the database's order.
    std::vector<std::string> Rows(const std::string& strTable) const
    {
        std::vector<std::string> rows;
        const std::string strText = Output("msiinfo export " + Quote(File("Setup.msi")) + " " + strTable);
        size_t iStart = 0;
        for (int iLine = 0; iStart < strText.size(); ++iLine)
        {
            size_t iEnd = strText.find('\n', iStart);
            if (iEnd == std::string::npos)
                iEnd = strText.size();
            std::string strLine = strText.substr(iStart, iEnd - iStart);
            if (!strLine.empty() && strLine.back() == '\r')
                strLine.pop_back();
            if (iLine >= 3)
                rows.push_back(strLine);
            iStart = iEnd + 1;
        }
        return rows;
    }
    // The package code of the summary information.
    std::string PackageCode() const
    {
        const std::string strText = Output("msiinfo suminfo " + Quote(File("Setup.msi")));
        const size_t iAt = strText.find("(UUID): ");
        return iAt == std::string::npos ? std::string() : strText.substr(iAt + 8, 38);
    }

    // Runs a program of the folder (copied there from the build); its exit code and its error
    // output.
    int RunTool(const std::string& strBuilt, const std::string& strName, std::string* pErrors = nullptr) const
    {
        std::filesystem::copy_file(strBuilt, m_path / strName,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string strErrors = (m_temporary.Path() / "errors.txt").string();
        const int iCode = Run(Quote(File(strName)) + " 2>" + Quote(strErrors));
        if (pErrors)
        {
            std::ifstream file(strErrors, std::ios::binary);
            *pErrors = std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return iCode;
    }

    static std::string Quote(const std::string& strText) { return "'" + strText + "'"; }
    static int Run(const std::string& strCommand)
    {
        const int iStatus = std::system((strCommand + " >/dev/null").c_str());
        return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    }
    static std::string Output(const std::string& strCommand)
    {
        std::string strText;
        if (FILE* pPipe = popen((strCommand + " 2>/dev/null").c_str(), "r"))
        {
            char buffer[4096];
            size_t iRead = 0;
            while ((iRead = fread(buffer, 1, sizeof buffer, pPipe)) > 0)
                strText.append(buffer, iRead);
            pclose(pPipe);
        }
        return strText;
    }

private:
    CTemporaryFolder m_temporary;
    std::filesystem::path m_path;
};
