#include "foundation/IniFile.h"
#include "common/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/GuiTest.h"
#include "common/OtherThread.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "foundation/Logger.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Threads.h"

namespace
{

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A user file and a defaults file in a private INI folder; boxes are answered by a hook.
class IniFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        CIniFile::SetIniFolder(m_folder.Path().string().c_str());
        RecordMessageBoxes(&m_boxes, &m_iAnswer);
        m_folder.WriteFile("Default.ini", "[Scan]\r\n\r\n    Lines: 256\r\n    Speed: 2.5\r\n"
                                          "[Colors]\r\n    Back: rgb(1, 2, 3)\r\n");
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        CIniFile::SetIniFolder("");
    }

    std::filesystem::path UserPath() const { return m_folder.Path() / "User.ini"; }

    CTemporaryFolder m_folder;
    std::vector<CString> m_boxes;
    int m_iAnswer = IDOK;
};

TEST_F(IniFileTest, TypedReadFallsBackToDefaults)
{
    m_folder.WriteFile("User.ini", "[Scan]\nLines=512\n");
    CIniFile ini("User.ini", "Default.ini");
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(ini.GetNumber("Scan", "Lines"), 512.0);
    EXPECT_FALSE(ini.m_bModified);

    // A key only the defaults hold is no fault of the user file: it joins it without a question.
    EXPECT_EQ(ini.GetNumber("Scan", "Speed"), 2.5);
    EXPECT_TRUE(ini.HasKey("Scan", "Speed"));
    EXPECT_TRUE(ini.m_bModified);
    EXPECT_EQ(ini.GetColor("Colors", "Back"), RGB(1, 2, 3));
    EXPECT_TRUE(m_boxes.empty());

    EXPECT_EQ(ini.GetString("Scan", "Missing", "Bool", true), "");
    EXPECT_EQ(m_boxes.back(),
              "User.ini and Default.ini corrupted\nScan: Missing initialization value not found\n"
              "We will use No");
    EXPECT_EQ(ini.GetString("Scan", "Missing", "Bool", true), "No");
    EXPECT_EQ(ini.GetNumber("Scan", "Other"), 0.0);
    EXPECT_EQ(ini.GetNumber("Scan", "Other"), 0.0);
    EXPECT_EQ(ini.GetString("Scan", "Silent", "Number", false), "");
    EXPECT_EQ(m_boxes.size(), 2u);
    ini.m_bSaveOnDestroy = false;
}

TEST_F(IniFileTest, DoNotShowAgainSilencesTheFile)
{
    CIniFile ini("User.ini", "Default.ini", false, "", false, "", false);
    m_iAnswer = IDOK | static_cast<int>(MB_CHECKBOXCHECKED);
    ini.GetNumber("Scan", "A");
    EXPECT_TRUE(ini.m_bWarningsOff);
    ini.GetNumber("Scan", "B");
    EXPECT_EQ(m_boxes.size(), 1u);
    ini.m_bSaveOnDestroy = false;
}

TEST_F(IniFileTest, WritesLandOnlyInTheUserFile)
{
    const std::string defaults = ReadFile(m_folder.Path() / "Default.ini");
    {
        CIniFile ini("User.ini", "Default.ini", false, "", false, "", false);
        EXPECT_TRUE(ini.Save());
        EXPECT_FALSE(std::filesystem::exists(UserPath()));
        ini.SetNumber("Scan", "Lines", 128);
        ini.GetBool("Scan", "Missing");
        EXPECT_FALSE(ini.Save(ini.GetDefaultFilePath()));
        EXPECT_TRUE(ini.m_bModified);
    }
    EXPECT_EQ(ReadFile(m_folder.Path() / "Default.ini"), defaults);
    EXPECT_EQ(ReadFile(UserPath()), "[Scan]\r\n\r\n    Lines: 128\r\n    Missing: No\r\n");

    CIniFile again("User.ini", "Default.ini");
    EXPECT_EQ(again.GetNumber("Scan", "Lines"), 128.0);
    EXPECT_EQ(again.GetNumber("Scan", "Speed"), 2.5);
    again.m_bSaveOnDestroy = false;
}

