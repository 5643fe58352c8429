#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "devices/CommonLockIn.h"
#include "devices/DummyElectronics.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "devices/SimulatedDynamicBoard.h"
#include "foundation/IniFile.h"
#include "modes/DialogMotor.h"
#include "modes/wizard/WizardPropertyPageAcquire.h"
#include "modes/wizard/WizardPropertyPageApproach.h"
#include "modes/wizard/WizardPropertyPageDynamic.h"
#include "modes/wizard/WizardPropertyPageHead.h"
#include "modes/wizard/WizardPropertyPageLaser.h"
#include "modes/wizard/WizardPropertyPagePhotodiode.h"
#include "modes/wizard/WizardPropertyPageSample.h"
#include "modes/wizard/WizardPropertyPageTopo.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/kits/ProgressCtrlX.h"
#include "platform/ui/Button.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
// The application, a main settings file over the shipped defaults and an active head of the type
// the test gives; with WithDocument an acquisition document too (without a board: the steps that
// need the hardware fail). Boxes are answered Yes and kept.
class WizardPropertySheetTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_folder.IsValid());
        const std::string strUser = m_folder.WriteFile("User.ini", "");
        const std::string strDefaults = ResourcesDir() + "/Ini/DefaultIni.ini";
        m_pIni = std::make_unique<CIniFile>(strUser.c_str(), strDefaults.c_str(), true, "", true, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
        UseHead(HEAD_TYPE_AFM);
        SetHeadSettings(&m_head);
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                return m_iAnswer;
            });
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetMessageBoxTestHook({});
        WithoutDocument();
        SetHeadSettings(nullptr);
        SetIniFile(nullptr);
        m_pIni.reset();
        ZoltAppTest::TearDown();
    }
    void UseHead(const char* pszType) { m_head.m_strType = pszType; }
    void WithDocument()
    {
        m_pDoc = std::make_unique<CDADoc>();
        SetDADoc(m_pDoc.get());
    }
    void WithoutDocument()
    {
        SetDADoc(nullptr);
        m_pDoc.reset();
    }
    bool ABoxSaid(const char* pszText) const
    {
        for (const CString& strText : m_arrBoxes)
            if (strText.Find(pszText) >= 0)
                return true;
        return false;
    }
    // The sheet run modally; fnDrive acts in it, then the sheet ends (if the drive did not end it).
    INT_PTR Run(CWizardPropertySheet& sheet, const std::function<void(CWizardPropertySheet&)>& fnDrive)
    {
        sheet.SetWizardMode();
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (pDialog != &sheet)
                    return;
                fnDrive(sheet);
                // A sheet the drive did not end is cancelled once its loop takes messages again.
                sheet.m_bAskOnCancel = false;
                ::PostMessage(sheet.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
            });
        const INT_PTR nResult = sheet.DoModal();
        SetDialogTestHook({});
        return nResult;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    CHeadSettings m_head;
    std::unique_ptr<CDADoc> m_pDoc;
    std::vector<CString> m_arrBoxes;
    int m_iAnswer = IDYES;
};

int Logical(const CWizardPropertySheet& sheet, int iIndex)
{
    const CWizardPropertyPage* pPage = sheet.GetWizardPage(iIndex, false);
    return pPage ? pPage->GetLogicalPage() : -2;
}
} // namespace

