#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "installer/DatabasePatch.h"
#include "installer/InstallerFixture.h"

namespace
{
const std::regex GUID_TEXT("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");

std::string Field(const std::string& strRow, size_t iField)
{
    size_t iStart = 0;
    for (size_t i = 0; i < iField; ++i)
        iStart = strRow.find('\t', iStart) + 1;
    return strRow.substr(iStart, strRow.find('\t', iStart) - iStart);
}

// The rows of a table with the field given replaced by "GUID" when it is a fresh GUID.
std::vector<std::string> WithoutGuids(const std::vector<std::string>& rows, size_t iField)
{
    std::vector<std::string> result;
    for (const std::string& strRow : rows)
    {
        const std::string strGuid = Field(strRow, iField);
        std::string strCopy = strRow;
        // A fresh GUID is random (version 4): the fixed one the template keeps is not of that form,
        // and a fresh one may hold any run of digits.
        if (std::regex_match(strGuid, GUID_TEXT))
            strCopy.replace(strCopy.find(strGuid), strGuid.size(), "GUID");
        result.push_back(strCopy);
    }
    return result;
}

class PatchToolTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.BuildTemplate()); }
    int RunPatchTool(std::string* pErrors = nullptr)
    {
        return m_folder.RunTool(ZOLT_TAMBREL_PATH, "Tambrel", pErrors);
    }

    CInstallationFolder m_folder;
};
} // namespace

TEST(PatchToolNamesTest, FolderAndFileNamesGetTheirShortNamesAndKeys)
{
    const std::vector<FolderEntry_t> folders = {{"Program Files", "TARGETDIR"},
                                                {"Program Data", "TARGETDIR"},
                                                {"Help", "Program"},
                                                {"Programme", "x"}};
    EXPECT_EQ(CDatabasePatch::DefaultDirs(folders),
              (std::vector<std::string>{"PROGRA~1|Program Files", "PROGRA~2|Program Data", "HELP|Help",
                                        "PROGRA~3|Programme"}));
    std::vector<FileInstallInfo_t> files(6);
    const char* names[] = {"ReadMe.txt",    "Installation.pdf", "a&b.dll",
                           "Installer.chm", "LICENSE",          "install.log"};
    for (size_t i = 0; i < files.size(); ++i)
        files[i].strName = names[i];
    const std::vector<std::string> expected = {"README.TXT|ReadMe.txt", "INSTAL~1.PDF|Installation.pdf",
                                               "A&B.DLL|a&b.dll",       "INSTAL~2.CHM|Installer.chm",
                                               "LICE|LICENSE",          "INSTALL.LOG|install.log"};
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(CDatabasePatch::FileNameColumn(files, i), expected[i]) << names[i];
    EXPECT_EQ(CDatabasePatch::FileKey("a&b.dll"), "file_ab_dll");
    EXPECT_EQ(CDatabasePatch::FileKey("zolt.v2.ini"), "file_zolt_v2_ini");
    EXPECT_EQ(CDatabasePatch::ParentReference("TARGETDIR"), "TARGETDIR");
    EXPECT_EQ(CDatabasePatch::ParentReference("Program"), "dir_Program");
    const std::string strGuid = CDatabasePatch::NewGuidText();
    EXPECT_TRUE(std::regex_match(strGuid, GUID_TEXT)) << strGuid;
    EXPECT_NE(strGuid, CDatabasePatch::NewGuidText());
}

