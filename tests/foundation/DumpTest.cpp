#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "common/DumpReader.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "foundation/DumpFileInfo.h"
#include "foundation/DumpFolderInfo.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramVersion.h"
#include "foundation/ThreadManager.h"

namespace
{
// A dump collected into memory, its node lines read back.
class CCollectedDump
{
public:
    CCollectedDump() { m_dump.SetDumpFile(&m_file); }
    ~CCollectedDump() { m_dump.SetDumpFile(nullptr); }
    CDump& Dump() { return m_dump; }
    CDumpFile& File() { return m_file; }
    std::string Line(int index) const { return m_file.GetTreeLines()[index].GetString(); }
    int Count() const { return m_file.GetTreeLines().GetSize(); }
    bool Has(const std::string& text) const
    {
        for (const CString& line : m_file.GetTreeLines())
            if (std::string(line.GetString()).find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    CDumpFile m_file;
    CDump m_dump;
};

std::string NodeLine(const std::string& id, const std::string& parent, const std::string& text,
                     const std::string& color, int icon)
{
    return "var node_" + id + " = node_" + parent + ".insert({text:'" + text + "', id:'id_" + id +
           "', color:'" + color + "', icon:'icons.png#" + std::to_string(icon) + "'});\n";
}

class DumpAppTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        // The registry is left to the test's own threads.
        m_pApp->StopTFTPThread();
        ASSERT_TRUE(m_folder.IsValid());
        std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_all);
        CDump::SetDumpFolder(m_folder.Path().string().c_str());
    }
    void TearDown() override
    {
        CDump::SetDumpFolder("");
        ZoltAppTest::TearDown();
    }

    CTemporaryFolder m_folder;
};
} // namespace

TEST(DumpFileNameTest, NameCarriesTheSecondsAndThePrefix)
{
    EXPECT_EQ(CDump::BuildDumpFileName("/run/user/1000/zolt", false, "", 1700000000),
              "/run/user/1000/zolt/1700000000.dump");
    EXPECT_EQ(CDump::BuildDumpFileName("/run/user/1000/zolt", true, "crash_dump", 1700000000),
              "/run/user/1000/zolt/crash_dump_1700000000.dump");
    EXPECT_EQ(CDump::BuildDumpFileName("/f", true, "", -5), "/f/-5.dump");
}

TEST(DumpFileTest, StringsAreCountedAndScrambled)
{
    CDumpFile file;
    const CString bytes = file.BuildBytes("AB", "", "");
    ASSERT_GE(bytes.GetLength(), 14);
    const unsigned char expected[] = {0x34, 0xCD, 0x12, 0xAB, 0x01, 0x00, 0x00,
                                      0x00, 0x02, 0x00, 0x00, 0x00, 0xBE, 0xBD};
    for (int index = 0; index < static_cast<int>(sizeof expected); ++index)
        EXPECT_EQ(static_cast<unsigned char>(bytes[index]), expected[index]) << "byte " << index;
}

TEST(DumpFileTest, LayoutReadsBackWhole)
{
    CDumpFile file;
    file.AddTreeLine("var node_tree_1 = ...;\n");
    auto* pFolder = new CDumpFolderInfo("Ini");
    file.AddFolder(pFolder);
    pFolder->AddFile(new CDumpFileInfo("Zolt.ini", CString("[Section]\nKey=\xB5m\n")));
    pFolder->AddFile(new CDumpFileInfo("Fz.ini", CString("\0\1", 2)));

    DumpContents_t contents;
    ASSERT_TRUE(CDumpReader(file.BuildBytes("05/03/2010, 14:07:09.042", "Zolt 1.0.0", "Linux").StdString())
                    .Read(&contents));
    EXPECT_EQ(contents.uMagic, 0xAB12CD34u);
    EXPECT_EQ(contents.uVersion, 1u);
    EXPECT_EQ(contents.strWrittenAt, "05/03/2010, 14:07:09.042");
    EXPECT_EQ(contents.strProgram, "Zolt 1.0.0");
    EXPECT_EQ(contents.strSystem, "Linux");
    EXPECT_EQ(contents.uTreeFlag, 1u);
    EXPECT_EQ(contents.treeLines, std::vector<std::string>{"var node_tree_1 = ...;\n"});
    // An empty log still says it is there.
    EXPECT_EQ(contents.uLogFlag, 1u);
    EXPECT_TRUE(contents.logLines.empty());
    EXPECT_EQ(contents.uFoldersFlag, 1u);
    ASSERT_EQ(contents.folders.size(), 1u);
    EXPECT_EQ(contents.folders[0].strName, "Ini");
    ASSERT_EQ(contents.folders[0].files.size(), 2u);
    EXPECT_EQ(contents.folders[0].files[0].first, "Zolt.ini");
    EXPECT_EQ(contents.folders[0].files[0].second, "[Section]\nKey=\xB5m\n");
    EXPECT_EQ(contents.folders[0].files[1].second, std::string("\0\1", 2));
}

