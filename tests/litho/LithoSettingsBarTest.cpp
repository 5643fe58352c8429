#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LithoFaceTest.h"
#include "controls/NumericColorEdit.h"
#include "data/GraphicLayerGrid.h"
#include "litho/DialogLithoSettings.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/LithoSettings.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/instructions/LithoNode.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* EMPTY_CONFIG = "begin\r\nend\r\n";
constexpr const char* FONT = "Zolt file copyright ZQK\r\nZolt Lithography font file\r\n"
                             "Character 'A':\r\n"
                             "    Amplitude (1, 2)\r\n"
                             "    begin\r\n"
                             "        Line (Begin = (0, 0), End = (1, 2))\r\n"
                             "    end\r\n";

// The face with its settings bar; the folder holds the configurations "none" and "a" (its start
// file named in capitals) before the face is first shown.
class LithoSettingsBarTest : public LithoFaceTest
{
protected:
    LithoSettingsBarTest() { m_bShowFace = false; }
    void SetUp() override
    {
        LithoFaceTest::SetUp();
        for (const char* name : ConfigurationFiles())
            WriteLithoFile(name, EMPTY_CONFIG);
        Manager()->LoadDrawingConfigs();
        ShowFace();
        ASSERT_NE(Bar(), nullptr);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        LithoFaceTest::TearDown();
    }
    virtual std::vector<const char*> ConfigurationFiles() const
    {
        return {"none_start.conf", "none_finish.conf", "A_Start.conf", "a_finish.conf"};
    }
    CDialogLithoSettings* Bar() const { return m_pFrame->GetSettingsBar(); }
    CLithoSettings* Settings() const { return m_pFrame->GetSettings(); }
    CNumericColorEdit* Field(CDialogLithoSettings::Field_t field) const { return Bar()->GetField(field); }
    void Type(CDialogLithoSettings::Field_t field, const char* pszText) const
    {
        Field(field)->SetWindowText(pszText);
    }
    void Scroll(UINT nScrollID, UINT nCode) const
    {
        CWnd* pScroll = Bar()->GetDlgItem(nScrollID);
        ASSERT_NE(pScroll, nullptr);
        Bar()->SendMessage(WM_HSCROLL, MAKEWPARAM(nCode, 0), reinterpret_cast<LPARAM>(pScroll->m_hWnd));
    }
    std::vector<CString> Listed() const
    {
        std::vector<CString> arrNames;
        CComboBox* pCombo = Bar()->GetConfigCombo();
        for (int i = 0; i < pCombo->GetCount(); ++i)
        {
            CString name;
            pCombo->GetLBText(i, name);
            arrNames.push_back(name);
        }
        return arrNames;
    }
    CString Selected() const
    {
        CComboBox* pCombo = Bar()->GetConfigCombo();
        CString name;
        if (pCombo->GetCurSel() >= 0)
            pCombo->GetLBText(pCombo->GetCurSel(), name);
        return name;
    }
    // Chooses the entry as a click in the list does.
    void Choose(const CString& strEntry) const
    {
        CComboBox* pCombo = Bar()->GetConfigCombo();
        const std::vector<CString> arrNames = Listed();
        for (int i = 0; i < static_cast<int>(arrNames.size()); ++i)
            if (arrNames[i] == strEntry)
                pCombo->SetCurSel(i);
        Bar()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_DRAW_CONF, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(pCombo->m_hWnd));
    }
    // The name dialog gets the text and OK, or Cancel for null; the dialogs shown are counted.
    void AnswerName(const char* pszName)
    {
        SetDialogTestHook(
            [this, pszName](CDialog* pDialog)
            {
                ++m_iNameDialogs;
                CString caption;
                pDialog->GetWindowText(caption);
                EXPECT_EQ(caption, "Add Litho Configuration");
                if (!pszName)
                {
                    pDialog->SendMessage(WM_COMMAND, IDCANCEL);
                    return;
                }
                pDialog->SetDlgItemText(IDC_EDIT_DLG_INPUT_VALUE, pszName);
                pDialog->SendMessage(WM_COMMAND, IDOK);
            });
    }
    bool RemoveEnabled() const
    {
        Bar()->UpdateDialogControls(Bar(), FALSE);
        CWnd* pButton = Bar()->GetDlgItem(IDC_BUTTON_LITHO_CONFIG_REMOVE);
        return pButton && pButton->IsWindowEnabled();
    }
    int ConfFiles() const
    {
        int nFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(LithoFolder()))
            nFiles += entry.path().extension() == ".conf" ? 1 : 0;
        return nFiles;
    }

    int m_iNameDialogs = 0;
};

