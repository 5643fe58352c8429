#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GCSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/CurveFZPropertyPage.h"
#include "console/CurveSheetMessages.h"
#include "console/DialogDefaultSimpleFZSettings.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "console/PageDAExtraSettings.h"
#include "console/PageDAFZPiezoresponse.h"
#include "console/PageDAFZSelec.h"
#include "console/PageDAFZSimpleParameters.h"
#include "console/PageDAFZ_IV.h"
#include "console/PageDAProcessFZ.h"
#include "console/PageDAViewSettings.h"
#include "console/PageFZ.h"
#include "console/ParentChannelsView.h"
#include "controls/NumericColorEdit.h"
#include "controls/StatusBarInDialog.h"
#include "data/Curve.h"
#include "data/CurveIV.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/CommonThread.h"
#include "foundation/IniFile.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Icon.h"
#include "platform/ui/ListBox.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr const char* KIND_NAMES[CURVE_KIND_COUNT] = {
    CURVE_KIND_NAME_FZ, CURVE_KIND_NAME_IZ, CURVE_KIND_NAME_IV, CURVE_KIND_NAME_ZV, CURVE_KIND_NAME_GC};
constexpr UINT VIEW_COMMANDS[CURVE_KIND_COUNT] = {ID_VIEW_FZ, ID_VIEW_IZ, ID_VIEW_IV, ID_VIEW_ZV, ID_VIEW_GC};

TEST(CurveKindTitles, OnlyTheExactTitlesNameAKind)
{
    for (int i = 0; i < CURVE_KIND_COUNT; ++i)
        EXPECT_EQ(CurveKindOfTitle(KIND_NAMES[i]), i);
    for (const char* pszOther : {"fz acquisition", "FZ acquisition", "GC Acquisition", "", "FZ Acquisition "})
        EXPECT_EQ(CurveKindOfTitle(pszOther), -1) << pszOther;
    const CPSFrameFZ frame("Iv Acquisition");
    EXPECT_FALSE(frame.IsIV() || frame.IsFZ() || frame.IsIZ() || frame.IsZV() || frame.IsGC());
    EXPECT_EQ(CPSFrameFZ::GetViewCommand("Iv Acquisition"), 0u);
    EXPECT_EQ(CPSFrameFZ::GetViewCommand(CURVE_KIND_NAME_GC), static_cast<UINT>(ID_VIEW_GC));
    EXPECT_EQ(CModelessPropertySheetFZ::GetKindCaption(CURVE_KIND_NAME_GC), CString("GC Acquisition"));
}

// The program acquiring on the simulated board and unit.
class CurveSheetsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrTexts, IDYES);
        ASSERT_TRUE(StartProgram("CurveSheets"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
    }
    void TearDown() override
    {
        SetDialogTestHook(nullptr);
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    bool IsEnabled(UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        m_pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.m_iEnabled == 1;
    }
    void Command(UINT nID)
    {
        m_pFrame->SendMessage(WM_COMMAND, nID, 0);
        PumpPendingMessages();
    }
    void SetLevel(int iKind, int iLevel)
    {
        CFZDAData* pData = GetCurveDAData(iKind);
        ASSERT_NE(pData, nullptr);
        pData->SetInterfaceType(iLevel);
    }
    // The simple page of the open frame of the kind.
    CPageDAFZSimpleParameters* SimplePage(int iKind)
    {
        CPSFrameFZ* pFrame = m_pFrame->GetCurveFrame(iKind);
        return pFrame && pFrame->GetSheet() ? pFrame->GetSheet()->GetSimpleParametersPage() : nullptr;
    }

    CMainDAFrame* m_pFrame = nullptr;
    std::vector<CString> m_arrTexts;
};

TEST_F(CurveSheetsTest, EachViewCommandOpensItsFrameAndClosesItAgain)
{
    for (const UINT nID : VIEW_COMMANDS)
        EXPECT_FALSE(IsEnabled(nID)) << nID;
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    // The general screen is the main channel viewer the runs report to.
    ASSERT_NE(m_pFrame->GetChannelViewer(0), nullptr);
    EXPECT_EQ(GetDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER), m_pFrame->GetChannelViewer(0)->GetSafeHwnd());
    for (int i = 0; i < CURVE_KIND_COUNT; ++i)
    {
        SetLevel(i, CFZDAData::LEVEL_SIMPLE);
        EXPECT_TRUE(IsEnabled(VIEW_COMMANDS[i]));
        Command(VIEW_COMMANDS[i]);
        CPSFrameFZ* pCurveFrame = m_pFrame->GetCurveFrame(i);
        ASSERT_NE(pCurveFrame, nullptr) << i;
        ASSERT_NE(pCurveFrame->GetSheet(), nullptr);
        CString strCaption;
        pCurveFrame->GetSheet()->GetWindowText(strCaption);
        EXPECT_EQ(strCaption, CModelessPropertySheetFZ::GetKindCaption(KIND_NAMES[i]));
        EXPECT_EQ(GetCurveSheetWindow(i), pCurveFrame->GetSheet()->GetSafeHwnd());
        // The panels' relays reach it.
        std::vector<HWND> arrReached;
        m_pFrame->CollectBroadcastWindows(arrReached);
        EXPECT_NE(std::find(arrReached.begin(), arrReached.end(), pCurveFrame->GetSafeHwnd()),
                  arrReached.end());
        // Generic curves have no simple page; the others show it in the Simple level.
        CPageDAFZSimpleParameters* pPage = SimplePage(i);
        EXPECT_EQ(pPage == nullptr, i == CURVE_KIND_GC);
        if (pPage)
        {
            EXPECT_EQ(pCurveFrame->GetActivePage(), pPage);
            EXPECT_NE(pPage->GetSafeHwnd(), nullptr);
        }
        // Its close button runs the View command, which forgets the frame.
        if (i == CURVE_KIND_IV)
            pCurveFrame->SendMessage(WM_CLOSE, 0, 0);
        else
            Command(VIEW_COMMANDS[i]);
        PumpPendingMessages();
        EXPECT_EQ(m_pFrame->GetCurveFrame(i), nullptr);
        EXPECT_EQ(GetCurveSheetWindow(i), nullptr);
        // A relay after it went touches nothing of it.
        m_pFrame->BroadcastMessage(WM_BROADCAST_REFRESH, 0, 0, true);
    }
    // Finish closes the frames still open.
    Command(ID_VIEW_FZ);
    ASSERT_NE(m_pFrame->GetCurveFrame(CURVE_KIND_FZ), nullptr);
    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetCurveFrame(CURVE_KIND_FZ), nullptr);
}

TEST_F(CurveSheetsTest, AnOpenCurveFrameGoesWithTheProgramWhileAcquiring)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    Command(ID_VIEW_IV);
    ASSERT_NE(m_pFrame->GetCurveFrame(CURVE_KIND_IV), nullptr);
    PumpPendingMessages();
    m_pApp->ExitInstance();
    m_pApp.reset();
    m_pFrame = nullptr;
}