TEST(DumpFileTest, ProgramTextNamesTheExecutable)
{
    const std::string text = CDumpFile::GetProgramText().GetString();
    EXPECT_EQ(text.rfind(GetProgramVersion().GetString(), 0), 0u);
    EXPECT_NE(text.find(" (Size: "), std::string::npos);
    EXPECT_NE(text.find(" bytes) (Date: "), std::string::npos);
}

TEST(DumpNodeTest, WritersFormatTheirValues)
{
    CCollectedDump collected;
    CDump& dump = collected.Dump();
    dump.DumpInt("tree", 1, "m_iCount", -12);
    dump.DumpDouble("tree", 2, "m_lfValue", 1.5);
    dump.DumpFloat("tree", 3, "m_fValue", 0.25f);
    dump.DumpBool("tree", 4, "m_bFlag", true);
    dump.DumpBOOL("tree", 5, "m_bOdd", 5);
    dump.DumpBOOL("tree", 6, "m_bOff", FALSE);
    dump.DumpHandle("tree", 7, "m_hMap", 0x1234);
    dump.DumpDoublePair("tree", 8, "m_pair", 1, -2);
    dump.DumpIntPair("tree", 9, "m_size", 3, 4);
    dump.DumpMilliseconds("tree", 10, "m_iWait", 250);
    dump.DumpString("tree", 11, "m_strPath", "C:\\Data");
    dump.DumpGroup("tree_1", 12, "Settings", nullptr);
    dump.DumpInaccessible("tree", 13, "m_pBroken");
    dump.DumpPointerValue("tree", 14, "m_pNothing", nullptr);

    const struct
    {
        int index;
        std::string expected;
    } lines[] = {
        {0, NodeLine("tree_1", "tree", "m_iCount: -12", "#000000", 3)},
        {1, NodeLine("tree_2", "tree", "m_lfValue: 1.50000000", "#000000", 3)},
        {2, NodeLine("tree_3", "tree", "m_fValue: 0.25000000", "#000000", 3)},
        {3, NodeLine("tree_4", "tree", "m_bFlag: true", "#000000", 3)},
        {4, NodeLine("tree_5", "tree", "m_bOdd: 5 (TRUE)", "#000000", 3)},
        {5, NodeLine("tree_6", "tree", "m_bOff: FALSE", "#000000", 3)},
        {6, NodeLine("tree_7", "tree", "m_hMap: 0x00001234", "#000000", 3)},
        {7, NodeLine("tree_8", "tree", "m_pair: 1.00000000, -2.00000000", "#000000", 3)},
        {8, NodeLine("tree_9", "tree", "m_size: 3, 4", "#000000", 3)},
        {9, NodeLine("tree_10", "tree", "m_iWait: 250 ms", "#000000", 3)},
        {10, NodeLine("tree_11", "tree", "m_strPath: C:\\\\Data", "#000000", 3)},
        {11, NodeLine("tree_1_12", "tree_1", "Settings", "#000000", 2)},
        {12, NodeLine("tree_13", "tree", "m_pBroken: Inaccessible", "#fc2828", 3)},
        {13, NodeLine("tree_14", "tree", "m_pNothing: NULL", "#0046ff", 3)},
    };
    ASSERT_EQ(collected.Count(), static_cast<int>(std::size(lines)));
    for (const auto& line : lines)
        EXPECT_EQ(collected.Line(line.index), line.expected);
}