class LithoSettingsBarGoneConfigTest : public LithoSettingsBarTest
{
protected:
    std::string UserSettings() const override
    {
        return "[Lithography Settings]\r\n\r\n    Drawing configuration: gone\r\n    Show tip position: "
               "Yes\r\n";
    }
};

// A first start: the lithography folder holds no configuration yet.
class LithoSettingsBarNoConfigTest : public LithoSettingsBarTest
{
protected:
    std::vector<const char*> ConfigurationFiles() const override { return {}; }
};
} // namespace

TEST_F(LithoSettingsBarTest, NumbersTakeEffectOnlyOnUpdateOrEnterAndTheGridStaysAboveAHundredth)
{
    EXPECT_DOUBLE_EQ(Field(CDialogLithoSettings::FIELD_SIZE)->GetValue(), 1000.0);
    EXPECT_DOUBLE_EQ(Field(CDialogLithoSettings::FIELD_HORIZONTAL_SPEED)->GetValue(), 500.0);
    EXPECT_DOUBLE_EQ(Field(CDialogLithoSettings::FIELD_GRID_Y)->GetValue(), 50.0);

    // Typed but not applied: the design window keeps its size.
    Type(CDialogLithoSettings::FIELD_SIZE, "2000");
    Scroll(IDC_SCROLL_SIMULATION_SPEED, SB_LINERIGHT);
    PumpPendingMessages();
    EXPECT_DOUBLE_EQ(DesignView()->GetDesignSize().GetValue("nm"), 1000.0);
    EXPECT_DOUBLE_EQ(Settings()->GetXYSpeed(), 500.0);
    EXPECT_TRUE(Field(CDialogLithoSettings::FIELD_SIZE)->IsModified());

    Bar()->SendMessage(WM_COMMAND, ID_LITHO_SEND);
    EXPECT_DOUBLE_EQ(DesignView()->GetDesignSize().GetValue("nm"), 2000.0);
    EXPECT_DOUBLE_EQ(Settings()->GetSizeInNanometers(), 2000.0);
    EXPECT_GT(Settings()->GetXYSpeed(), 500.0);
    EXPECT_FALSE(Field(CDialogLithoSettings::FIELD_SIZE)->IsModified());

    // Enter in a field applies like Update; the grid does not go below 0.01, typed or stepped.
    Type(CDialogLithoSettings::FIELD_GRID_X, "0");
    Field(CDialogLithoSettings::FIELD_GRID_X)->SendMessage(WM_KEYUP, VK_RETURN, 0);
    PumpPendingMessages();
    EXPECT_DOUBLE_EQ(Settings()->GetGridX(), 0.01);
    EXPECT_DOUBLE_EQ(DesignView()->GetGridLayer()->GetStep().x, 0.01);
    Scroll(IDC_SCROLL_LITHO_GRID_X, SB_LINELEFT);
    EXPECT_DOUBLE_EQ(Field(CDialogLithoSettings::FIELD_GRID_X)->GetValue(), 0.01);
    Scroll(IDC_SCROLL_LITHO_GRID_Y, SB_LINELEFT);
    EXPECT_LT(Field(CDialogLithoSettings::FIELD_GRID_Y)->GetValue(), 50.0);
    EXPECT_DOUBLE_EQ(Settings()->GetGridY(), 50.0);
}