TEST_F(CurveSheetsTest, TheSimplePageEditsTheBasicSettingsAndWritesThemWhenItGoes)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    struct
    {
        int iKind;
        const char* pszSection;
        const char* pszKey;
    } const cases[] = {{CURVE_KIND_FZ, "FZ Basic Dialog", "Z  motion"},
                       {CURVE_KIND_IV, "IV Basic Dialog", "Voltage 2"},
                       {CURVE_KIND_ZV, "ZV Basic Dialog", "Voltage 2"}};
    for (const auto& test : cases)
    {
        SetLevel(test.iKind, CFZDAData::LEVEL_SIMPLE);
        Command(VIEW_COMMANDS[test.iKind]);
        CPageDAFZSimpleParameters* pPage = SimplePage(test.iKind);
        ASSERT_NE(pPage, nullptr);
        CCurveAcqSettings* pBasic = pPage->GetBasicSettings();
        ASSERT_NE(pBasic, nullptr);
        // The value reaches the settings at once, without "Do Curve".
        CNumericColorEdit* pEdit =
            test.iKind == CURVE_KIND_FZ ? pPage->GetFirstEdit() : pPage->GetSecondEdit();
        pEdit->SetValue(-150.0);
        pEdit->SetValue(150.0);
        const double lfSettings =
            test.iKind == CURVE_KIND_FZ ? pBasic->m_lfInitialValue : pBasic->m_lfFinalValue;
        EXPECT_DOUBLE_EQ(lfSettings, 150.0) << test.iKind;
        // Nothing taken yet: nothing to save.
        EXPECT_FALSE(pPage->GetDlgItem(IDC_BUTTON_PROCESSFZ_SAVE)->IsWindowEnabled());
        EXPECT_TRUE(pPage->SaveDisplayedCurve(true).IsEmpty());
        Command(VIEW_COMMANDS[test.iKind]);
        CIniFile* pIni = GetCurveIniFile(test.iKind);
        ASSERT_NE(pIni, nullptr);
        EXPECT_DOUBLE_EQ(pIni->GetNumber(test.pszSection, test.pszKey), 150.0) << test.pszSection;
    }
    // The Z motion of FZ curves has no sign.
    Command(ID_VIEW_FZ);
    CPageDAFZSimpleParameters* pPage = SimplePage(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    EXPECT_FALSE(pPage->GetDlgItem(IDC_EDIT_IV_VOLTAGE2)->IsWindowVisible());
    CString strLabel;
    pPage->GetDlgItemText(IDC_LABEL_ZMOTION, strLabel);
    EXPECT_EQ(strLabel, CString("Z Motion (nm):"));
}

TEST_F(CurveSheetsTest, ARunOnTheSimulatedBoardGivesFlatCurvesThatSaveAndReopen)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_SIMPLE);
    Command(ID_VIEW_FZ);
    CPageDAFZSimpleParameters* pPage = SimplePage(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    CCurveAcqSettings* pBasic = pPage->GetBasicSettings();
    pBasic->m_iNumberOfPoints = 16;
    pBasic->m_iNumberOfSamples = 1;
    pBasic->m_bForwardAndBackward = true;
    // Against the ramp, not the Z sensor (which the simulated board leaves at 0).
    GetCurveDAData(CURVE_KIND_FZ)->SetCustomXChannel(0, false);
    pPage->GetFirstEdit()->SetValue(150.0);
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_DO_IT, 0);
    // A second press during the run changes nothing.
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_DO_IT, 0);
    CWnd* pSave = pPage->GetDlgItem(IDC_BUTTON_PROCESSFZ_SAVE);
    ASSERT_TRUE(PumpMessagesUntil([pSave] { return pSave->IsWindowEnabled() != FALSE; }, 20000));
    // The window says why the curves are flat.
    ASSERT_NE(m_pFrame->GetCurveFrame(CURVE_KIND_FZ)->GetStatusLine(), nullptr);
    CStatusBarInDialog* pStatus = m_pFrame->GetCurveFrame(CURVE_KIND_FZ)->GetStatusLine();
    EXPECT_GE(pStatus->GetPaneText(0).Find("Simulated board: the curves hold no signal."), 0);
    // A text longer than its pane moves on with the frame's ticks.
    EXPECT_TRUE(pStatus->IsPaneScrolling(0));
    const auto shown = [pStatus]
    {
        CString strShown;
        CWnd::FromHandle(pStatus->GetPaneWindow(0))->GetWindowText(strShown);
        return strShown;
    };
    const CString strBefore = shown();
    EXPECT_TRUE(PumpMessagesUntil([&] { return shown() != strBefore; }, 5000));
    EXPECT_DOUBLE_EQ(pBasic->m_lfInitialValue, 150.0);
    EXPECT_DOUBLE_EQ(pBasic->m_lfFinalValue, 150.0);
    EXPECT_EQ(pPage->GetCurvesCome(), 1);
    const CCurve* pShown = pPage->GetShownCurve();
    ASSERT_NE(pShown, nullptr);
    ASSERT_EQ(pShown->GetNumberOfLines(), 2);
    ASSERT_EQ(pShown->GetNumberOfPoints(0), 16);
    const double lfFlat = pShown->GetYLine(0)[0];
    for (int k = 0; k < 2; ++k)
        for (int p = 0; p < 16; ++p)
            EXPECT_DOUBLE_EQ(pShown->GetYLine(k)[p], lfFlat) << k << " " << p;
    // The ramp axis is the real one.
    EXPECT_NE(pShown->GetXLine(0)[0], pShown->GetXLine(0)[15]);

    const CString strPath = pPage->SaveDisplayedCurve(false);
    ASSERT_FALSE(strPath.IsEmpty());
    ASSERT_TRUE(std::filesystem::exists(strPath.GetString())) << strPath.GetString();
    CDocument* pDoc = m_pApp->OpenDocumentFile(strPath);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_NE(pDoc->GetDocTemplate(), nullptr);
    EXPECT_EQ(pDoc->GetDocTemplate()->GetResourceID(), static_cast<UINT>(IDR_CURVE_FZ));
}

TEST_F(CurveSheetsTest, TheCurveViewPageRunsBrowsesAndStopsKeepingTheCurvesThatCame)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
    ASSERT_NE(pData, nullptr);
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_ADVANCED);
    pData->SetNumberOfViews(0);
    Command(ID_VIEW_FZ);
    CPSFrameFZ* pCurveFrame = m_pFrame->GetCurveFrame(CURVE_KIND_FZ);
    ASSERT_NE(pCurveFrame, nullptr);
    // A kind with no view stored gets its default four, and the page of four views.
    CPageDACurveView* pPage = pCurveFrame->GetSheet()->GetCurveViewPage();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pData->GetNumberOfViews(true), 4);
    EXPECT_EQ(pPage->GetTemplateViews(), 4);
    // The sheet opens on the settings page; its "Do" starts the run on the curve-view page.
    CPageFZ* pKindPage = pCurveFrame->GetKindPage();
    ASSERT_NE(pKindPage, nullptr);
    EXPECT_EQ(pCurveFrame->GetActivePage(), pKindPage);

    CCurveAcqSettings* pSettings = pData->m_pSettings;
    ASSERT_NE(pSettings, nullptr);
    pSettings->m_iNumberOfCurvesToAcquire = 3;
    pSettings->m_iNumberOfPoints = 16;
    pSettings->m_iNumberOfSamples = 1;
    pSettings->m_bForwardAndBackward = true;
    if (CCurveWithIVsAcqSettings* pIVs = pSettings->GetCurveWithIVs())
        pIVs->m_bIVEnable = false;
    pKindPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_DO_IT, 0);
    EXPECT_EQ(pCurveFrame->GetActivePage(), pPage);
    EXPECT_NE(pPage->GetDlgItem(IDC_BUTTON_V4_SAVE), nullptr);
    EXPECT_EQ(pPage->GetDlgItem(IDC_BUTTON_V5_SAVE), nullptr);
    ASSERT_TRUE(PumpMessagesUntil([pSettings] { return pSettings->m_pThread->IsStopped() != FALSE; }, 20000));
    PumpPendingMessages();
    CString strButton;
    pPage->GetDlgItemText(IDC_BUTTON_DA_CURVES_DO_IT, strButton);
    EXPECT_EQ(strButton, CString("Do FZ"));
    EXPECT_EQ(pPage->GetCurvesCome(), 3);
    EXPECT_EQ(pSettings->m_iNumberOfCurves, 3);
    EXPECT_EQ(pPage->GetFrameNumber(), 3);
    for (int v = 0; v < 4; ++v)
        EXPECT_NE(pPage->GetPreview(v).GetGraph(), nullptr) << v;

    // Browsing: a typed 9 shows the last curve; the left arrow stops at 1.
    pPage->GetFrameEdit()->SetValue(9.0);
    pPage->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pPage->GetFrameEdit()));
    EXPECT_EQ(pPage->GetFrameNumber(), 3);
    CWnd* pScroll = pPage->GetDlgItem(IDC_SCROLLBAR_FRAME_NUMBER);
    ASSERT_NE(pScroll, nullptr);
    for (int i = 0; i < 4; ++i)
        pPage->SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(pScroll->GetSafeHwnd()));
    EXPECT_EQ(pPage->GetFrameNumber(), 1);
    pPage->SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(pScroll->GetSafeHwnd()));
    EXPECT_EQ(pPage->GetFrameNumber(), 2);
    // The average and all curves: every curve a pair of lines.
    pPage->SendMessage(WM_COMMAND, IDC_RADIO_FZ_ALL, 0);
    EXPECT_EQ(pPage->GetShowMode(), CPageDACurveView::SHOW_ALL);
    ASSERT_NE(pData->GetCurve(0), nullptr);
    EXPECT_EQ(pData->GetCurve(0)->GetNumberOfLines(), 6);
    EXPECT_FALSE(pPage->GetDlgItem(IDC_EDIT_FRAME_NUMBER)->IsWindowEnabled());
    pPage->SendMessage(WM_COMMAND, IDC_RADIO_FZ_NORMAL, 0);

    // A slower run stopped after two curves keeps those two.
    pSettings->m_iNumberOfCurvesToAcquire = 50;
    pSettings->m_iNumberOfSamples = 300;
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_DA_CURVES_DO_IT, 0);
    ASSERT_TRUE(PumpMessagesUntil([pPage] { return pPage->GetCurvesCome() >= 2; }, 20000));
    pPage->GetDlgItemText(IDC_BUTTON_DA_CURVES_DO_IT, strButton);
    EXPECT_EQ(strButton, CString("Stop"));
    // During a run the frame stays open, and shows when it was hidden.
    pCurveFrame->ShowWindow(SW_HIDE);
    Command(ID_VIEW_FZ);
    EXPECT_EQ(m_pFrame->GetCurveFrame(CURVE_KIND_FZ), pCurveFrame);
    EXPECT_TRUE(pCurveFrame->IsWindowVisible());
    ASSERT_FALSE(m_arrTexts.empty());
    EXPECT_EQ(m_arrTexts.back(), CString("Cannot close now. Press 'Stop' first"));
    const int iCame = pPage->GetCurvesCome();
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_DA_CURVES_DO_IT, 0);
    PumpPendingMessages();
    EXPECT_TRUE(pSettings->m_pThread->IsStopped());
    EXPECT_EQ(pSettings->m_iNumberOfCurves, pPage->GetCurvesCome());
    EXPECT_GE(pSettings->m_iNumberOfCurves, iCame);
    EXPECT_LT(pSettings->m_iNumberOfCurves, 50);
}

