#include <gtest/gtest.h>

#include <vector>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

namespace
{
// A first start with nothing but the shipped settings, on the simulated board and unit; every box
// is answered OK and its text kept.
class FreshInstallScanTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrTexts.push_back(params.strText);
                return IDOK;
            });
        ASSERT_TRUE(StartProgram("FreshInstallScan"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->SendMessage(WM_COMMAND, ID_ACQUISITION_START, 0);
        PumpPendingMessages();
        m_pBar = m_pFrame->m_pTopoDlgBar;
        ASSERT_NE(m_pBar, nullptr);
        ASSERT_NE(GetTopo(), nullptr);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    bool Shown(const char* pszText) const
    {
        for (const CString& text : m_arrTexts)
            if (text.Find(pszText) >= 0)
                return true;
        return false;
    }
    void Type(const char* pszEdit, double lfValue)
    {
        CNumericColorEdit* pEdit = m_pBar->GetEditByName(pszEdit);
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(lfValue);
        m_pBar->SendMessage(WM_NUMERIC_FOCUS_LOST, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    void Spin(UINT nScrollID, int iCode)
    {
        CWnd* pScroll = m_pBar->GetDlgItem(nScrollID);
        ASSERT_NE(pScroll, nullptr);
        ASSERT_TRUE(pScroll->IsWindowEnabled());
        m_pBar->SendMessage(WM_HSCROLL, static_cast<WPARAM>(iCode),
                            reinterpret_cast<LPARAM>(pScroll->GetSafeHwnd()));
    }

    CMainDAFrame* m_pFrame = nullptr;
    CTopoDlgBar* m_pBar = nullptr;
    std::vector<CString> m_arrTexts;
};

TEST_F(FreshInstallScanTest, TheShippedScannerTakesA500NmScanOf128Points)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    ASSERT_NE(pPiezo, nullptr);
    EXPECT_GT(pPiezo->GetXCalibration(0.0), 0.0);
    EXPECT_GT(pPiezo->GetYCalibration(0.0), 0.0);
    EXPECT_NE(pPiezo->GetZCalibration(), 0.0);

    Type("Size", 500.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetEditByName("Size")->GetValue(), 500.0);
    // Points take the allowed values through the spin.
    Spin(IDC_SCROLL_POINTS, SB_LINERIGHT);
    EXPECT_EQ(m_pBar->GetEditByName("Points")->GetValue(), 256.0);
    Spin(IDC_SCROLL_POINTS, SB_LINELEFT);
    EXPECT_EQ(m_pBar->GetEditByName("Points")->GetValue(), 128.0);
    m_pBar->SendMessage(WM_COMMAND, IDSEND, 0);
    PumpPendingMessages();

    EXPECT_DOUBLE_EQ(GetTopo()->GetSize(), 500.0);
    EXPECT_EQ(GetTopo()->m_iPoints.load(), 128);
    EXPECT_FALSE(Shown("not allowed"));
}

TEST_F(FreshInstallScanTest, SaveArmsOnTheShippedLayout)
{
    ASSERT_NE(GetChannelsViewerManager(), nullptr);
    EXPECT_GE(GetChannelsViewerManager()->GetDisplayedImageCount(), 1);

    m_pBar->SendMessage(WM_COMMAND, IDSAVE, 0);
    PumpPendingMessages();
    EXPECT_FALSE(Shown("you have not selected any image to save"));
    ASSERT_NE(GetMicro(), nullptr);
    EXPECT_TRUE(GetMicro()->m_bSaveImageToDisk.load());
}
} // namespace