TEST_F(LithoSettingsBarTest, TheCheckBoxesAndTheFontActAtOnce)
{
    auto* pTip = static_cast<CButton*>(Bar()->GetDlgItem(IDC_CHECK_SHOW_TIP_POSITION));
    auto* pFit = static_cast<CButton*>(Bar()->GetDlgItem(IDC_CHECK_FIT_TO_WINDOW));
    ASSERT_TRUE(pTip && pFit);
    EXPECT_EQ(pTip->GetCheck(), 1);
    EXPECT_EQ(pFit->GetCheck(), 0);
    pTip->SetCheck(0);
    Bar()->SendMessage(WM_COMMAND, IDC_CHECK_SHOW_TIP_POSITION);
    pFit->SetCheck(1);
    Bar()->SendMessage(WM_COMMAND, IDC_CHECK_FIT_TO_WINDOW);
    EXPECT_FALSE(Settings()->IsShowTipPosition());
    EXPECT_TRUE(Settings()->IsAutoRescale());

    // A font of the lithography folder is kept relative to it; one elsewhere keeps its path.
    WriteLithoFile("Small.fnt", FONT);
    m_strDialogPath = (LithoFolder() / "Small.fnt").string().c_str();
    Bar()->SendMessage(WM_COMMAND, IDC_CHANGE_LITHO_FONT);
    EXPECT_EQ(Settings()->GetFontFile(), "Small.fnt");
    EXPECT_EQ(Bar()->GetFontFileText(), "Small.fnt");
    const CString outside = WriteDataFile("Outside.fnt", FONT).c_str();
    m_strDialogPath = outside;
    Bar()->SendMessage(WM_COMMAND, IDC_CHANGE_LITHO_FONT);
    EXPECT_EQ(Settings()->GetFontFile(), outside);
    // A file that is no font is refused and the old one stays.
    m_strDialogPath = WriteDataFile("Broken.fnt", "not a font").c_str();
    Bar()->SendMessage(WM_COMMAND, IDC_CHANGE_LITHO_FONT);
    EXPECT_EQ(m_arrBoxes, (std::vector<CString>{"Error: Wrong font file!"}));
    EXPECT_EQ(Settings()->GetFontFile(), outside);
    EXPECT_EQ(Bar()->GetFontFileText(), outside);
}

TEST_F(LithoSettingsBarTest, ANewConfigurationIsWrittenUnderItsLowerCasedNameAndBadNamesWriteNothing)
{
    // The folder's order, the new entry last.
    std::vector<CString> listed = Listed();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed.back(), "(new...)");
    EXPECT_EQ(Selected(), "none");
    Choose("a");
    EXPECT_EQ(Settings()->GetDrawingConfig(), "a");

    // Cancel returns to the configuration chosen before.
    AnswerName(nullptr);
    Choose("(new...)");
    EXPECT_EQ(Selected(), "a");
    EXPECT_EQ(Settings()->GetDrawingConfig(), "a");

    // Names that are not plain file names are refused with a message and write nothing.
    for (const char* pszBad : {"../x", "a/b", "", "(new...)"})
    {
        m_arrBoxes.clear();
        AnswerName(pszBad);
        Choose("(new...)");
        EXPECT_EQ(m_arrBoxes.size(), 1u) << pszBad;
        EXPECT_EQ(Selected(), "a") << pszBad;
        EXPECT_EQ(ConfFiles(), 4) << pszBad;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "x_start.conf"));

    AnswerName("MyConf");
    Choose("(new...)");
    EXPECT_EQ(ReadFile((LithoFolder() / "myconf_start.conf").string()), EMPTY_CONFIG);
    EXPECT_EQ(ReadFile((LithoFolder() / "myconf_finish.conf").string()), EMPTY_CONFIG);
    listed = Listed();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "myconf"), listed.end());
    EXPECT_EQ(listed.back(), "(new...)");
    EXPECT_EQ(Selected(), "myconf");
    EXPECT_EQ(Settings()->GetDrawingConfig(), "myconf");
    int iIndex = -1;
    ASSERT_NE(Manager()->FindDrawingConfig("myconf", &iIndex), nullptr);
    EXPECT_EQ(Manager()->GetLithoDrawingConfigIndex(), iIndex);
    EXPECT_TRUE(Manager()->GetCurrentDrawingConfig()->HasBothBlocks());

    // Files that cannot be written are said, and the name is not listed.
    std::filesystem::remove_all(LithoFolder());
    m_arrBoxes.clear();
    AnswerName("late");
    Choose("(new...)");
    EXPECT_EQ(m_arrBoxes, (std::vector<CString>{"Error saving late_start.conf"}));
    listed = Listed();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "late"), listed.end());
    EXPECT_EQ(Manager()->FindDrawingConfig("late"), nullptr);
}