TEST_F(IniFileTest, UserFileRoundTripsByteForByte)
{
    const std::string text = "[A]\r\n\r\n    key: value with \\\\ and \\n more\r\n    z: \xC5\r\n\r\n"
                             "[B]\r\n\r\n    x: (1, 2)\r\n";
    m_folder.WriteFile("User.ini", text);
    CIniFile ini("User.ini", "");
    CString built;
    ini.BuildText(&built);
    EXPECT_EQ(std::string(built, static_cast<std::size_t>(built.GetLength())), text);
    EXPECT_TRUE(ini.Save(m_folder.Path().string().c_str() + CString("/Copy.ini")));
    EXPECT_EQ(ReadFile(m_folder.Path() / "Copy.ini"), text);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(IniFileTest, LoadingMergesDuplicatesAndSkipsStrayLines)
{
    m_folder.WriteFile("User.ini", "stray: 1\n[S]\nk: 1\nk=2\nb: x\n");
    CIniFile ini("User.ini", "");
    EXPECT_EQ(ini.m_arrKeys.GetSize(), 2);
    EXPECT_EQ(ini.GetString("S", "k"), "2");
    EXPECT_FALSE(ini.m_bModified);
}

TEST_F(IniFileTest, DefaultValueAccess)
{
    CIniFile ini("User.ini", "Default.ini", false, "", false, "", false);
    EXPECT_EQ(ini.GetDefaultValue("Scan", "None", "Number", false, false), "");
    EXPECT_FALSE(ini.HasDefault("Scan", "None"));
    EXPECT_EQ(ini.GetDefaultNumber("Scan", "Speed"), 2.5);
    EXPECT_FALSE(ini.GetDefaultBool("Scan", "Flag"));
    EXPECT_TRUE(ini.HasDefault("Scan", "Flag"));
    EXPECT_FALSE(ini.HasKey("Scan", "Flag"));
    EXPECT_EQ(ini.GetDefaultColor("Colors", "Back"), RGB(1, 2, 3));
    EXPECT_EQ(m_boxes.size(), 1u);
    ini.m_bSaveOnDestroy = false;
}

// A worker reads settings while the GUI thread adds to them (a thumbnail loader builds images whose
// defaults come from the file): every read sees a whole value, never a column being moved.
TEST_F(IniFileTest, AWorkerReadsWholeValuesWhileAnotherThreadAddsEntries)
{
    CIniFile ini("User.ini", "Default.ini", false, "", false, "", false);
    ini.m_bSaveOnDestroy = false;
    ini.SetString("Viewer", "Mode", "Relief with light from the upper left");
    std::atomic<bool> bDone{false};
    std::atomic<int> iWrongReads{0};
    std::thread reader(
        [&]
        {
            while (!bDone)
            {
                // Both columns the writer grows: the user entries and the defaults.
                if (ini.GetString("Viewer", "Mode") != "Relief with light from the upper left" ||
                    ini.GetDefaultNumber("Scan", "Speed") != 2.5)
                    ++iWrongReads;
            }
        });
    // Each new key sorts before the read one, so every insertion moves it.
    for (int i = 0; i < 1000; ++i)
    {
        CString key;
        key.Format("Added %05d", 1000 - i);
        ini.SetString("Added", key, "value");
        ini.GetDefaultValue("Added", key, "String", false, true);
    }
    bDone = true;
    reader.join();
    EXPECT_EQ(iWrongReads, 0);
    EXPECT_EQ(ini.GetSectionKeys("Added").GetSize(), 1000);
}

// A colour that neither file holds reads alike through both readers, and says so in the log.
TEST_F(IniFileTest, AMissingColourReadsAlikeFromTheUserFileAndFromTheDefaults)
{
    CLogger logger;
    CIniFile ini("User.ini", "Default.ini", false, "", false, "", false);
    ini.m_bSaveOnDestroy = false;
    const COLORREF fromDefaults = ini.GetDefaultColor("Colors", "Missing");
    const COLORREF fromUser = ini.GetColor("Colors", "Lost");
    EXPECT_EQ(fromDefaults, RGB(0, 0, 0));
    EXPECT_EQ(fromUser, fromDefaults);
    CArray<CString> lines;
    logger.CopyLines(&lines);
    const auto Logged = [&](const char* pszText)
    {
        for (const CString& line : lines)
            if (line.Find(pszText) >= 0)
                return true;
        return false;
    };
    EXPECT_TRUE(Logged("[CIniFile::GetDefaultValue] User.ini, Default.ini: Colors lacks \"Missing\""));
    EXPECT_TRUE(Logged("[CIniFile::GetString] User.ini, Default.ini: Colors lacks \"Lost\""));
}

// Every curve and image drawing kind finds its colours, and the pens of its lines, in the shipped
// defaults: none of them falls back to an invented value.
TEST_F(IniFileTest, TheShippedDefaultsHoldEveryDrawingColour)
{
    std::filesystem::copy_file(std::filesystem::path(ResourcesDir()) / "Ini" / "DefaultIni.ini",
                               m_folder.Path() / "DefaultIni.ini");
    CIniFile ini("Zolt.ini", "DefaultIni.ini", false, "", false, "", false);
    ini.m_bSaveOnDestroy = false;
    for (const char* pszSection :
         {"Drawing settings for curve stand alone", "Drawing settings for curve in dialogs",
          "Drawing settings for curve in browser", "Drawing settings for image"})
    {
        for (const char* pszKey :
             {"Background color", "Frame color", "Axis color", "Grid color", "Scales color", "Numbers color",
              "Average color", "Line 0, Line color", "Line 0, Pen width"})
            EXPECT_TRUE(ini.HasDefault(pszSection, pszKey)) << pszSection << ": " << pszKey;
        EXPECT_EQ(ini.GetDefaultColor(pszSection, "Background color"), RGB(255, 255, 255)) << pszSection;
        EXPECT_EQ(ini.GetDefaultColor(pszSection, "Line 0, Line color"), RGB(0, 0, 255)) << pszSection;
        EXPECT_NE(ini.GetDefaultColor(pszSection, "Line 1, Line color"),
                  ini.GetDefaultColor(pszSection, "Line 0, Line color"));
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(IniFileTest, PathsFollowTheFolderSettings)
{
    const CString ini = m_folder.Path().string().c_str();
    CIniFile inFolder("User.ini", "", true, ini + "/", false, "", false);
    EXPECT_EQ(inFolder.GetUserFilePath(), ini + "/User.ini");
    CIniFile bare("User.ini", "", true, "", false, "", false);
    EXPECT_EQ(bare.GetUserFilePath(), "User.ini");
    EXPECT_EQ(bare.GetPathInIniFolder(), ini + "/User.ini");
    CIniFile other("User.ini", "D.ini", false, "", true, "/elsewhere", false);
    EXPECT_EQ(other.GetDefaultFilePath(), "/elsewhere/D.ini");
    EXPECT_EQ(other.GetUserFilePath(), ini + "/User.ini");
}

TEST_F(IniFileTest, UnreadableFileWarnsAndFailedSaveStaysModified)
{
    CIniFile ini("User.ini", "Absent.ini");
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].Left(12), "Cannot Read ");
    ini.SetString("S", "k", "v");
    EXPECT_FALSE(ini.Save(m_folder.Path().string().c_str() + CString("/no/such/folder.ini")));
    EXPECT_TRUE(ini.m_bModified);
    EXPECT_EQ(m_boxes.back().Left(21), "Problems overwritting");
    EXPECT_TRUE(ini.Save());
    EXPECT_FALSE(ini.m_bModified);
    EXPECT_EQ(ReadFile(UserPath()), "[S]\r\n\r\n    k: v\r\n");
}

} // namespace