// The default-parameters dialog of a kind, run from the simple page's button; the hook works the
// dialog and ends it with the answer.
class DefaultParametersTest : public CurveSheetsTest
{
protected:
    void RunDialog(int iKind, const std::function<void(CDialogDefaultSimpleFZSettings*)>& work, int iAnswer)
    {
        m_bShown = false;
        SetDialogTestHook(
            [this, work, iAnswer](CDialog* pDialog)
            {
                auto* pDefaults = dynamic_cast<CDialogDefaultSimpleFZSettings*>(pDialog);
                m_bShown = pDefaults != nullptr;
                if (pDefaults)
                    work(pDefaults);
                pDialog->EndDialog(iAnswer);
            });
        CPageDAFZSimpleParameters* pPage = SimplePage(iKind);
        ASSERT_NE(pPage, nullptr);
        pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_SIMPLE_DEFAULT, 0);
        SetDialogTestHook(nullptr);
    }
    void Open(int iKind)
    {
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        SetLevel(iKind, CFZDAData::LEVEL_SIMPLE);
        Command(VIEW_COMMANDS[iKind]);
        ASSERT_NE(SimplePage(iKind), nullptr);
    }
    CCurveAcqSettings* Basic(int iKind) { return GetCurveDAData(iKind)->m_pBasicSettings; }
    bool m_bShown = false;
};

TEST_F(DefaultParametersTest, TheStoredPointsChooseTheirEntryByItsFirstDigits)
{
    Open(CURVE_KIND_FZ);
    struct
    {
        int iStored;
        int iAfterOK;
    } const cases[] = {{512, 512}, {3, 32}, {5, 512}, {7, 7}};
    for (const auto& test : cases)
    {
        Basic(CURVE_KIND_FZ)->m_iNumberOfPoints = test.iStored;
        CString strSelected;
        RunDialog(
            CURVE_KIND_FZ,
            [&strSelected](CDialogDefaultSimpleFZSettings* pDialog)
            {
                const int iSel = pDialog->GetPointsList().GetCurSel();
                if (iSel >= 0)
                    pDialog->GetPointsList().GetLBText(iSel, strSelected);
                // The number of curves cannot be typed into.
                EXPECT_TRUE(pDialog->GetEdit(CDialogDefaultSimpleFZSettings::EDIT_NUMBER)->IsReadOnly());
                EXPECT_EQ(pDialog->GetPointsList().GetCount(), 12);
                pDialog->SendMessage(WM_COMMAND, IDOK, 0);
            },
            IDOK);
        EXPECT_TRUE(m_bShown);
        EXPECT_EQ(Basic(CURVE_KIND_FZ)->m_iNumberOfPoints, test.iAfterOK) << test.iStored;
        EXPECT_EQ(Basic(CURVE_KIND_FZ)->m_iNumberOfCurves, 1);
        if (test.iStored != 7)
        {
            EXPECT_EQ(strSelected, CString(std::to_string(test.iAfterOK).c_str()));
        }
    }
}

TEST_F(DefaultParametersTest, SamplesAreHeldToTheirRangeAndCancelKeepsOnlyTheCheckBoxes)
{
    Open(CURVE_KIND_IV);
    CCurveAcqSettings* pBasic = Basic(CURVE_KIND_IV);
    pBasic->m_bRecoverTimeEnable = false;
    pBasic->m_iNumberOfSamples = 4;
    pBasic->m_iRecoverTime = 20;
    RunDialog(
        CURVE_KIND_IV,
        [](CDialogDefaultSimpleFZSettings* pDialog)
        {
            EXPECT_TRUE(pDialog->GetEdit(CDialogDefaultSimpleFZSettings::EDIT_RECOVER_ON)->IsReadOnly());
            pDialog->CheckDlgButton(IDC_CHECK_SIMPLE_RECOVER_ENABLE, 1);
            pDialog->SendMessage(WM_COMMAND, IDC_CHECK_SIMPLE_RECOVER_ENABLE, 0);
            EXPECT_FALSE(pDialog->GetEdit(CDialogDefaultSimpleFZSettings::EDIT_RECOVER_ON)->IsReadOnly());
            pDialog->GetEdit(CDialogDefaultSimpleFZSettings::EDIT_RECOVER_ON)->SetValue(500.0);
            pDialog->GetEdit(CDialogDefaultSimpleFZSettings::EDIT_SAMPLES)->SetValue(9.0);
        },
        IDCANCEL);
    EXPECT_TRUE(m_bShown);
    EXPECT_TRUE(pBasic->m_bRecoverTimeEnable);
    EXPECT_EQ(pBasic->m_iRecoverTime, 20);
    EXPECT_EQ(pBasic->m_iNumberOfSamples, 4);
    // OK takes the edits; the samples edit keeps 1 to 1000 and the recover times have no limit.
    RunDialog(
        CURVE_KIND_IV,
        [](CDialogDefaultSimpleFZSettings* pDialog)
        {
            CNumericColorEdit* pSamples = pDialog->GetEdit(CDialogDefaultSimpleFZSettings::EDIT_SAMPLES);
            EXPECT_DOUBLE_EQ(pSamples->GetMaximum(), 1000.0);
            EXPECT_DOUBLE_EQ(pSamples->GetMinimum(), 1.0);
            pSamples->SetValue(7.0);
            pDialog->GetEdit(CDialogDefaultSimpleFZSettings::EDIT_RECOVER_ON)->SetValue(123456.0);
            pDialog->GetEdit(CDialogDefaultSimpleFZSettings::EDIT_RECOVER_OFF)->SetValue(2.5);
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        },
        IDOK);
    EXPECT_EQ(pBasic->m_iNumberOfSamples, 7);
    EXPECT_EQ(pBasic->m_iRecoverTime, 123456);
    EXPECT_DOUBLE_EQ(pBasic->m_lfRecoverTimeFeedbackOff, 2.5);
}