TEST_F(LithoSettingsBarTest, TheFortyFirstConfigurationIsRefusedWithoutAskingItsName)
{
    for (int i = 0; i < 38; ++i)
    {
        WriteLithoFile("c" + std::to_string(i) + "_start.conf", EMPTY_CONFIG);
        WriteLithoFile("c" + std::to_string(i) + "_finish.conf", EMPTY_CONFIG);
    }
    Manager()->LoadDrawingConfigs();
    ASSERT_EQ(Manager()->GetDrawingConfigCount(), 40);
    Bar()->RefillConfigurations();
    AnswerName("more");
    Choose("(new...)");
    EXPECT_EQ(m_iNameDialogs, 0);
    EXPECT_EQ(m_arrBoxes,
              (std::vector<CString>{"Too many configurations. Please, remove one of them first."}));
    EXPECT_EQ(Bar()->GetConfigCombo()->GetCurSel(), 0);
    EXPECT_FALSE(std::filesystem::exists(LithoFolder() / "more_start.conf"));
}

TEST_F(LithoSettingsBarTest, RemovingAConfigurationDeletesItsFilesWhateverTheirCaseAndFallsBackToNone)
{
    auto* pRemove = static_cast<CButton*>(Bar()->GetDlgItem(IDC_BUTTON_LITHO_CONFIG_REMOVE));
    ASSERT_NE(pRemove, nullptr);
    EXPECT_NE(pRemove->SendMessage(BM_GETIMAGE, IMAGE_ICON, 0), 0);
    EXPECT_FALSE(RemoveEnabled());
    Choose("a");
    EXPECT_TRUE(RemoveEnabled());

    // No keeps everything.
    m_iAnswer = IDNO;
    Bar()->SendMessage(WM_COMMAND, IDC_BUTTON_LITHO_CONFIG_REMOVE);
    EXPECT_EQ(m_arrBoxes, (std::vector<CString>{"Do you really want to remove the 'a' configuration?"}));
    EXPECT_EQ(ConfFiles(), 4);

    m_iAnswer = IDYES;
    Bar()->SendMessage(WM_COMMAND, IDC_BUTTON_LITHO_CONFIG_REMOVE);
    EXPECT_FALSE(std::filesystem::exists(LithoFolder() / "A_Start.conf"));
    EXPECT_FALSE(std::filesystem::exists(LithoFolder() / "a_finish.conf"));
    EXPECT_EQ(Listed(), (std::vector<CString>{"none", "(new...)"}));
    EXPECT_EQ(Selected(), "none");
    EXPECT_EQ(Settings()->GetDrawingConfig(), "none");
    EXPECT_EQ(Manager()->FindDrawingConfig("a"), nullptr);
    EXPECT_FALSE(RemoveEnabled());

    // The default configuration stays, even when the command comes.
    m_arrBoxes.clear();
    Bar()->SendMessage(WM_COMMAND, IDC_BUTTON_LITHO_CONFIG_REMOVE);
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[1], "You cannot remove the default configuration.");
    EXPECT_EQ(ConfFiles(), 2);
}

TEST_F(LithoSettingsBarGoneConfigTest, AConfigurationWhoseFilesAreGoneGivesWayToNone)
{
    EXPECT_EQ(Selected(), "none");
    EXPECT_EQ(Settings()->GetDrawingConfig(), "none");
    EXPECT_EQ(Manager()->GetLithoDrawingConfigName(), "none");
    // The stored switch of the tip marker reaches the box.
    EXPECT_EQ(static_cast<CButton*>(Bar()->GetDlgItem(IDC_CHECK_FIT_TO_WINDOW))->GetCheck(), 1);
}

