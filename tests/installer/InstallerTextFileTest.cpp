#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "installer/FileVersion.h"
#include "installer/InstallerTextFile.h"

namespace
{
void PutWord(std::string& bytes, size_t iOffset, uint32_t uValue, int iSize)
{
    if (bytes.size() < iOffset + iSize)
        bytes.resize(iOffset + iSize, '\0');
    for (int i = 0; i < iSize; ++i)
        bytes[iOffset + i] = static_cast<char>((uValue >> (8 * i)) & 0xFF);
}

std::string Utf16(const std::string& strText)
{
    std::string bytes;
    for (char c : strText)
        bytes += std::string{c, '\0'};
    return bytes + std::string(2, '\0');
}

void Pad4(std::string& bytes)
{
    bytes.resize((bytes.size() + 3) & ~size_t(3), '\0');
}

// One block of a version resource.
std::string Block(const std::string& strKey, const std::string& value, bool bText,
                  const std::vector<std::string>& children)
{
    std::string bytes(6, '\0');
    bytes += Utf16(strKey);
    Pad4(bytes);
    bytes += value;
    for (const std::string& child : children)
    {
        Pad4(bytes);
        bytes += child;
    }
    PutWord(bytes, 0, static_cast<uint32_t>(bytes.size()), 2);
    PutWord(bytes, 2, static_cast<uint32_t>(bText ? value.size() / 2 : value.size()), 2);
    PutWord(bytes, 4, bText ? 1 : 0, 2);
    return bytes;
}

// A 32-bit program file of one resource section holding one version resource: its FileVersion in
// the string table strTable, its translation language and code page as given.
std::string ProgramFile(const std::string& strVersion, const std::string& strTable, uint16_t uLanguage,
                        uint16_t uCodePage)
{
    std::string translation;
    PutWord(translation, 0, uLanguage, 2);
    PutWord(translation, 2, uCodePage, 2);
    const std::string version =
        Block("VS_VERSION_INFO", std::string(52, '\0'), false,
              {Block("StringFileInfo", "", true,
                     {Block(strTable, "", true, {Block("FileVersion", Utf16(strVersion), true, {})})}),
               Block("VarFileInfo", "", true, {Block("Translation", translation, false, {})})});
    std::string section(0x58, '\0');
    const auto Directory = [&section](size_t iAt, uint32_t uId, uint32_t uTarget)
    {
        PutWord(section, iAt + 14, 1, 2);
        PutWord(section, iAt + 16, uId, 4);
        PutWord(section, iAt + 20, uTarget, 4);
    };
    Directory(0x00, 16, 0x80000018);
    Directory(0x18, 1, 0x80000030);
    Directory(0x30, 0x409, 0x48);
    PutWord(section, 0x48, 0x1000 + 0x58, 4);
    PutWord(section, 0x4C, static_cast<uint32_t>(version.size()), 4);
    section += version;

    std::string bytes(0x200, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    PutWord(bytes, 0x3C, 0x40, 4);
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    PutWord(bytes, 0x44, 0x14C, 2);
    PutWord(bytes, 0x46, 1, 2);
    PutWord(bytes, 0x54, 224, 2);
    const size_t iOptional = 0x58;
    PutWord(bytes, iOptional, 0x10B, 2);
    PutWord(bytes, iOptional + 92, 16, 4);
    PutWord(bytes, iOptional + 96 + 16, 0x1000, 4);
    PutWord(bytes, iOptional + 96 + 20, static_cast<uint32_t>(section.size()), 4);
    const size_t iSection = iOptional + 224;
    bytes.replace(iSection, 5, ".rsrc");
    PutWord(bytes, iSection + 8, static_cast<uint32_t>(section.size()), 4);
    PutWord(bytes, iSection + 12, 0x1000, 4);
    PutWord(bytes, iSection + 16, static_cast<uint32_t>(section.size()), 4);
    PutWord(bytes, iSection + 20, 0x200, 4);
    return bytes + section;
}
} // namespace

TEST(InstallerTextFileTest, LinesAreSortedIntoSectionsWithTheirNamesParentsLabelsAndModes)
{
    CInstallerTextFile text;
    text.Parse("# the shipped files\r\n"
               "files before any section\n"
               "[Shortcut]\n"
               "Old.lnk\n"
               "\t Zolt.lnk \r\n"
               "[Empty_Dirs]\n"
               ".\\Program\\\n"
               ".\\Program\\Help\n"
               "Loose\n"
               "[Non_Empty_Dirs]\n"
               ".\\Data\n"
               "[Files_Overwrite]\n"
               " # a comment after a blank\n"
               "PROGRAM: .\\Zolt.exe\n"
               "C:\\x.dll\n"
               "HELP : .\\Program\\Help\\Zolt.chm : ignored\n"
               "OTHER: .\\a#b.txt\n"
               "[Files_Ignore_If_Exist]\n"
               ".\\Ini\\zolt.ini\n"
               "[Files_Update]\n"
               ".\\Data\\lut.dat\n"
               "[files_update]\n"
               ".\\lower.dat\n"
               "[Unknown]\n"
               ".\\other.dat",
               "/nowhere");
    EXPECT_EQ(text.GetShortcut(), "Zolt.lnk");
    EXPECT_EQ(text.GetEmptyDirs(),
              (std::vector<FolderEntry_t>{{"Program", "TARGETDIR"}, {"Help", "Program"}, {"Loose", ""}}));
    EXPECT_EQ(text.GetNonEmptyDirs(), (std::vector<FolderEntry_t>{{"Data", "TARGETDIR"}}));
    struct Expected_t
    {
        std::string strName, strParent, strPath;
        int iMode;
    };
    const std::vector<Expected_t> expected = {
        {"files before any section", "", "files before any section", 2},
        {"Zolt.exe", "TARGETDIR", ".\\Zolt.exe", -1},
        {"x.dll", "", "\\x.dll", -1},
        {"Zolt.chm", "Help", ".\\Program\\Help\\Zolt.chm", -1},
        {"a#b.txt", "TARGETDIR", ".\\a#b.txt", -1},
        {"zolt.ini", "Ini", ".\\Ini\\zolt.ini", 0},
        {"lut.dat", "Data", ".\\Data\\lut.dat", 1},
        {"lower.dat", "TARGETDIR", ".\\lower.dat", 2},
        {"other.dat", "TARGETDIR", ".\\other.dat", 2},
    };
    ASSERT_EQ(text.GetFiles().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].strPath);
        const FileInstallInfo_t& file = text.GetFiles()[i];
        EXPECT_EQ(file.strName, expected[i].strName);
        EXPECT_EQ(file.strParent, expected[i].strParent);
        EXPECT_EQ(file.strPath, expected[i].strPath);
        EXPECT_EQ(file.iInstallMode, expected[i].iMode);
        EXPECT_EQ(file.strVersion, "");
    }
    EXPECT_EQ(text.GetProgramFile(), "Zolt.exe");
    EXPECT_EQ(text.GetHelpFile(), "Zolt.chm");
}