TEST_F(WizardPropertySheetTest, TheSheetKeepsThePagesOfItsHeadAndMapsTheStepsToThem)
{
    struct Row
    {
        const char* pszHead;
        bool bDocument;
        int iPages;
        int iApproach, iTopo, iAcquire;
    };
    const Row rows[] = {
        {HEAD_TYPE_AFM, false, 9, 5, 6, 8},
        {HEAD_TYPE_STM, false, 9, 3, 4, 8},
        {HEAD_TYPE_AFM, true, 8, 5, 6, 7},
        {HEAD_TYPE_STM, true, 6, 3, 4, 5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.pszHead) + (row.bDocument ? " with the document" : " before it"));
        UseHead(row.pszHead);
        if (row.bDocument)
            WithDocument();
        else
            WithoutDocument();
        CWizardPropertySheet sheet;
        EXPECT_EQ(sheet.GetPageCount(), row.iPages);
        EXPECT_EQ(sheet.MapPage(WIZARD_STEP_APPROACH), row.iApproach);
        EXPECT_EQ(sheet.MapPage(WIZARD_STEP_TOPO), row.iTopo);
        EXPECT_EQ(sheet.MapPage(WIZARD_STEP_ACQUIRE), row.iAcquire);
        EXPECT_EQ(sheet.m_strSetPointUnit, row.pszHead == std::string(HEAD_TYPE_AFM) ? "V" : "nA");
        if (row.bDocument)
        {
            EXPECT_EQ(Logical(sheet, row.iApproach), WIZARD_STEP_APPROACH);
            EXPECT_EQ(Logical(sheet, row.iAcquire), WIZARD_STEP_ACQUIRE);
        }
        // A number that names no step gives no page and writes nothing.
        EXPECT_EQ(sheet.MapPage(9), -1);
        EXPECT_EQ(sheet.MapPage(-1), -1);
        const int iNotDone = sheet.CountPagesNotDone();
        sheet.SetPageDone(9, true, true);
        sheet.SetPageDone(WIZARD_PAGE_SLOTS, true, false);
        EXPECT_EQ(sheet.CountPagesNotDone(), iNotDone);
        EXPECT_FALSE(sheet.IsPageDone(9, true));
        EXPECT_EQ(sheet.GetWizardPage(9, true), nullptr);
        EXPECT_EQ(sheet.GetWizardPage(row.iPages, false), nullptr);
    }
}

TEST_F(WizardPropertySheetTest, AOnePageSheetHoldsTheStepsPageAndNoneForAnUnknownStep)
{
    const struct
    {
        const char* pszHead;
        int iStep;
        int iPages;
        const char* pszClass;
    } rows[] = {
        {HEAD_TYPE_AFM, WIZARD_STEP_LASER, 1, "CWizardPropertyPageLaser"},
        {HEAD_TYPE_STM, WIZARD_STEP_LASER, 1, "CWizardPropertyPageSample"},
        {HEAD_TYPE_AFM, WIZARD_STEP_APPROACH, 1, "CWizardPropertyPageApproach"},
        {HEAD_TYPE_AFM, WIZARD_STEP_ACQUIRE, 1, "CWizardPropertyPageAcquire"},
        {HEAD_TYPE_AFM, 8, 0, ""},
        {HEAD_TYPE_AFM, WIZARD_STEP_INTRO, 0, ""},
    };
    for (const auto& row : rows)
    {
        UseHead(row.pszHead);
        CWizardPropertySheet sheet(row.iStep, true);
        ASSERT_EQ(sheet.GetPageCount(), row.iPages) << row.iStep;
        if (row.iPages == 0)
            continue;
        EXPECT_FALSE(sheet.IsMultiPage());
        // A one-page sheet answers its page for any step.
        EXPECT_STREQ(sheet.GetWizardPage(WIZARD_STEP_TOPO, true)->GetRuntimeClassName(), row.pszClass);
    }
}