TEST_F(PatchToolTest, ARunGivesFreshGuidsAndWritesTheRowsTheTextFileAsksFor)
{
    m_folder.Write("Program/ReadMe.txt", "twelve bytes");
    m_folder.Write("a&b.dll", "");
    m_folder.Write("installer.txt", "[Shortcut]\r\nZolt.lnk\r\n"
                                    "[Empty_Dirs]\r\n.\\Program Files\r\n.\\Program Files\\Help\r\n"
                                    "[Non_Empty_Dirs]\r\n.\\Program\\\r\n"
                                    "[Files_Overwrite]\r\nPROGRAM: .\\Program\\ReadMe.txt\r\n.\\a&b.dll\r\n"
                                    "[Files_Ignore_If_Exist]\r\n.\\Ini\\zolt.ini\r\n.\\Ini\\tip.ini\r\n"
                                    "[Other]\r\n.\\lut.dat\r\n");
    std::string strErrors;
    ASSERT_EQ(RunPatchTool(&strErrors), 0) << strErrors;
    EXPECT_EQ(strErrors, "");

    const std::vector<std::string> properties = m_folder.Rows("Property");
    ASSERT_FALSE(properties.empty());
    const std::string strProduct = Field(properties[0], 1);
    EXPECT_TRUE(std::regex_match(strProduct, GUID_TEXT)) << strProduct;
    EXPECT_EQ(
        WithoutGuids(properties, 1),
        (std::vector<std::string>{"ProductCode\tGUID", "SHORTCUT\tZolt.lnk", "ValidInstallation\tYes",
                                  "FileNamesIGN\t.\\Ini\\zolt.ini:.\\Ini\\tip.ini",
                                  "FileNamesADD\t.\\lut.dat", "CreatedFolders\tProgram Files:Help:Program"}))
        << "no FileNamesUPD without files to update";
    const std::string strPackage = m_folder.PackageCode();
    EXPECT_TRUE(std::regex_match(strPackage, GUID_TEXT)) << strPackage;

    // The placeholders get GUIDs of their own, the fixed one keeps its own.
    const std::vector<std::string> components = m_folder.Rows("Component");
    EXPECT_EQ(WithoutGuids(components, 1),
              (std::vector<std::string>{"C__main\tGUID\tTARGETDIR\t0\t\t",
                                        "C__fixed\t{11111111-1111-1111-1111-111111111111}\tTARGETDIR\t0\t\t",
                                        "C__other\tGUID\tTARGETDIR\t0\t\t",
                                        "C__dir_Program Files\tGUID\tTARGETDIR\t0\t\t",
                                        "C__dir_Help\tGUID\tdir_Program Files\t0\t\t",
                                        "C__file_ReadMe_txt\tGUID\tdir_Program\t0\t\tfile_ReadMe_txt",
                                        "C__file_ab_dll\tGUID\tTARGETDIR\t0\t\tfile_ab_dll"}));
    std::vector<std::string> guids;
    for (const std::string& strRow : components)
        guids.push_back(Field(strRow, 1));
    std::sort(guids.begin(), guids.end());
    EXPECT_EQ(std::unique(guids.begin(), guids.end()), guids.end()) << "every GUID its own";

    EXPECT_EQ(m_folder.Rows("Directory"),
              (std::vector<std::string>{
                  "TARGETDIR\t\tSourceDir", "dir_Program Files\tTARGETDIR\tPROGRA~1|Program Files",
                  "dir_Help\tdir_Program Files\tHELP|Help", "dir_Program\tTARGETDIR\tPROGRAM|Program"}));
    EXPECT_EQ(m_folder.Rows("CreateFolder"),
              (std::vector<std::string>{"dir_Program Files\tC__dir_Program Files", "dir_Help\tC__dir_Help"}));
    EXPECT_EQ(m_folder.Rows("File"),
              (std::vector<std::string>{
                  "file_ReadMe_txt\tC__file_ReadMe_txt\tREADME.TXT|ReadMe.txt\t12\t65535.65535.65535."
                  "65535\t\t512\t1",
                  "file_ab_dll\tC__file_ab_dll\tA&B.DLL|a&b.dll\t0\t65535.65535.65535.65535\t\t512\t1"}));
    EXPECT_EQ(m_folder.Rows("FeatureComponents"),
              (std::vector<std::string>{"ZoltDefault\tC__main", "ZoltDefault\tC__dir_Program Files",
                                        "ZoltDefault\tC__dir_Help", "ZoltDefault\tC__file_ReadMe_txt",
                                        "ZoltDefault\tC__file_ab_dll"}));

    // A second run on the shipped database gives other GUIDs.
    ASSERT_TRUE(std::filesystem::remove(m_folder.File("Setup.msi")));
    ASSERT_TRUE(m_folder.BuildTemplate());
    ASSERT_EQ(RunPatchTool(), 0);
    EXPECT_NE(Field(m_folder.Rows("Property")[0], 1), strProduct);
    EXPECT_NE(m_folder.PackageCode(), strPackage);
}

TEST_F(PatchToolTest, AFileOnlyReadableIsAcceptedAndAnEmptyTextFileOnlyRenewsTheCodes)
{
    m_folder.Write("installer.txt", "[Files_Overwrite]\n.\\locked.dll\n");
    m_folder.Write("locked.dll", "abc");
    ASSERT_EQ(chmod(m_folder.File("locked.dll").c_str(), 0444), 0);
    std::string strErrors;
    EXPECT_EQ(RunPatchTool(&strErrors), 0) << strErrors;
    ASSERT_EQ(m_folder.Rows("File").size(), 1u);
    EXPECT_EQ(Field(m_folder.Rows("File")[0], 3), "3");

    ASSERT_TRUE(std::filesystem::remove(m_folder.File("Setup.msi")));
    ASSERT_TRUE(m_folder.BuildTemplate());
    m_folder.Write("installer.txt", "");
    EXPECT_EQ(RunPatchTool(&strErrors), 0) << strErrors;
    EXPECT_EQ(WithoutGuids(m_folder.Rows("Property"), 1),
              (std::vector<std::string>{"ProductCode\tGUID", "SHORTCUT\t", "ValidInstallation\tYes"}))
        << "an empty list of folders is no value the table can hold";
}