TEST_F(DefaultParametersTest, GenericCurvesHaveNoSimplePageAndTheZSensorFlagShowsForFZAndIZOnly)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    for (const int iKind : {CURVE_KIND_FZ, CURVE_KIND_IZ, CURVE_KIND_ZV})
    {
        SetLevel(iKind, CFZDAData::LEVEL_SIMPLE);
        Command(VIEW_COMMANDS[iKind]);
        bool bVisible = false;
        RunDialog(
            iKind,
            [&bVisible](CDialogDefaultSimpleFZSettings* pDialog)
            {
                bVisible = pDialog->GetDlgItem(IDC_CHECK_FZ_SIMPLE_USE_Z_SENSOR)->IsWindowVisible() != FALSE;
                pDialog->CheckDlgButton(IDC_CHECK_FZ_SIMPLE_USE_Z_SENSOR, 1);
                pDialog->SendMessage(WM_COMMAND, IDC_CHECK_FZ_SIMPLE_USE_Z_SENSOR, 0);
            },
            IDCANCEL);
        EXPECT_TRUE(m_bShown);
        EXPECT_EQ(bVisible, iKind != CURVE_KIND_ZV) << iKind;
        // The click holds through Cancel.
        EXPECT_TRUE(GetCurveDAData(iKind)->IsCustomXChannel(0));
        Command(VIEW_COMMANDS[iKind]);
    }
}
} // namespace

namespace
{
TEST_F(CurveSheetsTest, TheSheetFollowsTheNumberOfViewsTheLevelAndRefusesASaveItCannotServe)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_ADVANCED);
    pData->SetNumberOfViews(4);
    Command(ID_VIEW_FZ);
    CModelessPropertySheetFZ* pSheet = m_pFrame->GetCurveFrame(CURVE_KIND_FZ)->GetSheet();
    CPageDACurveView* pFour = pSheet->GetCurveViewPage();
    ASSERT_NE(pFour, nullptr);
    // The same number keeps the page; another number makes the page of its layout in its place.
    pSheet->SendMessage(WM_CURVE_VIEWS_CHANGED, 0, 0);
    EXPECT_EQ(pSheet->GetCurveViewPage(), pFour);
    pData->SetNumberOfViews(6);
    pSheet->SendMessage(WM_CURVE_VIEWS_CHANGED, 0, 0);
    CPageDACurveView* pSix = pSheet->GetCurveViewPage();
    ASSERT_NE(pSix, nullptr);
    EXPECT_EQ(pSix->GetTemplateViews(), 6);
    EXPECT_EQ(pSheet->GetViewLayout(), 6);
    // Level, Options, Settings, Extra Settings, then the views and the process page.
    EXPECT_EQ(pSheet->GetPageIndex(pSix), 4);
    EXPECT_EQ(pSheet->GetPageCount(), 6);
    EXPECT_EQ(pSheet->GetPageIndex(pSheet->GetProcessPage()), 5);
    ASSERT_TRUE(pSheet->SetActivePage(4));
    EXPECT_NE(pSix->GetDlgItem(IDC_BUT_DA_CR_VIEW_6_1 + 5), nullptr);
    // Every view's save button carries the save icon at the first one's size, and its saving
    // check boxes their pictures, the image ones smaller; a larger page makes them larger.
    const auto iconSize = [pSix](UINT nID)
    {
        CWnd* pButton = pSix->GetDlgItem(static_cast<int>(nID));
        SIZE size{0, 0};
        if (pButton)
            GetIconSize(reinterpret_cast<HICON>(pButton->SendMessage(BM_GETIMAGE, IMAGE_ICON)), &size);
        return size;
    };
    const auto clientSize = [pSix](UINT nID)
    {
        CRect rect;
        pSix->GetDlgItem(static_cast<int>(nID))->GetClientRect(&rect);
        return SIZE{rect.Width(), rect.Height()};
    };
    const UINT views[][5] = {{IDC_BUTTON_V1_SAVE, IDC_CHECK_V1_CURVES, IDC_CHECK_V1_AVERAGE,
                              IDC_CHECK_V1_3DMODES, IDC_CHECK_V1_LITHOCURVES},
                             {IDC_BUTTON_V6_SAVE, IDC_CHECK_V6_CURVES, IDC_CHECK_V6_AVERAGE,
                              IDC_CHECK_V6_3DMODES, IDC_CHECK_V6_LITHOCURVES}};
    const double fractions[5] = {0.9, 0.75, 0.75, 0.65, 0.65};
    const int iWidthBefore = iconSize(IDC_CHECK_V1_CURVES).cx;
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        for (const auto& view : views)
            for (int k = 0; k < 5; ++k)
            {
                const SIZE client = clientSize(k == 0 ? IDC_BUTTON_V1_SAVE : view[k]);
                EXPECT_EQ(iconSize(view[k]).cx, static_cast<int>(client.cx * fractions[k])) << view[k];
                EXPECT_EQ(iconSize(view[k]).cy, static_cast<int>(client.cy * fractions[k])) << view[k];
            }
        EXPECT_GT(iconSize(IDC_BUTTON_SAVEALL).cx, 0);
        CWnd* pCurveFrame = m_pFrame->GetCurveFrame(CURVE_KIND_FZ);
        CRect rectFrame;
        pCurveFrame->GetWindowRect(&rectFrame);
        pCurveFrame->SetWindowPos(nullptr, 0, 0, rectFrame.Width() * 2, rectFrame.Height() * 2,
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPendingMessages();
    }
    EXPECT_GT(iconSize(IDC_CHECK_V1_CURVES).cx, iWidthBefore);

    // The Simple level takes the simple page in place of the Advanced ones; with no curve taken
    // a remote save finds its save disabled.
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_SIMPLE);
    pSheet->SendMessage(WM_CURVE_LEVEL_SIMPLE, 0, 0);
    ASSERT_EQ(pSheet->GetPageCount(), 2);
    EXPECT_EQ(pSheet->GetPage(0), pSheet->GetSelectionPage());
    EXPECT_EQ(pSheet->GetPage(1), pSheet->GetSimpleParametersPage());
    int iResult = 0;
    pSheet->SendMessage(WM_CURVE_SAVE_REQUEST, reinterpret_cast<WPARAM>(&iResult), 0);
    EXPECT_EQ(iResult, 6);
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_ADVANCED);
    pSheet->SendMessage(WM_CURVE_LEVEL_ADVANCED, 0, 0);
    EXPECT_EQ(pSheet->GetPageCount(), 6);
    EXPECT_EQ(pSheet->GetPage(2), pSheet->GetKindPage());
    Command(ID_VIEW_FZ);

    // Generic curves have no simple page: their Simple level keeps only the Level page.
    SetLevel(CURVE_KIND_GC, CFZDAData::LEVEL_ADVANCED);
    Command(ID_VIEW_GC);
    CModelessPropertySheetFZ* pGC = m_pFrame->GetCurveFrame(CURVE_KIND_GC)->GetSheet();
    CString strCaption;
    pGC->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, CString("GC Acquisition"));
    pGC->SendMessage(WM_CURVE_LEVEL_SIMPLE, 0, 0);
    EXPECT_EQ(pGC->GetPageCount(), 1);
    Command(ID_VIEW_GC);
}
} // namespace