TEST(DumpNodeTest, PointerGivesTheNewNodesIdAndTellsWhetherToDescend)
{
    CCollectedDump collected;
    int object = 0;
    CString id;
    EXPECT_TRUE(collected.Dump().DumpPointer("tree", 1, "m_pObject (CObject)", &object, &id, TRUE,
                                             DUMP_ICON_OBJECT, 0));
    EXPECT_EQ(id, "tree_1");
    EXPECT_FALSE(
        collected.Dump().DumpPointer("tree_1", 2, "m_pNone", nullptr, &id, FALSE, DUMP_ICON_VALUE, 0));
    EXPECT_EQ(id, "tree_1_2");
    EXPECT_NE(collected.Line(0).find("text:'m_pObject (CObject): 0x"), std::string::npos);
    EXPECT_NE(collected.Line(0).find("icon:'icons.png#4'"), std::string::npos);
    EXPECT_NE(collected.Line(1).find("text:'m_pNone', "), std::string::npos);
}

TEST(DumpNodeTest, LinesOutsideADumpAreDropped)
{
    CDump dump;
    dump.DumpInt("tree", 1, "m_iCount", 1);
    CDumpFile file;
    dump.SetDumpFile(&file);
    dump.DumpInt("tree", 1, "m_iCount", 1);
    dump.SetDumpFile(nullptr);
    EXPECT_EQ(file.GetTreeLines().GetSize(), 1);
}

TEST(DumpNodeTest, MemberThatCannotBeWrittenIsInaccessibleAndTheDumpGoesOn)
{
    CCollectedDump collected;
    CDump& dump = collected.Dump();
    int index = 1;
    dump.WriteMember("tree", index, "m_iFirst", [&] { dump.DumpInt("tree", index++, "m_iFirst", 1); });
    dump.WriteMember("tree", index, "m_pBroken",
                     [&]
                     {
                         dump.DumpInt("tree", index++, "m_pBroken [ size: 2 ]", 2);
                         throw std::bad_alloc();
                     });
    dump.WriteMember("tree", index, "m_iLast", [&] { dump.DumpInt("tree", index++, "m_iLast", 3); });
    ASSERT_EQ(collected.Count(), 4);
    EXPECT_EQ(collected.Line(1), NodeLine("tree_2", "tree", "m_pBroken [ size: 2 ]: 2", "#000000", 3));
    EXPECT_EQ(collected.Line(2), NodeLine("tree_3", "tree", "m_pBroken: Inaccessible", "#fc2828", 3));
    EXPECT_EQ(collected.Line(3), NodeLine("tree_4", "tree", "m_iLast: 3", "#000000", 3));
}

TEST_F(DumpAppTest, RegistryListsItsThreadsInOrder)
{
    CCommonThread first(UniqueName("Dump A"));
    auto* pSecond = new CCommonThread(UniqueName("Dump B"));
    CCommonThread third(UniqueName("Dump C"));
    delete pSecond;

    CCollectedDump collected;
    GetThreadManager()->Dump(&collected.Dump(), "tree_3");
    EXPECT_NE(
        collected.Line(0).find("var node_tree_3_1 = node_tree_3.insert({text:'m_arrThreads [ size: 2 ]"),
        std::string::npos);
    // The elements take the next indices of the registry's counter, under the array's node; each
    // thread's members count from 1 under its element.
    EXPECT_TRUE(collected.Has(
        "var node_tree_3_1_2 = node_tree_3_1.insert({text:'m_arrThreads[0] (CCommonThread): 0x"));
    EXPECT_TRUE(collected.Has("var node_tree_3_1_2_2 = node_tree_3_1_2.insert({text:'m_strName: " +
                              std::string(UniqueName("Dump A")) + "'"));
    EXPECT_TRUE(
        collected.Has("var node_tree_3_1_3 = node_tree_3_1.insert({text:'m_arrThreads[1] (CCommonThread)"));
    EXPECT_TRUE(
        collected.Has("node_tree_3_1_3.insert({text:'m_strName: " + std::string(UniqueName("Dump C")) + "'"));
    EXPECT_EQ(collected.Count(), 1 + 2 * 9);
    EXPECT_TRUE(collected.Has("text:'__Local_bIsStopped: TRUE'"));
    EXPECT_TRUE(collected.Has("text:'__Local_iTimeSinceLastKeepAlive: "));
}