TEST_F(WizardPropertySheetTest, ImageWithEveryStepDoneClosesTheSheetAtOnce)
{
    WithDocument();
    CWizardPropertySheet sheet;
    const INT_PTR nResult =
        Run(sheet,
            [](CWizardPropertySheet& s)
            {
                for (int i = 0; i < s.GetPageCount(); ++i)
                    s.SetPageDone(i, true, false);
                s.JumpToAcquire(WIZARD_STEP_TOPO);
                EXPECT_EQ(s.GetActivePage(), s.GetAcquirePage());
                // The run's progress bars wear the wizard's colours.
                const auto* pBar =
                    dynamic_cast<const CProgressCtrlX*>(s.GetAcquirePage()->GetDlgItem(IDC_PROGRESS_ACQUIRE));
                ASSERT_NE(pBar, nullptr);
                EXPECT_EQ(pBar->GetBkColor(), RGB(192, 192, 192));
                EXPECT_EQ(pBar->GetGradientColorAt(0, 100), RGB(255, 214, 72));
                EXPECT_NE(dynamic_cast<const CProgressCtrlX*>(
                              s.GetAcquirePage()->GetDlgItem(IDC_PROGRESS_ACQUIRE_ELEMENT)),
                          nullptr);
                s.PressButton(PSBTN_FINISH);
            });
    EXPECT_EQ(nResult, static_cast<INT_PTR>(ID_WIZFINISH));
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(WizardPropertySheetTest, AFailingPhotodiodeStepStopsTheRunAndBackShowsItsPage)
{
    WithDocument();
    CWizardPropertySheet sheet;
    Run(sheet,
        [this](CWizardPropertySheet& s)
        {
            // The head and the laser are done; the photodiode cannot be read without a board.
            s.SetPageDone(WIZARD_STEP_HEAD, true, true);
            s.SetPageDone(WIZARD_STEP_LASER, true, true);
            s.JumpToAcquire(WIZARD_STEP_INTRO);
            auto* pAcquire = dynamic_cast<CWizardPropertyPageAcquire*>(s.GetAcquirePage());
            ASSERT_NE(pAcquire, nullptr);
            ASSERT_EQ(pAcquire->GetList().GetCount(), 7);
            EXPECT_EQ(pAcquire->GetList().GetItemImage(3), CWizardPropertyPageAcquire::ICON_NOT_DONE);
            s.PressButton(PSBTN_FINISH);
            PumpPendingMessages();
            EXPECT_FALSE(pAcquire->IsRunning());
            EXPECT_TRUE(ABoxSaid("There has been a problem in the 'Tune photodiode' process"));
            // The steps done before stay done; the failed one is marked stopped.
            EXPECT_TRUE(s.IsPageDone(WIZARD_STEP_LASER, true));
            EXPECT_FALSE(s.IsPageDone(WIZARD_STEP_PHOTODIODE, true));
            EXPECT_EQ(pAcquire->GetList().GetItemImage(3), CWizardPropertyPageAcquire::ICON_STOPPED);
            s.PressButton(PSBTN_BACK);
            EXPECT_EQ(s.GetActiveIndex(), s.MapPage(WIZARD_STEP_PHOTODIODE));
            EXPECT_NE(dynamic_cast<CWizardPropertyPagePhotodiode*>(s.GetActivePage()), nullptr);
        });
}

TEST_F(WizardPropertySheetTest, ImageTunesTheDynamicStepNotYetDoneAndEndsTheRunWhenTheTuneIsIn)
{
    WithDocument();
    // The simulated unit with its first oscillation board.
    CDummyElectronics unit;
    SetElectronics(&unit);
    unit.DetectLockIns();
    unit.AddLockIn(0, std::unique_ptr<CCommonLockIn>(unit.CreateLockIn(0)));
    GetLockIn(0)->Initialize();
    CWizardPropertySheet sheet;
    const INT_PTR nResult = Run(
        sheet,
        [](CWizardPropertySheet& s)
        {
            ASSERT_GE(s.MapPage(WIZARD_STEP_DYNAMIC), 0);
            for (int i = 0; i < s.GetPageCount(); ++i)
                s.SetPageDone(i, true, false);
            s.SetPageDone(WIZARD_STEP_DYNAMIC, false, true);
            s.JumpToAcquire(WIZARD_STEP_TOPO);
            s.PressButton(PSBTN_FINISH);
            EXPECT_TRUE(PumpMessagesUntil([&s] { return s.IsPageDone(WIZARD_STEP_DYNAMIC, true); }, 30000))
                << "the tune never reported its step";
        });
    EXPECT_EQ(nResult, static_cast<INT_PTR>(ID_WIZFINISH));
    const CCommonLockIn* pLockIn = GetLockIn(0);
    ASSERT_NE(pLockIn, nullptr);
    EXPECT_TRUE(pLockIn->IsAllowDynamic());
    EXPECT_NEAR(pLockIn->GetResonanceFrequency(), CSimulatedDynamicBoard::RESONANCE_HZ,
                CSimulatedDynamicBoard::RESONANCE_HZ / CSimulatedDynamicBoard::Q);
    EXPECT_TRUE(m_arrBoxes.empty());
    SetElectronics(nullptr);
}

TEST_F(WizardPropertySheetTest, AHeadStepThatCannotStartTheAcquisitionStopsTheRun)
{
    CWizardPropertySheet sheet;
    ASSERT_EQ(sheet.GetPageCount(), 9);
    Run(sheet,
        [this](CWizardPropertySheet& s)
        {
            s.JumpToAcquire(WIZARD_STEP_INTRO);
            s.PressButton(PSBTN_FINISH);
            PumpPendingMessages();
            EXPECT_TRUE(ABoxSaid("The Wizard cannot be loaded"));
            EXPECT_TRUE(ABoxSaid("There has been a problem in the 'Head selection (this will take a few "
                                 "moments)' process"));
            EXPECT_FALSE(s.IsPageDone(WIZARD_STEP_HEAD, true));
            EXPECT_FALSE(s.m_bLive);
            // No later step ran.
            EXPECT_FALSE(s.IsPageDone(WIZARD_STEP_LASER, true));
        });
}

TEST_F(WizardPropertySheetTest, TheStepsKeepTheirFixedRules)
{
    // The withdrawal for what was changed, in ms.
    EXPECT_EQ(CWizardPropertyPageHead::GetChangeWithdrawTime(true, false), 40000);
    EXPECT_EQ(CWizardPropertyPageHead::GetChangeWithdrawTime(true, true), 60000);
    EXPECT_EQ(CWizardPropertyPageHead::GetChangeWithdrawTime(false, false), 0);
    // The approach the wizard leaves a head.
    const struct
    {
        const char* pszApproach;
        const char* pszType;
        const char* pszResult;
    } approaches[] = {
        {"Inertial", HEAD_TYPE_AFM, "DC Motor"},
        {"Multiple Piezomotor", HEAD_TYPE_AFM, "Multiple Piezomotor"},
        {"Multiple Motor", HEAD_TYPE_AFM, "Multiple Motor"},
        {"Multiple Motor", HEAD_TYPE_STM, "DC Motor"},
        {"DC Motor", HEAD_TYPE_STM, "DC Motor"},
    };
    for (const auto& row : approaches)
        EXPECT_EQ(CWizardPropertyPageHead::GetWizardApproach(row.pszApproach, row.pszType), row.pszResult)
            << row.pszApproach << " " << row.pszType;
    // The scanner's picture by name, else by its X calibration.
    const struct
    {
        const char* pszName;
        double lfCalibration;
        UINT nPicture;
    } pictures[] = {
        {"Standard", 200.0, IDB_BITMAP_PIEZO_PDL},      {"Standard", 100.0, IDB_BITMAP_PIEZO_PDC},
        {"Standard", 300.0, IDB_BITMAP_PIEZO_PDL_FAST}, {"Standard", 150.0, IDB_BITMAP_PIEZO_PDC},
        {"Standard", 275.0, IDB_BITMAP_PIEZO_PDL},      {"CL-SCAN", 300.0, IDB_BITMAP_PIEZO_CL_SCAN},
        {"PDC-FAST", 10.0, IDB_BITMAP_PIEZO_PDC_FAST},
    };
    for (const auto& row : pictures)
        EXPECT_EQ(CWizardPropertyPageHead::GetPiezoPicture(row.pszName, row.lfCalibration), row.nPicture)
            << row.pszName << " " << row.lfCalibration;
    // The first image's size.
    EXPECT_DOUBLE_EQ(CWizardPropertyPageTopo::GetWizardScanSize(true, 12345.0), 1200.0);
    EXPECT_DOUBLE_EQ(CWizardPropertyPageTopo::GetWizardScanSize(false, 12345.0), 1000.0);
}

TEST_F(WizardPropertySheetTest, CancelWhileTheTuneSweepsKeepsTheDynamicPage)
{
    WithDocument();
    CElectronics unit;
    unit.AddLockIn(0, std::make_unique<CLockIn>(0));
    SetElectronics(&unit);
    CCommonLockIn* pLockIn = GetLockIn(0);
    ASSERT_NE(pLockIn, nullptr);
    // The photodiode cannot be read: "Cancel" in the box that recommends the whole wizard lets the
    // step run alone.
    m_iAnswer = IDNO;
    CWizardPropertySheet sheet(WIZARD_STEP_DYNAMIC, true);
    const INT_PTR nResult =
        Run(sheet,
            [&](CWizardPropertySheet& s)
            {
                ASSERT_NE(dynamic_cast<CWizardPropertyPageDynamic*>(s.GetActivePage()), nullptr);
                EXPECT_TRUE(ABoxSaid("would recomend you to start Zolt Acquisition Wizard"));
                pLockIn->SetThreadAck(1);
                s.PressButton(PSBTN_CANCEL);
                EXPECT_TRUE(ABoxSaid("Cannot close while tuning, press 'Stop' first."));
                EXPECT_TRUE(s.IsModal());
                pLockIn->SetThreadAck(0);
                s.PressButton(PSBTN_CANCEL);
            });
    EXPECT_EQ(nResult, IDCANCEL);
    SetElectronics(nullptr);
}

TEST_F(WizardPropertySheetTest, TheApproachResultsSetTheStepAndTellTheUserOnlyOfAnError)
{
    WithDocument();
    m_iAnswer = IDNO;
    CWizardPropertySheet sheet(WIZARD_STEP_APPROACH, true);
    Run(sheet,
        [this](CWizardPropertySheet& s)
        {
            auto* pPage = dynamic_cast<CWizardPropertyPageApproach*>(s.GetActivePage());
            ASSERT_NE(pPage, nullptr);
            auto* pButton = static_cast<CButton*>(pPage->GetDlgItem(IDC_BUTTON_APPROACH));
            ASSERT_NE(pButton, nullptr);
            m_arrBoxes.clear();
            // Again: only the step's flag is cleared.
            s.SetPageDone(WIZARD_STEP_APPROACH, true, true);
            pButton->SetCheck(1);
            pPage->OnResult(CFullAutoApproachInterface::RESULT_AGAIN);
            EXPECT_FALSE(s.IsPageDone(WIZARD_STEP_APPROACH, true));
            EXPECT_EQ(pButton->GetCheck(), 1);
            // Stop resets the button without a word.
            pPage->OnResult(CFullAutoApproachInterface::RESULT_STOP);
            EXPECT_EQ(pButton->GetCheck(), 0);
            EXPECT_TRUE(m_arrBoxes.empty());
            // In range: the step done and the user told.
            pPage->OnResult(CFullAutoApproachInterface::RESULT_IN_RANGE);
            EXPECT_TRUE(s.IsPageDone(WIZARD_STEP_APPROACH, true));
            EXPECT_TRUE(ABoxSaid("The system is in range!"));
            pPage->OnResult(CFullAutoApproachInterface::RESULT_ERROR);
            EXPECT_FALSE(s.IsPageDone(WIZARD_STEP_APPROACH, true));
            EXPECT_TRUE(ABoxSaid("The system is not able to get in range!"));
        });
}

TEST_F(WizardPropertySheetTest, TheApproachStepShowsThePiezosElongationAndTheApproachCurve)
{
    WithDocument();
    CWizardPropertySheet sheet(WIZARD_STEP_APPROACH, true);
    Run(sheet,
        [](CWizardPropertySheet& s)
        {
            auto* pPage = dynamic_cast<CWizardPropertyPageApproach*>(s.GetActivePage());
            ASSERT_NE(pPage, nullptr);
            CButtonMaxMinLevel& bar = pPage->GetZBar();
            ASSERT_NE(bar.GetSafeHwnd(), nullptr);
            EXPECT_EQ(pPage->GetDlgItem(IDC_BUTTON_APPROACH_BAR), &bar);
            EXPECT_TRUE(bar.m_bVertical);
            // Green while idle, pale while it approaches.
            EXPECT_EQ(bar.GetBarColor(), CDialogMotor::Z_BAR_IDLE_COLOUR);
            pPage->m_bApproaching = true;
            pPage->DrawHostZBar();
            EXPECT_EQ(bar.GetBarColor(), CDialogMotor::Z_BAR_BUSY_COLOUR);
            pPage->m_bApproaching = false;
            // The preview shows voltage against time.
            const auto* pCurve = dynamic_cast<const CCurve*>(pPage->GetCurvePreview().GetGraph());
            ASSERT_NE(pCurve, nullptr);
            EXPECT_EQ(pCurve->GetXUnit(), "s");
            EXPECT_EQ(pCurve->GetYUnit(), "V");
        });
}

TEST_F(WizardPropertySheetTest, TheHeadStepsPicturesFollowTheChoicesAndAreFoundAmongTheResources)
{
    CWizardPropertySheet sheet;
    Run(sheet,
        [](CWizardPropertySheet& s)
        {
            s.SetActivePage(s.MapPage(WIZARD_STEP_HEAD));
            auto* pPage = dynamic_cast<CWizardPropertyPageHead*>(s.GetActivePage());
            ASSERT_NE(pPage, nullptr);
            // Every choice shows a picture of the program's resources (the scanner's needs the
            // frame's scanner sets: the tour shows it).
            for (const int nID : {IDC_IMAGE_AFM, IDC_IMAGE_STM, IDC_IMAGE_TIP, IDC_IMAGE_SAMPLE})
                EXPECT_NE(pPage->GetDlgItem(nID)->SendMessage(BM_GETIMAGE, IMAGE_ICON, 0), 0) << nID;
            const struct
            {
                void (CWizardPropertyPageHead::*pfnClick)();
                UINT nAFM;
                UINT nSTM;
                UINT nTip;
                UINT nSample;
            } CLICKS[] = {
                {&CWizardPropertyPageHead::OnImageAFM, IDB_BITMAP_AFM2, IDB_BITMAP_STM, IDB_BITMAP_TIP_ON,
                 IDB_BITMAP_SAMPLE_ON},
                {&CWizardPropertyPageHead::OnImageSTM, IDB_BITMAP_AFM, IDB_BITMAP_STM2, IDB_BITMAP_TIP_ON,
                 IDB_BITMAP_SAMPLE_ON},
                {&CWizardPropertyPageHead::OnImageTip, IDB_BITMAP_AFM, IDB_BITMAP_STM2, IDB_BITMAP_TIP_OFF,
                 IDB_BITMAP_SAMPLE_ON},
                {&CWizardPropertyPageHead::OnImageSample, IDB_BITMAP_AFM, IDB_BITMAP_STM2, IDB_BITMAP_TIP_OFF,
                 IDB_BITMAP_SAMPLE_OFF},
            };
            for (const auto& click : CLICKS)
            {
                (pPage->*click.pfnClick)();
                EXPECT_EQ(pPage->GetHeadPicture(false), click.nAFM);
                EXPECT_EQ(pPage->GetHeadPicture(true), click.nSTM);
                EXPECT_EQ(pPage->GetChangePicture(false), click.nTip);
                EXPECT_EQ(pPage->GetChangePicture(true), click.nSample);
            }
        });
}

TEST_F(WizardPropertySheetTest, EveryStepThatIsExplainedInPicturesShowsThemBesideItsWordsAndCoversNothing)
{
    CWizardPropertySheet sheet;
    Run(sheet,
        [](CWizardPropertySheet& s)
        {
            struct Steps_t
            {
                const char* pszPage;
                std::vector<int> arrSteps;
            };
            int iPages = 0;
            for (int i = 0; i < s.GetPageCount(); ++i)
            {
                CWizardPropertyPage* pPage = s.GetWizardPage(i, false);
                Steps_t steps;
                if (dynamic_cast<CWizardPropertyPageLaser*>(pPage))
                    steps = {"laser",
                             {IDC_STATIC_LASER_STEP_1, IDC_STATIC_LASER_STEP_2, IDC_STATIC_LASER_STEP_3,
                              IDC_STATIC_LASER_STEP_4, IDC_STATIC_LASER_STEP_5}};
                else if (dynamic_cast<CWizardPropertyPageSample*>(pPage))
                    steps = {"sample",
                             {IDC_STATIC_SAMPLE_STEP_1, IDC_STATIC_SAMPLE_STEP_2, IDC_STATIC_SAMPLE_STEP_3}};
                else if (dynamic_cast<CWizardPropertyPageDynamic*>(pPage))
                    steps = {
                        "dynamic",
                        {IDC_STATIC_DYNAMIC_STEP_1, IDC_STATIC_DYNAMIC_STEP_2, IDC_STATIC_DYNAMIC_STEP_3}};
                else if (dynamic_cast<CWizardPropertyPageApproach*>(pPage))
                    steps = {
                        "approach",
                        {IDC_STATIC_APPROACH_STEP_1, IDC_STATIC_APPROACH_STEP_2, IDC_STATIC_APPROACH_STEP_3}};
                else if (dynamic_cast<CWizardPropertyPageTopo*>(pPage))
                    steps = {"topography",
                             {IDC_STATIC_TOPO_STEP_1, IDC_STATIC_TOPO_STEP_2, IDC_STATIC_TOPO_STEP_3}};
                else
                    continue;
                SCOPED_TRACE(steps.pszPage);
                ++iPages;
                for (const int nID : steps.arrSteps)
                {
                    CWnd* pStep = pPage->GetDlgItem(nID);
                    ASSERT_NE(pStep, nullptr) << nID;
                    EXPECT_NE(pStep->SendMessage(BM_GETIMAGE, IMAGE_ICON, 0), 0) << nID;
                }
                // No control lies over another (the topography's group box encloses its rows).
                std::vector<CWnd*> arrControls;
                CWnd* pFirst = pPage->GetWindow(GW_CHILD);
                for (CWnd* pChild = pFirst; pChild;)
                {
                    if (pChild->GetDlgCtrlID() != static_cast<int>(IDC_STATIC_TOPO_DATA))
                        arrControls.push_back(pChild);
                    pChild = pChild->GetWindow(GW_HWNDNEXT);
                    if (pChild == pFirst)
                        break;
                }
                const auto RectOf = [pPage](CWnd* pControl)
                {
                    CRect rect;
                    pControl->GetWindowRect(&rect);
                    pPage->ScreenToClient(&rect);
                    return rect;
                };
                for (std::size_t a = 0; a < arrControls.size(); ++a)
                    for (std::size_t b = a + 1; b < arrControls.size(); ++b)
                    {
                        const CRect first = RectOf(arrControls[a]);
                        const CRect second = RectOf(arrControls[b]);
                        EXPECT_FALSE(first.left < second.right && second.left < first.right &&
                                     first.top < second.bottom && second.top < first.bottom)
                            << arrControls[a]->GetDlgCtrlID() << " covers " << arrControls[b]->GetDlgCtrlID();
                    }
            }
            EXPECT_EQ(iPages, 5) << "the sheet before the acquisition has every step explained in pictures";
        });
}
