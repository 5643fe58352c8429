#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LithoFaceTest.h"
#include "litho/DialogLithoSettings.h"
#include "litho/DialogSelectLithoDrawConfig.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/LithoSettings.h"
#include "litho/RichEditBarCompilingLithography.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* NONE_TEXT = "begin\r\nend\r\n";
constexpr const char* A_START = "begin\r\n  // before a\r\nend\r\n";
constexpr const char* A_FINISH = "begin\r\n  // after a\r\nend\r\n";

// The face with its two configuration editors; the folder holds "none" and "a" (its start file
// named in capitals) before the face is first shown.
class LithoConfigViewTest : public LithoFaceTest
{
protected:
    LithoConfigViewTest() { m_bShowFace = false; }
    void SetUp() override
    {
        LithoFaceTest::SetUp();
        WriteLithoFile("none_start.conf", NONE_TEXT);
        WriteLithoFile("none_finish.conf", NONE_TEXT);
        WriteLithoFile("A_Start.conf", A_START);
        WriteLithoFile("a_finish.conf", A_FINISH);
        Manager()->LoadDrawingConfigs();
        ShowFace();
        ASSERT_NE(Start(), nullptr);
        ASSERT_NE(Finish(), nullptr);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        LithoFaceTest::TearDown();
    }
    CLithoConfigView* Start() const { return m_pFrame->GetStartConfigView(); }
    CLithoConfigView* Finish() const { return m_pFrame->GetFinishConfigView(); }
    CDialogLithoSettings* Bar() const { return m_pFrame->GetSettingsBar(); }
    static CString Crlf(CString text)
    {
        text.Replace("\r\n", "\n");
        return text;
    }
    // The selection dialog answers the name (OK), or is cancelled for null; the name dialog gets
    // the typed name.
    void AnswerDialogs(const char* pszSelected, const char* pszTyped = nullptr)
    {
        SetDialogTestHook(
            [pszSelected, pszTyped](CDialog* pDialog)
            {
                if (auto* pSelect = dynamic_cast<CDialogSelectLithoDrawConfig*>(pDialog))
                {
                    CComboBox* pCombo = pSelect->GetComboBox();
                    for (int i = 0; pszSelected && i < pCombo->GetCount(); ++i)
                    {
                        CString entry;
                        pCombo->GetLBText(i, entry);
                        if (entry == pszSelected)
                            pCombo->SetCurSel(i);
                    }
                    pDialog->SendMessage(WM_COMMAND, pszSelected ? IDOK : IDCANCEL);
                    return;
                }
                pDialog->SetDlgItemText(IDC_EDIT_DLG_INPUT_VALUE, pszTyped ? pszTyped : "");
                pDialog->SendMessage(WM_COMMAND, pszTyped ? IDOK : IDCANCEL);
            });
    }
    void Edit(CLithoConfigView* pEditor, const char* pszText) const
    {
        pEditor->SetSourceText(pszText);
        pEditor->GetCodeDocument()->SetModifiedFlag(TRUE);
    }
};
} // namespace

TEST_F(LithoConfigViewTest, BothEditorsShowTheChosenConfigurationAndTheTogglesShowAndHideThem)
{
    EXPECT_EQ(Start()->GetSourceText(), Crlf(NONE_TEXT));
    EXPECT_EQ(Start()->GetTitleText(), "Start Drawing configuration");
    EXPECT_EQ(Finish()->GetTitleText(), "Finish Drawing configuration");

    // Opening "a" loads both halves, each from its own file, and the bar follows.
    AnswerDialogs("a");
    Start()->SendMessage(WM_COMMAND, ID_LITHO_CONFIG_OPEN);
    EXPECT_EQ(Start()->GetSourceText(), Crlf(A_START));
    EXPECT_EQ(Finish()->GetSourceText(), Crlf(A_FINISH));
    EXPECT_EQ(m_pFrame->GetSettings()->GetDrawingConfig(), "a");
    EXPECT_FALSE(Start()->GetCodeDocument()->IsModified());
    const CLithoDrawingConfig* pConfig = Manager()->FindDrawingConfig("a");
    ASSERT_NE(pConfig, nullptr);
    EXPECT_TRUE(pConfig->HasBothBlocks());
    // Cancel changes nothing.
    AnswerDialogs(nullptr);
    Finish()->SendMessage(WM_COMMAND, ID_LITHO_CONFIG_OPEN);
    EXPECT_EQ(Finish()->GetSourceText(), Crlf(A_FINISH));

    // "(new...)" is an empty program, read from no file.
    Start()->LoadConfiguration("(new...)");
    EXPECT_EQ(Start()->GetSourceText(), "begin\nend\n");

    EXPECT_FALSE(m_pFrame->IsStartConfigVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_START_DRAW_CONF);
    EXPECT_TRUE(m_pFrame->IsStartConfigVisible());
    EXPECT_TRUE(Start()->GetParentFrame()->IsWindowVisible());
    // Closing its window only hides it.
    Start()->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_FALSE(m_pFrame->IsStartConfigVisible());
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(Start()->GetParentFrame()->IsWindowVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_FINISH_DRAW_CONF);
    EXPECT_TRUE(m_pFrame->IsFinishConfigVisible());
}