namespace
{
IniWarningState_t g_warningState;
IniWarningState_t TestWarningState()
{
    return g_warningState;
}

// The application's state as the warnings see it, set by each case.
class IniFileWarningConditionsTest : public IniFileTest
{
protected:
    void SetUp() override
    {
        IniFileTest::SetUp();
        SetIniWarningStateSource(&TestWarningState);
    }
    void TearDown() override
    {
        SetIniWarningStateSource(nullptr);
        IniFileTest::TearDown();
    }
};

TEST_F(IniFileWarningConditionsTest, WarningsFollowTheThreadTheFaceAndItsWizard)
{
    // Kept: a value from the defaults, never told; invented: a key in neither file; added: one
    // invented in the defaults themselves.
    struct Case
    {
        bool bMainThread;
        bool bAcquisitionMode;
        bool bWizard;
        bool bInvented;
        bool bAdded;
    } const cases[] = {
        {true, false, false, false, false}, {true, true, true, false, false},
        {false, false, false, true, true},  {false, false, true, true, true},
        {false, true, true, false, true},   {false, true, false, true, false},
    };
    for (const Case& c : cases)
    {
        g_warningState.dwMainThreadId = c.bMainThread ? GetCurrentThreadId() : GetCurrentThreadId() + 1;
        g_warningState.bAcquisitionMode = c.bAcquisitionMode;
        g_warningState.bAcquisitionWizard = c.bWizard;
        CIniFile ini("User.ini", "Default.ini");
        ini.m_bSaveOnDestroy = false;
        m_boxes.clear();
        ini.GetNumber("Scan", "Speed");
        EXPECT_TRUE(m_boxes.empty()) << c.bMainThread << c.bAcquisitionMode << c.bWizard;
        m_boxes.clear();
        ini.GetNumber("Scan", "Missing");
        EXPECT_EQ(m_boxes.size(), c.bInvented ? 1u : 0u) << c.bMainThread << c.bAcquisitionMode << c.bWizard;
        m_boxes.clear();
        ini.GetDefaultNumber("Scan", "AlsoMissing");
        EXPECT_EQ(m_boxes.size(), c.bAdded ? 1u : 0u) << c.bMainThread << c.bAcquisitionMode << c.bWizard;
    }
}
} // namespace

