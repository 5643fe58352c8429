#include <gtest/gtest.h>

#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "common/LogLines.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "controls/CustomTabCtrl.h"
#include "controls/NumericColorEdit.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/FrameWnd.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogSpectroscopyImagingGeneral.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "spectroscopy/DialogSpectroscopyImagingSpectroscopy.h"
#include "spectroscopy/DialogSpectroscopyImagingTopography.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "spectroscopy/SpectroscopyImagingMessages.h"

namespace
{
using S = CDialogSpectroscopyImagingSpectroscopy;

// The program acquiring on the simulated board and unit with an AFM head, its spectroscopy-imaging
// bar shown; every box answered OK and its text kept.
class SpectroscopyImagingBarTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrBoxes, IDOK);
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        ASSERT_TRUE(StartProgram("SpectroscopyImagingBar"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pFrame->SendMessage(WM_COMMAND, ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS, 0);
        m_pBar = GetDialogSpectroscopyImagingSettings();
        ASSERT_NE(m_pBar, nullptr);
        m_pSettings = GetSpectroscopyImagingSettings();
        ASSERT_NE(m_pSettings, nullptr);
        m_pSpectroscopy = m_pBar->GetSpectroscopyPage();
        m_pTopography = m_pBar->GetTopographyPage();
        m_pGeneral = m_pBar->GetGeneralPage();
        ASSERT_TRUE(m_pSpectroscopy && m_pTopography && m_pGeneral);
    }
    void TearDown() override
    {
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }
    // A control of a page clicked as the user does.
    static void Click(CWnd* pPage, UINT nID)
    {
        if (CWnd* pItem = pPage->GetDlgItem(static_cast<int>(nID)))
            pPage->CheckDlgButton(static_cast<int>(nID),
                                  pPage->IsDlgButtonChecked(static_cast<int>(nID)) ? 0 : 1);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
    }
    // A value typed into an edit of a page, which tells its page.
    static void Type(CWnd* pPage, CNumericColorEdit* pEdit, double lfValue)
    {
        pEdit->SetValue(lfValue);
        pPage->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    CSpectroscopyImagingAcquisitionView* ForwardView() const
    {
        return dynamic_cast<CSpectroscopyImagingAcquisitionView*>(
            m_pFrame->GetSpectroscopyImagingAcquisitionView(1));
    }

    std::vector<CString> m_arrBoxes;
    CHeadSettings m_head;
    CMainDAFrame* m_pFrame = nullptr;
    CDialogSpectroscopyImagingSettings* m_pBar = nullptr;
    CSpectroscopyImagingSettings* m_pSettings = nullptr;
    CDialogSpectroscopyImagingSpectroscopy* m_pSpectroscopy = nullptr;
    CDialogSpectroscopyImagingTopography* m_pTopography = nullptr;
    CDialogSpectroscopyImagingGeneral* m_pGeneral = nullptr;
};
} // namespace

TEST_F(SpectroscopyImagingBarTest, TheBarShowsItsPagesAndItsActiveButtonSwitchesTheMapOnTheBoardAndOff)
{
    EXPECT_TRUE(m_pBar->IsWindowVisible());
    ASSERT_EQ(m_pBar->GetTabs()->GetPageCount(), 3);
    EXPECT_FALSE(m_pSettings->m_bActive);
    EXPECT_NE(m_pBar->GetTotalTimeText().Find("Total Time: "), -1) << m_pBar->GetTotalTimeText().GetString();
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    EXPECT_TRUE(m_pSettings->m_bActive) << (m_arrBoxes.empty() ? "" : m_arrBoxes.back().GetString());
    CView* pView = m_pFrame->GetSpectroscopyImagingAcquisitionView(1);
    ASSERT_NE(pView, nullptr);
    CString strTitle;
    pView->GetParentFrame()->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "CITS Acquisition Viewer");
    EXPECT_TRUE(pView->GetParentFrame()->IsWindowVisible());
    // The data sets take the scan's shape.
    const CImageSpectroscopyImagingAcquired* pData = GetDADoc()->GetSpectroscopyImagingData(0, 0);
    EXPECT_EQ(pData->GetNumberOfRows(), m_pSettings->GetTopographyPoints());
    EXPECT_EQ(pData->GetNumberOfPointsPerRamp(), m_pSettings->GetRampPoints());
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, BN_CLICKED), 0);
    EXPECT_FALSE(m_pSettings->m_bActive);
    EXPECT_EQ(m_pFrame->GetSpectroscopyImagingAcquisitionView(1), nullptr);
    EXPECT_EQ(m_pFrame->GetSpectroscopyImagingAcquisitionView(2), nullptr);
}