namespace
{
// Four views chosen on the Options tab free the one view's curve; the Simple level then asks for
// one view again, of the same points, and its run must still have a curve to show and save.
TEST_F(CurveSheetsTest, AfterTheViewsChangedTheSimpleLevelStillShowsAndSavesItsCurve)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_ADVANCED);
    pData->SetNumberOfViews(4);
    pData->SetNumberOfViews(1);
    for (CCurveAcqSettings* pSettings : {pData->m_pSettings, pData->m_pBasicSettings})
    {
        pSettings->m_iNumberOfPoints = 16;
        pSettings->m_iNumberOfSamples = 1;
        pSettings->m_bForwardAndBackward = true;
    }
    pData->SetCustomXChannel(0, false);
    Command(ID_VIEW_FZ);
    CModelessPropertySheetFZ* pSheet = m_pFrame->GetCurveFrame(CURVE_KIND_FZ)->GetSheet();
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->GetPageIndex(pSheet->GetCurveViewPage())));
    ASSERT_NE(pData->GetCurveToBuild(0), nullptr);
    CPageDAViewSettings* pOptions = pSheet->GetViewSettingsPage();
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->GetPageIndex(pOptions)));
    auto* pViews = static_cast<CComboBox*>(pOptions->GetDlgItem(IDC_COMBO_NUMBER_OF_VIEWS));
    ASSERT_EQ(pViews->SelectString(-1, "4"), 2);
    pOptions->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_NUMBER_OF_VIEWS, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(pViews->GetSafeHwnd()));
    ASSERT_EQ(pData->GetNumberOfViews(true), 4);
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->GetPageIndex(pSheet->GetSelectionPage())));
    pSheet->GetSelectionPage()->SendMessage(WM_COMMAND, IDC_RADIO_BASIC, 0);
    PumpPendingMessages();
    CPageDAFZSimpleParameters* pPage = SimplePage(CURVE_KIND_FZ);
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->GetPageIndex(pPage)));
    ASSERT_NE(pData->GetCurveToBuild(0), nullptr);

    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_DO_IT, 0);
    CWnd* pSave = pPage->GetDlgItem(IDC_BUTTON_PROCESSFZ_SAVE);
    ASSERT_TRUE(PumpMessagesUntil([pSave] { return pSave->IsWindowEnabled() != FALSE; }, 20000));
    const CCurve* pShown = pPage->GetShownCurve();
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(pShown->GetNumberOfLines(), 2);
    EXPECT_EQ(pShown->GetNumberOfPoints(0), 16);
    EXPECT_FALSE(pPage->SaveDisplayedCurve(false).IsEmpty());
}
} // namespace

namespace
{
TEST_F(CurveSheetsTest, TheLevelPageChangesTheLevelAndGenericCurvesShowTheirFileLevelZeroAsAdvanced)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_ADVANCED);
    Command(ID_VIEW_FZ);
    CModelessPropertySheetFZ* pSheet = m_pFrame->GetCurveFrame(CURVE_KIND_FZ)->GetSheet();
    CPageDAFZSelec* pLevel = pSheet->GetSelectionPage();
    ASSERT_NE(pLevel, nullptr);
    EXPECT_EQ(pSheet->GetActivePage(), pSheet->GetKindPage());
    ASSERT_TRUE(pSheet->SetActivePage(0));
    PumpPendingMessages();
    EXPECT_EQ(pLevel->IsDlgButtonChecked(IDC_RADIO_ADVANCED), BST_CHECKED);
    EXPECT_FALSE(pLevel->GetDlgItem(IDC_RADIO_PIEZORESPONSE_LOOPS)->IsWindowVisible());
    pLevel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIO_BASIC, BN_CLICKED), 0);
    EXPECT_EQ(GetCurveDAData(CURVE_KIND_FZ)->GetInterfaceType(), CFZDAData::LEVEL_SIMPLE);
    ASSERT_EQ(pSheet->GetPageCount(), 2);
    EXPECT_EQ(pSheet->GetPage(1), pSheet->GetSimpleParametersPage());
    pLevel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIO_ADVANCED, BN_CLICKED), 0);
    EXPECT_EQ(GetCurveDAData(CURVE_KIND_FZ)->GetInterfaceType(), CFZDAData::LEVEL_ADVANCED);
    EXPECT_EQ(pSheet->GetPageCount(), 6);
    EXPECT_TRUE(pSheet->IsPageInSheet(pSheet->GetExtraSettingsPage()));
    Command(ID_VIEW_FZ);

    // Generic curves at level 0 open on the Level page, which shows and asks for Advanced.
    SetLevel(CURVE_KIND_GC, CFZDAData::LEVEL_SIMPLE);
    Command(ID_VIEW_GC);
    CModelessPropertySheetFZ* pGC = m_pFrame->GetCurveFrame(CURVE_KIND_GC)->GetSheet();
    CPageDAFZSelec* pGCLevel = pGC->GetSelectionPage();
    ASSERT_NE(pGCLevel->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pGCLevel->IsDlgButtonChecked(IDC_RADIO_ADVANCED), BST_CHECKED);
    EXPECT_FALSE(pGCLevel->GetDlgItem(IDC_RADIO_BASIC)->IsWindowVisible());
    EXPECT_TRUE(pGC->IsPageInSheet(pGC->GetKindPage()));
    EXPECT_EQ(GetCurveDAData(CURVE_KIND_GC)->GetInterfaceType(), CFZDAData::LEVEL_SIMPLE);
    // PFM puts its settings into the in-field loops, Advanced its own into the ramp.
    CFZDAData* pGCData = GetCurveDAData(CURVE_KIND_GC);
    auto* pAdvanced = dynamic_cast<CGCSettings*>(pGCData->m_pSettings);
    auto* pPFM = dynamic_cast<CGCSettings*>(pGCData->m_pExtraSettings);
    ASSERT_NE(pAdvanced, nullptr);
    ASSERT_NE(pPFM, nullptr);
    pAdvanced->SetMode(GC_MODE_TIME);
    pGCLevel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIO_PIEZORESPONSE_LOOPS, BN_CLICKED), 0);
    EXPECT_EQ(pGCData->GetInterfaceType(), CFZDAData::LEVEL_PFM);
    EXPECT_EQ(pPFM->GetMode(), GC_MODE_IN_FIELD_LOOPS);
    pGCLevel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIO_ADVANCED, BN_CLICKED), 0);
    EXPECT_EQ(pGCData->GetInterfaceType(), CFZDAData::LEVEL_ADVANCED);
    EXPECT_EQ(pAdvanced->GetMode(), GC_MODE_RAMP);
    Command(ID_VIEW_GC);
}

TEST_F(CurveSheetsTest, TheExtraSettingsPageSetsAtomTrackingAndTheAcquisitionPoints)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_ADVANCED);
    CCurveAcqSettings* pSettings = GetCurveDAData(CURVE_KIND_FZ)->m_pSettings;
    pSettings->m_bAtomTrackingActive = false;
    pSettings->m_iAtomTrackingTime = 40;
    pSettings->SetAcquisitionPointDefault(true);
    Command(ID_VIEW_FZ);
    CModelessPropertySheetFZ* pSheet = m_pFrame->GetCurveFrame(CURVE_KIND_FZ)->GetSheet();
    CPageDAExtraSettings* pExtra = pSheet->GetExtraSettingsPage();
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->GetPageIndex(pExtra)));
    ASSERT_NE(pExtra->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(pExtra->GetTimeEdit()->IsReadOnly());
    EXPECT_FALSE(pExtra->GetDlgItem(IDC_SCROLL_AT_TIME)->IsWindowEnabled());
    EXPECT_DOUBLE_EQ(pExtra->GetTimeEdit()->GetValue(), 40.0);
    EXPECT_EQ(pExtra->IsDlgButtonChecked(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT), BST_CHECKED);

    pExtra->CheckDlgButton(IDC_CHECK_ACTIVE_ATOM_TRACKING, BST_CHECKED);
    pExtra->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_ACTIVE_ATOM_TRACKING, BN_CLICKED), 0);
    EXPECT_TRUE(pSettings->m_bAtomTrackingActive);
    EXPECT_FALSE(pExtra->GetTimeEdit()->IsReadOnly());
    EXPECT_TRUE(pExtra->GetDlgItem(IDC_SCROLL_AT_TIME)->IsWindowEnabled());
    pExtra->GetTimeEdit()->SetValue(125.0);
    EXPECT_EQ(pSettings->m_iAtomTrackingTime, 125);

    pExtra->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER, BN_CLICKED), 0);
    EXPECT_FALSE(pSettings->IsAcquisitionPointDefault());
    pExtra->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT, BN_CLICKED), 0);
    EXPECT_TRUE(pSettings->IsAcquisitionPointDefault());

    // A scan of size 0 keeps the acquisition points out of reach.
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    const double lfSize = pTopo->GetSize();
    for (const double lfTry : {0.0, 500.0})
    {
        pTopo->SetSize(lfTry);
        EXPECT_EQ(pExtra->IsItemEnabledByConditions(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER) != FALSE,
                  lfTry != 0.0)
            << lfTry;
    }
    pTopo->SetSize(lfSize);
    Command(ID_VIEW_FZ);
}
} // namespace