TEST_F(DumpAppTest, EmptyRegistryWritesOnlyItsArray)
{
    CCollectedDump collected;
    GetThreadManager()->Dump(&collected.Dump(), "tree_1");
    ASSERT_EQ(collected.Count(), 1);
    EXPECT_NE(collected.Line(0).find("text:'m_arrThreads [ size: 0 ]: 0x"), std::string::npos);
    EXPECT_NE(collected.Line(0).find("icon:'icons.png#5'"), std::string::npos);
}

TEST_F(DumpAppTest, DumpFileCarriesTheTreeAndTheLog)
{
    CCommonThread worker(UniqueName("Dump Worker"));
    LogMessage("[DumpTest] a line of the log");
    CDump dump;
    const CString path = dump.WriteDumpFile(false, "");
    EXPECT_EQ(std::filesystem::path(path.GetString()).parent_path(), m_folder.Path());
    DumpContents_t contents;
    ASSERT_TRUE(CDumpReader::ReadFile(path.GetString(), &contents));
    EXPECT_TRUE(
        contents.TreeHas("var node_tree_1 = node_tree.insert({text:'m_pMainFrame (CMainFrame): NULL'"));
    EXPECT_TRUE(
        contents.TreeHas("var node_tree_7 = node_tree.insert({text:'m_pThreadManager (CThreadManager): 0x"));
    EXPECT_TRUE(contents.TreeHas("text:'m_arrThreads[0] (CCommonThread)"));
    EXPECT_TRUE(contents.TreeHas("text:'m_strName: " + std::string(UniqueName("Dump Worker")) + "'"));
    EXPECT_TRUE(contents.TreeHas("text:'m_bExceptionCaptured: false'"));
    EXPECT_TRUE(contents.TreeHas("text:'m_pExceptionThread (CCommonThread): NULL'"));
    EXPECT_TRUE(contents.LogHas("[DumpTest] a line of the log"));
    ASSERT_EQ(contents.folders.size(), 1u);
    EXPECT_EQ(contents.folders[0].strName, "Ini");
    // The log is left as it was.
    EXPECT_TRUE(LogContains("[DumpTest] a line of the log"));
}

// Every member the application has, in the dumps' order, the instance registry's in their place.
TEST_F(DumpAppTest, TheApplicationWritesItsMembersInTheirOrder)
{
    m_pApp->InitApplicationObjects();
    CDump dump;
    const CString path = dump.WriteDumpFile(false, "");
    DumpContents_t contents;
    ASSERT_TRUE(CDumpReader::ReadFile(path.GetString(), &contents));
    std::vector<std::string> labels;
    const std::string prefix = "= node_tree.insert({text:'";
    for (const std::string& line : contents.treeLines)
    {
        const std::size_t start = line.find(prefix);
        if (start == std::string::npos)
            continue;
        const std::size_t first = start + prefix.size();
        labels.push_back(line.substr(first, line.find_first_of(":'", first) - first));
    }
    const std::vector<std::string> expected = {"m_pMainFrame (CMainFrame)",
                                               "m_pMainDAFrame (CMainDAFrame)",
                                               "m_pMainLithoFrame (CMainLithoFrame)",
                                               "m_iElectronicsDetected",
                                               "m_hMap",
                                               "m_hMapOld",
                                               "m_pAppSharedMemory",
                                               "m_pAppSharedMemoryOld",
                                               "m_pFontManager",
                                               "m_pSoundManager",
                                               "m_pThreadManager (CThreadManager)",
                                               "m_pSerialPortManager",
                                               "m_pLithoCompiler",
                                               "m_pCxImageCollection",
                                               "m_pLogger",
                                               "m_pTFTPThread",
                                               "m_pResourceInfo",
                                               "m_bExceptionCaptured",
                                               "m_pExceptionThread (CCommonThread)",
                                               "m_bWSAInitialized",
                                               "m_tpDocTemplateDA [ size"};
    ASSERT_GE(labels.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + expected.size()), expected);
    EXPECT_EQ(labels[expected.size()], "m_pDocTemplatePosition");
    EXPECT_EQ(labels[expected.size() + 2], "m_pDocTemplateSpectroscopyImagingAcquisition");
    EXPECT_EQ(labels[labels.size() - 2], "m_dwMainThreadID");
    EXPECT_EQ(labels.back(), "m_pComboBoxChannelsList");
    // The array's elements hang under the array's node and take the next numbers of the count.
    EXPECT_TRUE(contents.TreeHas("var node_tree_21_22 = node_tree_21.insert({text:'m_tpDocTemplateDA[0] "
                                 "(CZoltMultiDocTemplate): NULL'"));
    EXPECT_TRUE(contents.TreeHas("var node_tree_25 = node_tree.insert({text:'m_pDocTemplatePosition: NULL'"));
    EXPECT_TRUE(contents.TreeHas("text:'m_strIniPath"));
    EXPECT_TRUE(contents.TreeHas("text:'m_pIniFile: NULL'"));
    EXPECT_TRUE(contents.TreeHas("text:'m_bShowDialogMessageCalibrateCurve: 1'"));
    EXPECT_TRUE(contents.TreeHas("text:'m_bCanApplyBrowserFilters: true'"));
    EXPECT_EQ(labels[labels.size() - 4], "m_strFavoritePathSelected");
    // The favourites are read as the application starts.
    EXPECT_TRUE(contents.TreeHas("text:'m_prflFavorites"));
    EXPECT_FALSE(contents.TreeHas("text:'m_prflFavorites: NULL'"));
}