TEST_F(PatchToolTest, EachFailureSaysWhyExitsWithOneAndLeavesTheDatabaseAsItWas)
{
    struct Case_t
    {
        const char* pszWhat;
        bool bShortcutRow, bValidRow;
        const char* pszText; // null: no installer.txt
        std::string strErrors;
    };
    const std::string strMissing = m_folder.File("missing.dll");
    const std::vector<Case_t> cases = {
        {"no installer.txt", true, true, nullptr, "Error: Can't create installer structure\n"},
        {"a file that is not there", true, true, "[Files_Overwrite]\n.\\missing.dll\n",
         "Error: Can't find file " + strMissing + "\nError: Can't create installer structure\n"},
        {"a folder listed twice", true, true, "[Non_Empty_Dirs]\n.\\Program\n.\\Program\n",
         "Error: Can't save new record\nError: Can't create installer structure\n"},
        {"a file larger than its size column holds", true, true, "[Files_Overwrite]\n.\\huge.dat\n",
         "Error: Can't set new record value\nError: Can't create installer structure\n"},
        {"no SHORTCUT row", false, true, "", "Error: Can't create installer structure\n"},
        {"no ValidInstallation row", true, false, "", "Error: Can't validate installation\n"},
    };
    // Sparse: three gigabytes that take no room.
    m_folder.Write("huge.dat", "");
    std::filesystem::resize_file(m_folder.File("huge.dat"), 3ull << 30);
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszWhat);
        std::filesystem::remove(m_folder.File("Setup.msi"));
        std::filesystem::remove(m_folder.File("installer.txt"));
        ASSERT_TRUE(m_folder.BuildTemplate(test.bShortcutRow, test.bValidRow));
        if (test.pszText)
            m_folder.Write("installer.txt", test.pszText);
        const std::string strBefore = m_folder.Read("Setup.msi");
        std::string strErrors;
        EXPECT_EQ(RunPatchTool(&strErrors), 1);
        EXPECT_EQ(strErrors, test.strErrors);
        EXPECT_TRUE(m_folder.Read("Setup.msi") == strBefore) << "the database is unchanged";
    }

    std::filesystem::remove(m_folder.File("Setup.msi"));
    std::string strErrors;
    EXPECT_EQ(RunPatchTool(&strErrors), 1);
    EXPECT_EQ(strErrors, "Error: Can't open installer database\n");
    m_folder.Write("Setup.msi", "not a database");
    EXPECT_EQ(RunPatchTool(&strErrors), 1);
    EXPECT_EQ(strErrors, "Error: Can't open installer database\n");
}

TEST_F(PatchToolTest, ADamagedDatabaseIsAFailureThatLeavesItAsItWas)
{
    // Without the sanitizer's own handler a reader that dies does so by its signal, as it would
    // in the shipped tool.
    const char* pszOptions = std::getenv("ASAN_OPTIONS");
    const std::string strOptions = pszOptions ? pszOptions : "";
    setenv("ASAN_OPTIONS", (strOptions + ":handle_segv=0:handle_sigbus=0").c_str(), 1);
    const std::string strShipped = m_folder.Read("Setup.msi");
    int nUnreadable = 0;
    // Eight bytes cleared or set at every 64th byte: counts, offsets and names of the tables.
    for (size_t iAt = 0; iAt < strShipped.size(); iAt += 64)
        for (const char cByte : {'\0', '\xFF'})
        {
            std::string strDamaged = strShipped;
            strDamaged.replace(iAt, std::min<size_t>(8, strDamaged.size() - iAt),
                               std::min<size_t>(8, strDamaged.size() - iAt), cByte);
            m_folder.Write("Setup.msi", strDamaged);
            m_folder.Write("installer.txt", "[Non_Empty_Dirs]\n.\\Program\n");
            std::string strErrors;
            const int iCode = RunPatchTool(&strErrors);
            SCOPED_TRACE("damaged at " + std::to_string(iAt));
            ASSERT_TRUE(iCode == 0 || iCode == 1) << iCode << strErrors;
            if (iCode == 1)
            {
                EXPECT_TRUE(m_folder.Read("Setup.msi") == strDamaged) << "a failed run writes nothing";
                EXPECT_EQ(strErrors.rfind("Error: ", 0), 0u) << strErrors;
            }
            nUnreadable += strErrors == "Error: Can't read installer database\n" ? 1 : 0;
        }
    setenv("ASAN_OPTIONS", strOptions.c_str(), 1);
    // Debian's libmsi dies on some of these; a libmsi that no longer does would leave this at 0.
    EXPECT_GT(nUnreadable, 0);
}