namespace
{
TEST_F(CurveSheetsTest, TheOptionsPageChoosesSixViewsTheirChannelsAndUnitsAndTheSheetFollows)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_ADVANCED);
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
    pData->SetNumberOfViews(4);
    Command(ID_VIEW_FZ);
    CModelessPropertySheetFZ* pSheet = m_pFrame->GetCurveFrame(CURVE_KIND_FZ)->GetSheet();
    CPageDAViewSettings* pOptions = pSheet->GetViewSettingsPage();
    ASSERT_NE(pOptions, nullptr);
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->GetPageIndex(pOptions)));
    auto* pViews = static_cast<CComboBox*>(pOptions->GetDlgItem(IDC_COMBO_NUMBER_OF_VIEWS));
    auto* pViewNumber = static_cast<CComboBox*>(pOptions->GetDlgItem(IDC_COMBO_VIEW_NUMBER));
    auto* pOverview = static_cast<CListBox*>(pOptions->GetDlgItem(IDC_LIST_OVERVIEW));
    ASSERT_EQ(pViews->GetCount(), 5);
    CString strShown;
    pViews->GetLBText(pViews->GetCurSel(), strShown);
    EXPECT_EQ(strShown, "4");

    pViews->SetCurSel(3);
    pOptions->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_NUMBER_OF_VIEWS, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(pViews->GetSafeHwnd()));
    EXPECT_EQ(pData->GetNumberOfViews(true), 6);
    ASSERT_EQ(pViewNumber->GetCount(), 6);
    pViewNumber->GetLBText(5, strShown);
    EXPECT_EQ(strShown, "6");
    int iWithChannel = 0;
    for (int i = 0; i < 6; ++i)
        iWithChannel += pData->GetChannel(i) ? 1 : 0;
    EXPECT_EQ(pOverview->GetCount(), iWithChannel);
    ASSERT_GT(pOverview->GetCount(), 0);
    CString strLine;
    pOverview->GetText(0, strLine);
    EXPECT_EQ(strLine, "View #1    " + pData->GetChannel(0)->GetName() + "    [" + pData->GetUnit(0) + "]");
    // The sheet remade its curve-view page for six views.
    ASSERT_NE(pSheet->GetCurveViewPage(), nullptr);
    EXPECT_EQ(pSheet->GetCurveViewPage()->GetTemplateViews(), 6);

    // A unit the view's new channel does not know becomes the channel's first.
    pData->SetUnit(0, "no such unit");
    pOptions->FillUnits();
    EXPECT_EQ(pData->GetUnit(0), pData->GetChannel(0)->GetUnitName(0));

    // Closing the sheet writes the views.
    CIniFile* pIni = CCurveFZPropertyPage::GetFZIniFile();
    ASSERT_NE(pIni, nullptr);
    pIni->SetInt("FZ View settings", "FZ Number of Views", 1);
    Command(ID_VIEW_FZ);
    EXPECT_EQ(pIni->GetNumber("FZ View settings", "FZ Number of Views"), 6.0);
}
} // namespace