TEST_F(LithoConfigViewTest, SaveAsOntoAnExistingNameRewritesOnlyTheEditedHalf)
{
    Bar()->SelectConfiguration("a");
    m_pFrame->LoadConfigurationInEditors("a");
    Edit(Start(), "begin\r\n  // edited\r\nend\r\n");
    // The finish file changes behind the editor: a half that is not edited is not written.
    WriteLithoFile("a_finish.conf", "begin\r\n  // on disk\r\nend\r\n");
    bool bStartSaved = false;
    bool bFinishSaved = true;
    Start()->SaveConfigurationAs("a", &bStartSaved, &bFinishSaved, true);
    EXPECT_TRUE(bStartSaved);
    EXPECT_FALSE(bFinishSaved);
    EXPECT_EQ(ReadFile((LithoFolder() / "A_Start.conf").string()), "begin\n  // edited\nend\n");
    EXPECT_FALSE(std::filesystem::exists(LithoFolder() / "a_start.conf"));
    EXPECT_EQ(ReadFile((LithoFolder() / "a_finish.conf").string()), "begin\r\n  // on disk\r\nend\r\n");
    EXPECT_FALSE(Start()->GetCodeDocument()->IsModified());
}

TEST_F(LithoConfigViewTest, SaveAsANewNameWritesBothFilesAsTypedUnlessTheNameIsNoPlainFileName)
{
    Edit(Start(), "begin\r\n  // mine\r\nend\r\n");
    bool bStartSaved = true;
    bool bFinishSaved = true;
    for (const char* pszBad : {"../x", "a/b", ""})
    {
        m_arrBoxes.clear();
        AnswerDialogs("", pszBad);
        Start()->SaveConfigurationAs("fresh", &bStartSaved, &bFinishSaved, true);
        EXPECT_EQ(m_arrBoxes.size(), 1u) << pszBad;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "x_start.conf"));
    EXPECT_TRUE(Start()->GetCodeDocument()->IsModified());

    AnswerDialogs("", "MyConf");
    Start()->SaveConfigurationAs("fresh", &bStartSaved, &bFinishSaved, true);
    EXPECT_FALSE(bStartSaved);
    EXPECT_FALSE(bFinishSaved);
    EXPECT_EQ(ReadFile((LithoFolder() / "MyConf_start.conf").string()), "begin\n  // mine\nend\n");
    EXPECT_EQ(ReadFile((LithoFolder() / "MyConf_finish.conf").string()), "begin\nend\n");
    // The bar lists it lower-cased and still finds it.
    EXPECT_EQ(m_pFrame->GetSettings()->GetDrawingConfig(), "myconf");
    EXPECT_TRUE(CLithoConfigView::ConfigurationFilesExist("myconf"));
}

TEST_F(LithoConfigViewTest, AHalfThatDrawsIsRefusedAndAFailedWriteKeepsTheMark)
{
    Bar()->SelectConfiguration("a");
    m_pFrame->LoadConfigurationInEditors("a");
    Start()->SetSourceText("begin\r\n  Line (Begin = (0, 0), End = (1, 1))\r\nend\r\n");
    CString error;
    bool bStartSaved = false;
    bool bFinishSaved = false;
    EXPECT_EQ(Start()->CompileConfiguration(&error, &bStartSaved, &bFinishSaved), nullptr);
    EXPECT_EQ(error, "Error: There is figure(s) in the configuration.");

    std::filesystem::remove_all(LithoFolder());
    Edit(Finish(), "begin\r\nend\r\n");
    m_arrBoxes.clear();
    EXPECT_FALSE(Finish()->SaveConfiguration("a", false));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_NE(m_arrBoxes[0].Find("Error saving a_finish.conf"), -1);
    EXPECT_TRUE(Finish()->GetCodeDocument()->IsModified());
    EXPECT_EQ(Finish()->GetCodeDocument()->GetTitle().Right(1), "*");
}