// Warnings of workers reach the person through the GUI thread, which the worker does not wait for.
class IniFileWorkerWarningTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        CIniFile::SetIniFolder(m_folder.Path().string().c_str());
        m_folder.WriteFile("Default.ini", "[Scan]\r\n    Speed: 2.5\r\n");
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                EXPECT_TRUE(IsGuiThread());
                m_boxes.push_back(params.strText);
                return m_iAnswer;
            });
    }
    void TearDown() override
    {
        CIniFile::SetIniFolder("");
        GuiTest::TearDown();
    }

    CTemporaryFolder m_folder;
    std::vector<CString> m_boxes;
    int m_iAnswer = IDOK;
};

TEST_F(IniFileWorkerWarningTest, AWorkersWarningIsPostedAndItsAnswerSilencesTheFile)
{
    auto pIni = std::make_unique<CIniFile>("User.ini", "Default.ini", false, "", false, "", false);
    pIni->m_bSaveOnDestroy = false;
    m_iAnswer = IDOK | static_cast<int>(MB_CHECKBOXCHECKED);
    CIniFile* pFile = pIni.get();
    // The worker's read returns before any box is shown.
    EXPECT_EQ(RunOnOtherThread(
                  [this, pFile]
                  {
                      const double lfMissing = pFile->GetNumber("Scan", "Missing");
                      return static_cast<DWORD>(m_boxes.empty() && lfMissing == 0 ? 1 : 0);
                  }),
              1u);
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_TRUE(PumpMessagesUntil([this] { return !m_boxes.empty(); }, 10000));
    EXPECT_EQ(m_boxes[0].Find("User.ini and Default.ini corrupted\nScan: Missing"), 0);
    EXPECT_TRUE(pIni->m_bWarningsOff);

    // A warning whose file is gone when its turn comes is dropped.
    auto pOther = std::make_unique<CIniFile>("Other.ini", "Default.ini", false, "", false, "", false);
    pOther->m_bSaveOnDestroy = false;
    CIniFile* pGone = pOther.get();
    EXPECT_EQ(RunOnOtherThread(
                  [pGone]
                  {
                      pGone->GetNumber("Scan", "Missing");
                      return static_cast<DWORD>(0);
                  }),
              0u);
    pOther.reset();
    m_boxes.clear();
    PumpPendingMessages();
    EXPECT_TRUE(m_boxes.empty());
}