TEST_F(LithoSettingsBarTest, TheSettingsCommandAndTheBarsCloseShowAndHideIt)
{
    EXPECT_TRUE(m_pFrame->IsSettingsBarVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_SETTINGS);
    PumpPendingMessages();
    EXPECT_FALSE(m_pFrame->IsSettingsBarVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_SETTINGS);
    PumpPendingMessages();
    EXPECT_TRUE(m_pFrame->IsSettingsBarVisible());
    Bar()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_FALSE(m_pFrame->IsSettingsBarVisible());
    EXPECT_NE(Bar(), nullptr);
}

TEST_F(LithoSettingsBarTest, ASpeedSetByARunningProgramIsShownAsApplied)
{
    // The step as the simulated run takes it, on a run thread of its own that never starts.
    CLithoThread run;
    run.SetPaused(false);
    run.SetSimulation(true);
    CLithoThread* pFrameThread = GetLithoThread();
    SetLithoThread(&run);
    CLithoInstSimple speed(LITHO_SIMPLE_SET_MOVEMENT_SPEED);
    speed.SetArgument(1, NewFloatMember(123.0));
    LithoProgram_t program;
    program.m_pVariables = Manager()->GetSymbolTable();
    const int iResult = LithoExecuteNotified(speed.GetNode(), &program, &run.m_pNext, 0);
    SetLithoThread(pFrameThread);
    EXPECT_EQ(iResult, 1);
    PumpPendingMessages();
    EXPECT_DOUBLE_EQ(Settings()->GetXYSpeed(), 123.0);
    EXPECT_DOUBLE_EQ(Field(CDialogLithoSettings::FIELD_HORIZONTAL_SPEED)->GetValue(), 123.0);
    EXPECT_FALSE(Field(CDialogLithoSettings::FIELD_HORIZONTAL_SPEED)->IsModified());
    // Only the speed the program named.
    EXPECT_DOUBLE_EQ(Field(CDialogLithoSettings::FIELD_VERTICAL_SPEED)->GetValue(), 500.0);
}

TEST_F(LithoSettingsBarTest, EveryLabelOfTheBarShowsItsWholeText)
{
    int nLabels = 0;
    for (CWnd* pChild = Bar()->GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
    {
        const auto* pLabel = qobject_cast<const QLabel*>(pChild->GetWidget());
        if (!pLabel || pLabel->text().isEmpty())
            continue;
        ++nLabels;
        EXPECT_LE(pLabel->fontMetrics().horizontalAdvance(pLabel->text()), pLabel->contentsRect().width())
            << pLabel->text().toStdString();
    }
    EXPECT_EQ(nLabels, 7);
    // The push buttons too, the Remove button's icon beside its text.
    int nButtons = 0;
    for (CWnd* pChild = Bar()->GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
    {
        const auto* pButton = qobject_cast<const QPushButton*>(pChild->GetWidget());
        if (!pButton)
            continue;
        ++nButtons;
        const int nIcon = pButton->icon().isNull() ? 0 : pButton->iconSize().width() + 4;
        EXPECT_LE(pButton->fontMetrics().horizontalAdvance(QString(pButton->text()).remove('&')) + nIcon,
                  pButton->contentsRect().width() - 8)
            << pButton->text().toStdString() << " icon " << nIcon << " width " << pButton->width();
    }
    EXPECT_EQ(nButtons, 3);
}

TEST_F(LithoSettingsBarNoConfigTest, WithoutConfigurationsNothingIsSelectedAndChoosingNewAddsOne)
{
    // "(new...)" is no configuration: nothing is chosen, stored or removable.
    EXPECT_EQ(Listed(), (std::vector<CString>{"(new...)"}));
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Settings()->GetDrawingConfig(), "");
    EXPECT_FALSE(RemoveEnabled());
    m_arrBoxes.clear();
    Bar()->SendMessage(WM_COMMAND, IDC_BUTTON_LITHO_CONFIG_REMOVE);
    EXPECT_TRUE(m_arrBoxes.empty());

    AnswerName(nullptr);
    Choose("(new...)");
    EXPECT_EQ(Selected(), "");
    AnswerName("First");
    Choose("(new...)");
    EXPECT_EQ(Listed(), (std::vector<CString>{"first", "(new...)"}));
    EXPECT_EQ(Selected(), "first");
    EXPECT_EQ(Settings()->GetDrawingConfig(), "first");
    EXPECT_TRUE(RemoveEnabled());
}