namespace
{
class LithoConfigLayoutTest : public LithoConfigViewTest
{
protected:
    std::string UserSettings() const override
    {
        return "[Lithography Windows Position]\r\n\r\n"
               "    Finish Draw configuration window visible: Yes\r\n"
               "    Position of the  finish draw configuration window: 44, 0, 1, -1, -1, -1, -1, 30, 40, "
               "330, 240\r\n";
    }
};
} // namespace

TEST_F(LithoConfigLayoutTest, TheEditorsOpenAsStoredAndStoreTheirPlacesWhenTheFaceCloses)
{
    EXPECT_FALSE(m_pFrame->IsStartConfigVisible());
    EXPECT_FALSE(Start()->GetParentFrame()->IsWindowVisible());
    EXPECT_TRUE(m_pFrame->IsFinishConfigVisible());
    EXPECT_TRUE(Finish()->GetParentFrame()->IsWindowVisible());
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(Finish()->GetParentFrame()->GetWindowPlacement(&placement));
    EXPECT_EQ(placement.rcNormalPosition.left, 30);
    EXPECT_EQ(placement.rcNormalPosition.top, 40);

    m_pFrame->SendMessage(WM_COMMAND, ID_START_DRAW_CONF);
    m_pFrame->SendMessage(WM_COMMAND, ID_FINISH_DRAW_CONF);
    ASSERT_TRUE(m_pFrame->CanClose());
    EXPECT_EQ(Start(), nullptr);
    CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    constexpr const char* SECTION = "Lithography Windows Position";
    EXPECT_TRUE(pIni->GetBool(SECTION, "Start Draw configuration window visible"));
    EXPECT_FALSE(pIni->GetBool(SECTION, "Finish Draw configuration window visible"));
    EXPECT_FALSE(pIni->GetString(SECTION, "Position of the start draw configuration window").IsEmpty());
    // A hidden window's place is stored with the show command 0.
    EXPECT_EQ(pIni->GetString(SECTION, "Position of the  finish draw configuration window").Find("44, 0, 0"),
              0);
}

TEST_F(LithoConfigViewTest, ApplyingTheCodeSavesAnEditedHalfFirstAndReportsIt)
{
    Bar()->SelectConfiguration("a");
    m_pFrame->LoadConfigurationInEditors("a");
    Edit(Finish(), "begin\r\n  // after, edited\r\nend\r\n");
    ASSERT_TRUE(Apply("begin\nend\n"));
    EXPECT_EQ(ReadFile((LithoFolder() / "a_finish.conf").string()), "begin\n  // after, edited\nend\n");
    EXPECT_FALSE(Finish()->GetCodeDocument()->IsModified());
    CString report;
    CodeView()->GetCompileBar()->GetEditCtrl().GetWindowText(report);
    report.Replace("\r\n", "\n");
    const int iFinish = report.Find("Finish drawing configuration:");
    ASSERT_GE(iFinish, 0) << report.GetString();
    EXPECT_EQ(report.Find("The code has been saved to disk.", iFinish), report.Find("\t", iFinish) + 1)
        << report.GetString();
    // The start half was not edited and is not said saved.
    const int iStart = report.Find("Start drawing configuration:");
    EXPECT_EQ(report.Mid(iStart, iFinish - iStart).Find("saved"), -1) << report.GetString();

    // An editor's Compile with the main text unchanged reports the configuration alone.
    Finish()->SendMessage(WM_COMMAND, ID_LITHO_CONFIG_COMPILE);
    CodeView()->GetCompileBar()->GetEditCtrl().GetWindowText(report);
    EXPECT_EQ(report.Find("Main code:"), -1) << report.GetString();
    EXPECT_GE(report.Find("Start drawing configuration:"), 0) << report.GetString();
    EXPECT_GE(report.Find("Finish drawing configuration:"), 0) << report.GetString();

    // Apply from an editor's code menu applies the program, not the half.
    CodeView()->SetSourceText("begin\n  Point(Point = (1, 2))\nend\n");
    CodeView()->GetCodeDocument()->SetModifiedFlag(FALSE);
    Finish()->SendMessage(WM_COMMAND, ID_LITHO_CODE_APPLY);
    ASSERT_NE(Manager()->GetProgram(), nullptr);
    EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), 1);
}