// The IV tab of an FZ run with two IV curves at each of its three points: browsing, the three
// means, the derivative and both saves, over values the test puts into the run's arrays.
TEST_F(CurveSheetsTest, TheIVPageBrowsesAveragesDerivesAndSavesTheIVCurvesOfARun)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
    ASSERT_NE(pData, nullptr);
    SetLevel(CURVE_KIND_FZ, CFZDAData::LEVEL_ADVANCED);
    CCurveAcqSettings* pSettings = pData->m_pSettings;
    CCurveWithIVsAcqSettings* pIVs = pSettings->GetCurveWithIVs();
    ASSERT_NE(pIVs, nullptr);
    pSettings->m_iNumberOfCurvesToAcquire = 3;
    pSettings->m_iNumberOfPoints = 16;
    pSettings->m_iNumberOfSamples = 1;
    pIVs->m_bIVEnable = false;
    pIVs->SetNumberOfIVs(2);
    pIVs->SetNumberOfIVPoints(8);
    Command(ID_VIEW_FZ);
    CModelessPropertySheetFZ* pSheet = m_pFrame->GetCurveFrame(CURVE_KIND_FZ)->GetSheet();
    CPageFZ* pKindPage = pSheet->GetKindPage();
    CPageDAFZ_IV* pPage = pSheet->GetIVPage();
    ASSERT_NE(pPage, nullptr);
    EXPECT_FALSE(pSheet->IsPageInSheet(pPage));
    // "Do IV" on the settings page brings the IV tab, a new one each time.
    pSheet->SetActivePage(pSheet->GetPageIndex(pKindPage));
    pKindPage->CheckDlgButton(IDC_CHECK_FZ_IV, 1);
    pKindPage->SendMessage(WM_COMMAND, IDC_CHECK_FZ_IV, 0);
    pPage = pSheet->GetIVPage();
    ASSERT_TRUE(pSheet->IsPageInSheet(pPage));
    EXPECT_FALSE(pPage->HasNewData());

    pKindPage->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_DO_IT, 0);
    ASSERT_TRUE(PumpMessagesUntil([pSettings] { return pSettings->m_pThread->IsStopped() != FALSE; }, 20000));
    PumpPendingMessages();
    ASSERT_EQ(pSettings->m_iNumberOfCurves, 3);
    EXPECT_TRUE(pPage->HasNewData());
    CCurveDAArray* pArray = pSettings->m_pCurveDAArray;
    ASSERT_NE(pArray, nullptr);
    // Point r's IV curve v holds 100 r + 10 v + j at its sample j, backward the negatives.
    for (int r = 0; r < 3; ++r)
        for (int v = 0; v < 2; ++v)
        {
            pSettings->m_ppiIVPoints[static_cast<size_t>(r)][static_cast<size_t>(v)] = 8;
            for (int j = 0; j < 8; ++j)
            {
                pArray->SetIVForwardValue(r, v, j, static_cast<float>(100 * r + 10 * v + j));
                pArray->SetIVBackwardValue(r, v, j, static_cast<float>(-(100 * r + 10 * v + j)));
            }
        }
    const double lfFactor = CDsp::GetVoltsPerDACUnit() * pIVs->GetCurrentSensitivity();
    const auto shown = [pData](int j) { return pData->GetIVCurve()->GetY(0, j); };
    pSheet->SetActivePage(pSheet->GetPageIndex(pPage));
    ASSERT_EQ(pPage->GetPreview().GetGraph(), pData->GetIVCurve());
    EXPECT_FLOAT_EQ(shown(3), static_cast<float>(3 * lfFactor));

    // Browsing holds both numbers to the run.
    CWnd* pCurveBar = pPage->GetDlgItem(IDC_SCROLLBAR_FRAME_FZ);
    CWnd* pIVBar = pPage->GetDlgItem(IDC_SCROLLBAR_FRAME_IV);
    for (int i = 0; i < 4; ++i)
        pPage->SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(pCurveBar->GetSafeHwnd()));
    pPage->SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(pIVBar->GetSafeHwnd()));
    pPage->SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(pIVBar->GetSafeHwnd()));
    EXPECT_EQ(pPage->GetCurveNumber(), 3);
    EXPECT_EQ(pPage->GetIVNumber(), 2);
    EXPECT_FLOAT_EQ(shown(0), static_cast<float>(210 * lfFactor));
    // A typed number is taken at once.
    pPage->GetCurveEdit()->SetValue(2.0);
    pPage->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pPage->GetCurveEdit()));
    EXPECT_FLOAT_EQ(shown(0), static_cast<float>(110 * lfFactor));

    // The means: of curve 2's IV curves, of IV 2 over the curves, of everything.
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_AVERAGE_IV, 0);
    EXPECT_FLOAT_EQ(shown(0), static_cast<float>(105 * lfFactor));
    EXPECT_TRUE(pPage->GetSaveThisPath().Right(24) == "_2_iv_Avg_Process.iv.cur") << pPage->GetSaveThisPath();
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_AVERAGE_FZ, 0);
    EXPECT_FLOAT_EQ(shown(0), static_cast<float>(110 * lfFactor));
    EXPECT_TRUE(pPage->GetSaveThisPath().Right(24) == "_Avg_iv_2_Process.iv.cur") << pPage->GetSaveThisPath();
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_AVERAGE, 0);
    EXPECT_FLOAT_EQ(shown(0), static_cast<float>(105 * lfFactor));

    // The derivative of the mean of everything, saved under its own name and opened as an IV curve.
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_PROCESSIV_DERIVATE, 0);
    CString strButton;
    pPage->GetDlgItemText(IDC_BUTTON_PROCESSIV_DERIVATE, strButton);
    EXPECT_EQ(strButton, CString("Normal"));
    EXPECT_TRUE(pData->GetIVCurve()->IsDerivateState());
    const CString strThis = pPage->GetSaveThisPath();
    EXPECT_TRUE(strThis.Right(27) == "_Avg_iv_Avg_Process.div.cur") << strThis;
    m_arrTexts.clear();
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_IV_SAVE_THIS, 0);
    ASSERT_TRUE(std::filesystem::exists(strThis.GetString())) << strThis.GetString();
    ASSERT_FALSE(m_arrTexts.empty());
    EXPECT_EQ(m_arrTexts.back(), strThis + "\nSaved successfully");
    // The next save goes under the next number.
    EXPECT_NE(pPage->GetSaveThisPath(), strThis);
    CDocument* pDoc = m_pApp->OpenDocumentFile(strThis);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetDocTemplate()->GetResourceID(), static_cast<UINT>(IDR_CURVE_IV));

    // "S" writes curve 2's IV curves as derivatives, as the tab shows them.
    pPage->SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(pCurveBar->GetSafeHwnd()));
    EXPECT_EQ(pPage->GetCurveNumber(), 1);
    // The saving check boxes show the pictures of the views' ones, the image ones smaller.
    const std::pair<UINT, double> pictures[] = {{IDC_CHECK_IV_CURVES, 0.75},
                                                {IDC_CHECK_IV_AVERAGE, 0.75},
                                                {IDC_CHECK_IV_3DMODES, 0.65},
                                                {IDC_CHECK_IV_LITHOCURVES, 0.65}};
    for (const auto& [nID, lfFraction] : pictures)
    {
        CWnd* pCheck = pPage->GetDlgItem(static_cast<int>(nID));
        ASSERT_NE(pCheck, nullptr);
        CRect rectClient;
        pCheck->GetClientRect(&rectClient);
        SIZE size{0, 0};
        GetIconSize(reinterpret_cast<HICON>(pCheck->SendMessage(BM_GETIMAGE, IMAGE_ICON)), &size);
        EXPECT_EQ(size.cx, static_cast<int>(rectClient.Width() * lfFraction)) << nID;
        EXPECT_GT(size.cy, 0) << nID;
    }
    pPage->CheckDlgButton(IDC_CHECK_IV_CURVES, 1);
    pPage->SendMessage(WM_COMMAND, IDC_CHECK_IV_CURVES, 0);
    pPage->CheckDlgButton(IDC_CHECK_IV_3DMODES, 1);
    pPage->SendMessage(WM_COMMAND, IDC_CHECK_IV_3DMODES, 0);
    EXPECT_EQ(pSheet->GetIVPage()->GetSavingOptions()->GetIVSaveFlags(), 5);
    const CString strBase = GetSavingOptions()->GetCurrentFilePath();
    pPage->SendMessage(WM_COMMAND, IDC_BUTTON_IV_SAVE, 0);
    const std::filesystem::path folder = std::filesystem::path(strBase.GetString()).parent_path();
    int iDerivatives = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().string().ends_with(".div.cur") && entry.path().string() != strThis.GetString())
            ++iDerivatives;
    EXPECT_EQ(iDerivatives, 2);
    // And an image of them each way, a row an IV curve, a column a bias.
    for (const char* pszEnd : {"_iv.f.stp", "_iv.b.stp"})
    {
        const CString strImage = strBase + pszEnd;
        ASSERT_TRUE(std::filesystem::exists(strImage.GetString())) << strImage.GetString();
        CDocument* pImageDoc = m_pApp->OpenDocumentFile(strImage);
        ASSERT_NE(pImageDoc, nullptr) << pszEnd;
    }

    // An IV curve cut short keeps the means from mixing in ends never measured.
    pSettings->m_ppiIVPoints[1][0] = 5;
    pPage->SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(pCurveBar->GetSafeHwnd()));
    EXPECT_FALSE(pPage->GetDlgItem(IDC_BUTTON_AVERAGE)->IsWindowEnabled());
    EXPECT_FALSE(pPage->GetDlgItem(IDC_BUTTON_AVERAGE_IV)->IsWindowEnabled());

    // "Do IV" off takes the tab out.
    pKindPage->CheckDlgButton(IDC_CHECK_FZ_IV, 0);
    pKindPage->SendMessage(WM_COMMAND, IDC_CHECK_FZ_IV, 0);
    EXPECT_FALSE(pSheet->IsPageInSheet(pSheet->GetIVPage()));
}