TEST(InstallerTextFileTest, AMissingFileIsRefusedAndAListedProgramGetsTheVersionOfItsResource)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CInstallerTextFile missing;
    EXPECT_EQ(missing.Read(folder.Path().string()), -1);

    folder.WriteFile("Zolt.exe", ProgramFile("5, 0, 9, 1 (build)", "040904B0", 0x0409, 0x04B0));
    folder.WriteFile("installer.txt", "[Files_Overwrite]\r\nPROGRAM: .\\Zolt.exe\r\n.\\absent.dll\r\n");
    CInstallerTextFile text;
    ASSERT_EQ(text.Read(folder.Path().string()), 0);
    ASSERT_EQ(text.GetFiles().size(), 2u);
    EXPECT_EQ(text.GetFiles()[0].strVersion, "5.0.9.1");
    EXPECT_EQ(text.GetFiles()[1].strVersion, "");
}

TEST(InstallerTextFileTest, TheVersionIsTheFirstTranslationsFileVersionAndNothingWithoutOne)
{
    const std::string program = ProgramFile("1, 2, 3, 4", "040904B0", 0x0409, 0x04B0);
    EXPECT_EQ(ReadFileVersion(program), "1.2.3.4");
    EXPECT_EQ(ReadFileVersion(ProgramFile("7.1", "040904b0", 0x0409, 0x04B0)), "7.1")
        << "table names in any case";
    EXPECT_EQ(ReadFileVersion(ProgramFile("1, 2, 3, 4", "040704B0", 0x0409, 0x04B0)), "")
        << "no table of the translation";
    EXPECT_EQ(ReadFileVersion("MZ not a program"), "");
    EXPECT_EQ(ReadFileVersion(""), "");
    // Cut anywhere, the bytes give nothing or the whole version, never a read past them.
    for (size_t iLength = 0; iLength < program.size(); iLength += 7)
    {
        const std::string strVersion = ReadFileVersion(std::string_view(program).substr(0, iLength));
        EXPECT_TRUE(strVersion.empty() || strVersion == "1.2.3.4") << iLength;
    }
}