TEST_F(DumpAppTest, DumpsOfOneSecondDoNotReplaceEachOther)
{
    CDump first;
    CDump second;
    const CString firstPath = first.WriteDumpFile(true, "crash_dump");
    const CString secondPath = second.WriteDumpFile(true, "crash_dump");
    EXPECT_NE(firstPath, secondPath);
    EXPECT_TRUE(std::filesystem::exists(firstPath.GetString()));
    EXPECT_TRUE(std::filesystem::exists(secondPath.GetString()));
    EXPECT_EQ(std::filesystem::path(firstPath.GetString()).filename().string().rfind("crash_dump_", 0), 0u);
}

TEST_F(DumpAppTest, SettingsFilesTravelUnderTheirUserNames)
{
    const std::string userPath = m_folder.WriteFile("User.ini", "[Scan]\nLines=256\n");
    CIniFile settings(userPath.c_str(), "", true, "", false, "", false);
    settings.m_bSaveOnDestroy = false;
    settings.SetInt("Scan", "Points", 128);
    CIniFile unnamed("", "", true, "", false, "", false);
    unnamed.m_bSaveOnDestroy = false;

    CCollectedDump collected;
    CArray<CIniFile*> files;
    files.Add(&settings);
    files.Add(&unnamed);
    files.Add(nullptr);
    collected.Dump().AddSettingsFolder("Ini", files);
    ASSERT_EQ(collected.File().GetFolderCount(), 1);
    const CDumpFolderInfo* pFolder = collected.File().GetFolder(0);
    EXPECT_EQ(pFolder->GetName(), "Ini");
    ASSERT_EQ(pFolder->GetFileCount(), 1);
    EXPECT_EQ(pFolder->GetFile(0)->GetName(), settings.m_strUserFileName);
    const std::string text = pFolder->GetFile(0)->GetBytes().GetString();
    EXPECT_NE(text.find("Lines"), std::string::npos);
    EXPECT_NE(text.find("Points"), std::string::npos);
}

TEST_F(DumpAppTest, LogDumpCopiesEveryLineInOrder)
{
    LogMessage("[DumpTest] first");
    LogMessage("[DumpTest] second");
    CDumpFile file;
    GetLogger()->Dump(&file);
    GetLogger()->Dump(nullptr);
    ASSERT_GE(file.GetLogLines().GetSize(), 2);
    const int last = file.GetLogLines().GetSize() - 1;
    EXPECT_NE(std::string(file.GetLogLines()[last - 1].GetString()).find("[DumpTest] first"),
              std::string::npos);
    EXPECT_NE(std::string(file.GetLogLines()[last].GetString()).find("[DumpTest] second"), std::string::npos);
}