// The piezoresponse tab of the generic-curves sheet at the Voltage Spectroscopy PFM level.
TEST_F(CurveSheetsTest, ThePiezoresponsePageEditsTheLoopsChoosesTheirModeAndHoldsItsLimits)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    SetLevel(CURVE_KIND_GC, CFZDAData::LEVEL_PFM);
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_GC);
    auto* pPFM = dynamic_cast<CGCSettings*>(pData->m_pExtraSettings);
    ASSERT_NE(pPFM, nullptr);
    pPFM->SetMode(GC_MODE_IN_FIELD_LOOPS);
    pPFM->SetRemanentPulseTime(5.0);
    pPFM->SetInFieldMaxDCBias(20000.0);
    Command(ID_VIEW_GC);
    CModelessPropertySheetFZ* pSheet = m_pFrame->GetCurveFrame(CURVE_KIND_GC)->GetSheet();
    CPageDAFZPiezoresponse* pPage = pSheet->GetPiezoresponsePage();
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pSheet->IsPageInSheet(pPage));
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->GetPageIndex(pPage)));
    ASSERT_NE(pPage->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_RADIO_INFIELD_LOOPS), BST_CHECKED);
    // A bias beyond ±10 V times the bias gain is brought to the limit.
    const double lfLimit = 10000.0 * GetBiasGain();
    EXPECT_DOUBLE_EQ(pPage->GetEdit(IDC_EDIT_INFIELD_MAX_BIAS)->GetMaximum(), lfLimit);
    EXPECT_DOUBLE_EQ(pPage->GetEdit(IDC_EDIT_INFIELD_MIN_BIAS)->GetMinimum(), -lfLimit);
    EXPECT_DOUBLE_EQ(pPFM->GetInFieldMaxDCBias(), lfLimit);
    // The scan bar's bias switch reaches the page through the curve window and holds the biases again.
    pPage->GetEdit(IDC_EDIT_REMANENT_MIN_BIAS)->SetValue(-2.0 * lfLimit, false, true);
    m_pFrame->GetCurveFrame(CURVE_KIND_GC)->SendMessage(WM_HIGH_VOLTAGE_BIAS_CHANGED, 0, 0);
    EXPECT_DOUBLE_EQ(pPage->GetEdit(IDC_EDIT_REMANENT_MIN_BIAS)->GetValue(), -lfLimit);
    EXPECT_DOUBLE_EQ(pPFM->GetRemanentMinDCBias(), -lfLimit);

    const auto typed = [pPage](UINT nID, double lfValue)
    {
        CNumericColorEdit* pEdit = pPage->GetEdit(nID);
        pEdit->SetValue(lfValue);
        pPage->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pEdit));
    };
    // The same pulse time again keeps the mode; a new one chooses the remanent loops.
    typed(IDC_EDIT_REMANENT_PULSE_TIME, 5.0);
    EXPECT_EQ(pPFM->GetMode(), GC_MODE_IN_FIELD_LOOPS);
    typed(IDC_EDIT_REMANENT_PULSE_TIME, 7.5);
    EXPECT_DOUBLE_EQ(pPFM->GetRemanentPulseTime(), 7.5);
    EXPECT_EQ(pPFM->GetMode(), GC_MODE_REMANENT_LOOPS);
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_RADIO_REMANENT_LOOPS), BST_CHECKED);
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_RADIO_INFIELD_LOOPS), BST_UNCHECKED);
    typed(IDC_EDIT_DV_TIME, 3.0);
    EXPECT_EQ(pPFM->GetMode(), GC_MODE_DV_CURVES);
    pPage->SendMessage(WM_COMMAND, IDC_RADIO_INFIELD_LOOPS, 0);
    EXPECT_EQ(pPFM->GetMode(), GC_MODE_IN_FIELD_LOOPS);

    // The counts: the curves reach the saving options too; the points stay within 8 .. 4096.
    typed(IDC_EDIT_PIEZORESPONSE_NUMBER_OF_CURVES, 12.0);
    EXPECT_EQ(pPFM->m_iNumberOfCurves, 12);
    EXPECT_EQ(pPFM->m_iNumberOfCurvesToAcquire, 12);
    EXPECT_EQ(GetCurveSavingOptions(CURVE_KIND_GC)->GetNumberOfCurves(), 12);
    CNumericColorEdit* pPoints = pPage->GetEdit(IDC_EDIT_PIEZORESPONSE_NUMBER_OF_POINTS);
    EXPECT_DOUBLE_EQ(pPoints->GetMinimum(), 8.0);
    EXPECT_DOUBLE_EQ(pPoints->GetMaximum(), 4096.0);
    typed(IDC_EDIT_PIEZORESPONSE_NUMBER_OF_POINTS, 512.0);
    EXPECT_EQ(pPFM->m_iNumberOfPoints, 512);
    // Closing the page closes the generic-curves window.
    pPage->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetCurveFrame(CURVE_KIND_GC), nullptr);
}

namespace
{
TEST_F(CurveSheetsTest, TheProcessPageOfAnIVRunDerivesAndUndoesTheDerivativeBeforeAHistogram)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_IV);
    ASSERT_NE(pData, nullptr);
    SetLevel(CURVE_KIND_IV, CFZDAData::LEVEL_ADVANCED);
    Command(ID_VIEW_IV);
    CModelessPropertySheetFZ* pSheet = m_pFrame->GetCurveFrame(CURVE_KIND_IV)->GetSheet();
    CPageDAProcessFZ* pProcess = pSheet->GetProcessPage();
    ASSERT_NE(pProcess, nullptr);
    CCurveAcqSettings* pSettings = pData->m_pSettings;
    ASSERT_NE(pSettings, nullptr);
    pSettings->m_iNumberOfCurvesToAcquire = 2;
    pSettings->m_iNumberOfPoints = 16;
    pSettings->m_iNumberOfSamples = 1;
    pSettings->m_bForwardAndBackward = true;
    pSheet->GetKindPage()->SendMessage(WM_COMMAND, IDC_BUTTON_FZ_DO_IT, 0);
    ASSERT_TRUE(PumpMessagesUntil([pSettings] { return pSettings->m_pThread->IsStopped() != FALSE; }, 20000));
    PumpPendingMessages();
    EXPECT_TRUE(pProcess->HasNewData());
    // View 1's curve, a parabola, as the page will copy it.
    CCurve* pViewCurve = pData->GetCurve(0);
    ASSERT_NE(pViewCurve, nullptr);
    for (int j = 0; j < pViewCurve->GetNumberOfPoints(-1); ++j)
        pViewCurve->SetPoint(0, j, j, static_cast<double>(j) * j);
    pData->SetSelectedView(0);
    pSheet->SendMessage(WM_CURVE_VIEW_SELECTED, 0, 0);
    ASSERT_EQ(pSheet->GetActivePage(), pProcess);
    ASSERT_NE(pProcess->GetShownCurve(), nullptr);
    // An IV curve offers the derivative, not the logarithm nor the force curves' buttons.
    const auto shown = [pProcess](UINT nID)
    { return pProcess->GetDlgItem(static_cast<int>(nID))->IsWindowVisible(); };
    EXPECT_TRUE(shown(IDC_BUTTON_PROCESSFZ_DERIVATE));
    EXPECT_FALSE(shown(IDC_BUTTON_PROCESSFZ_LOGARIZE));
    EXPECT_FALSE(shown(IDC_BUTTON_PROCESSFZ_FITZERO_ZMINIMUM));
    const auto text = [pProcess](UINT nID)
    {
        CString strText;
        pProcess->GetDlgItemText(static_cast<int>(nID), strText);
        return strText;
    };

    pProcess->SendMessage(WM_COMMAND, IDC_BUTTON_PROCESSFZ_DERIVATE, 0);
    EXPECT_TRUE(pProcess->GetShownCurve()->IsDerivateState());
    EXPECT_EQ(text(IDC_BUTTON_PROCESSFZ_DERIVATE), CString("Normal"));
    // The base copy keeps the curve; the acquired view is untouched.
    EXPECT_TRUE(pProcess->GetBaseCurve()->IsNormalState());
    EXPECT_DOUBLE_EQ(pViewCurve->GetY(0, 3), 9.0);

    // Histogram: the derivative is undone first and the histogram made of the normal curve.
    pProcess->SendMessage(WM_COMMAND, IDC_BUTTON_PROCESSFZ_HISTOGRAM, 0);
    EXPECT_TRUE(pProcess->GetShownCurve()->IsCurveHistogram());
    EXPECT_EQ(text(IDC_BUTTON_PROCESSFZ_DERIVATE), CString("Derivate"));
    EXPECT_EQ(text(IDC_BUTTON_PROCESSFZ_HISTOGRAM), CString("Normal"));
    EXPECT_FALSE(pProcess->GetDlgItem(IDC_BUTTON_PROCESSFZ_DERIVATE)->IsWindowEnabled());
    pProcess->SendMessage(WM_COMMAND, IDC_BUTTON_PROCESSFZ_HISTOGRAM, 0);
    EXPECT_TRUE(pProcess->GetShownCurve()->IsNormalState());
    EXPECT_FALSE(pProcess->GetShownCurve()->IsCurveHistogram());
    EXPECT_DOUBLE_EQ(pProcess->GetShownCurve()->GetY(0, 3), 9.0);

    // A new level takes the new data away: the next activation shows nothing.
    pSheet->SendMessage(WM_CURVE_LEVEL_ADVANCED, 0, 0);
    EXPECT_FALSE(pProcess->HasNewData());
    Command(ID_VIEW_IV);
}
} // namespace
