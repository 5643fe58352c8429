#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerSettings.h"
#include "common/ProgramFolderTest.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogRestorable.h"
#include "controls/NumericColorEdit.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/IniFile.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"

namespace
{
// A first start with nothing but the shipped settings, on the simulated board and unit; every box
// is answered Yes or OK and its text kept.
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
                return (params.uType & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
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

    // Update with a size of 500 nm: the scan runs with it.
    void StartA500NmScan()
    {
        Type("Size", 500.0);
        m_pBar->SendMessage(WM_COMMAND, IDSEND, 0);
        PumpPendingMessages();
    }
    // The files of the saving options' folder, "Data" of the program folder.
    std::vector<std::filesystem::path> SavedFiles() const
    {
        std::vector<std::filesystem::path> arrFiles;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path() / "Data", error))
            if (entry.is_regular_file())
                arrFiles.push_back(entry.path());
        return arrFiles;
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

// The start itself applies the scan bar's values and sets the scan going: lines come with no
// Update pressed.
TEST_F(FreshInstallScanTest, TheStartSetsTheScanGoingWithNoUpdate)
{
    const CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    EXPECT_EQ(pThread->GetAction(), THREAD_DO_SCANXY);
    const int iStart = pThread->GetCurrentLine();
    EXPECT_TRUE(PumpMessagesUntil([&] { return std::abs(pThread->GetCurrentLine() - iStart) >= 4; }, 20000))
        << "from line " << iStart << " to " << pThread->GetCurrentLine();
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

TEST_F(FreshInstallScanTest, AScanOfTheSimulatedBoardIsSavedAndReopensWithItsSizeAndSurface)
{
    // The shipped layout finds the default topography channel for its main view.
    std::vector<CImageSTMAcquired*> arrImages;
    std::vector<CChannelInput*> arrChannels;
    GetChannelsViewerManager()->GetDisplayedImages(arrImages, arrChannels);
    ASSERT_EQ(arrChannels.size(), 1u);
    ASSERT_NE(arrChannels[0], nullptr);
    EXPECT_EQ(arrChannels[0]->GetName(), "Topography");

    Type("Size", 500.0);
    Type("Frequency", 50.0);
    Spin(IDC_SCROLL_POINTS, SB_LINERIGHT);
    Spin(IDC_SCROLL_POINTS, SB_LINELEFT);
    ASSERT_EQ(m_pBar->GetEditByName("Points")->GetValue(), 128.0);
    // Update gives the running scan its new size, points and speed.
    m_pBar->SendMessage(WM_COMMAND, IDSEND, 0);
    const CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pThread->GetCurrentLine() >= 8; }, 20000));
    ASSERT_EQ(arrImages[0]->GetRows(), 128);
    ASSERT_EQ(arrImages[0]->GetColumns(), 128);

    // Saved at the end of the frame, under the saving options' name in "Data": the forward
    // topography, "MyFile_0000.f.top".
    m_pBar->SendMessage(WM_COMMAND, IDSAVE, 0);
    const std::filesystem::path data = m_folder.Path() / "Data";
    std::filesystem::path saved;
    const auto found = [&]
    {
        std::error_code error;
        // The save writes a temporary file first and renames it when complete.
        for (const auto& entry : std::filesystem::directory_iterator(data, error))
            if (entry.is_regular_file() && entry.path().extension() == ".top")
                saved = entry.path();
        return !saved.empty();
    };
    ASSERT_TRUE(PumpMessagesUntil(found, 60000));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !GetMicro()->m_bSaveImageToDisk.load(); }, 20000));
    EXPECT_FALSE(Shown("Could not save"));

    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(saved.string().c_str()));
    ASSERT_NE(pDoc, nullptr);
    auto* pImage = dynamic_cast<CImageSTM*>(pDoc->GetGraph());
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 128);
    ASSERT_EQ(pImage->GetColumns(), 128);
    EXPECT_NEAR(pImage->GetXAmplitude().GetValue("nm"), 500.0, 1e-9);
    EXPECT_NEAR(pImage->GetYAmplitude().GetValue("nm"), 500.0, 1e-9);
    // The surface's bumps lie 125 nm apart: four periods cross the middle row's mean eight times.
    const int iRow = 64;
    double lfMean = 0.0;
    for (int c = 0; c < 128; ++c)
        lfMean += pImage->m_mxData[iRow][c] / 128.0;
    int iCrossings = 0;
    for (int c = 1; c < 128; ++c)
        if ((pImage->m_mxData[iRow][c - 1] - lfMean) * (pImage->m_mxData[iRow][c] - lfMean) < 0.0)
            ++iCrossings;
    EXPECT_NEAR(iCrossings, 8, 1);
}

TEST_F(FreshInstallScanTest, TheStartOpensTheMainChannelWindowWhereTheLinesAreDrawnAndTheFinishClosesIt)
{
    auto* pScreen = dynamic_cast<CGeneralScreenView*>(m_pFrame->GetChannelViewer(0));
    ASSERT_NE(pScreen, nullptr) << "the start opened no general screen";
    CFrameWnd* pChild = pScreen->GetParentFrame();
    ASSERT_NE(pChild, nullptr);
    const HWND hChild = pChild->GetSafeHwnd();
    CString strTitle;
    pChild->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, GENERAL_SCREEN_TITLE);
    EXPECT_TRUE(pScreen->IsInitialised());
    // Its window is saved with the frame and the scan starts unpaused.
    ASSERT_NE(pScreen->GetWindowSettings(0), nullptr);
    EXPECT_TRUE(pScreen->GetWindowSettings(0)->IsSave());
    EXPECT_FALSE(GetMicro()->IsPaused());

    StartA500NmScan();
    const CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    // The lines come to the window one after the other.
    ASSERT_TRUE(PumpMessagesUntil([&] { return pScreen->GetLastLineDrawn() >= 4; }, 20000));
    const int iDrawn = pScreen->GetLastLineDrawn();
    ASSERT_TRUE(PumpMessagesUntil([&] { return pScreen->GetLastLineDrawn() > iDrawn; }, 20000));

    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetChannelViewer(0), nullptr);
    EXPECT_EQ(CWnd::FromHandle(hChild), nullptr) << "the general screen outlived the acquisition";
    // Its placement is kept for the next start.
    EXPECT_FALSE(GetIniFile()->GetString(WINDOW_PLACEMENTS_SECTION, GENERAL_SCREEN_PLACEMENT_KEY).IsEmpty());
}

TEST_F(FreshInstallScanTest, TheMenusStopHoldsTheScanSaveWritesAtOnceAndGoResumes)
{
    StartA500NmScan();
    auto* pScreen = dynamic_cast<CGeneralScreenView*>(m_pFrame->GetChannelViewer(0));
    ASSERT_NE(pScreen, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pScreen->GetLastLineDrawn() >= 4; }, 20000));

    m_pFrame->SendMessage(WM_COMMAND, ID_CHANNEL_STOP_GO, 0);
    PumpPendingMessages();
    CMicro* pMicro = GetMicro();
    ASSERT_TRUE(pMicro->IsPaused());
    EXPECT_TRUE(pMicro->m_bAcquisitionStopped.load());
    EXPECT_EQ(GetThreadDSP()->GetAction(), THREAD_DO_NOTHING);
    // No line is drawn while the scan is held.
    const int iHeld = pScreen->GetLastLineDrawn();
    (void)PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(pScreen->GetLastLineDrawn(), iHeld);

    // Save on a stopped scan writes the acquired images now, not at a frame's end.
    ASSERT_TRUE(SavedFiles().empty());
    m_pBar->SendMessage(WM_COMMAND, IDSAVE, 0);
    PumpPendingMessages();
    const std::vector<std::filesystem::path> arrSaved = SavedFiles();
    ASSERT_FALSE(arrSaved.empty());
    EXPECT_FALSE(Shown("Could not save"));
    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(arrSaved.front().string().c_str()));
    ASSERT_NE(pDoc, nullptr);
    auto* pImage = dynamic_cast<CImageSTM*>(pDoc->GetGraph());
    ASSERT_NE(pImage, nullptr);
    EXPECT_NEAR(pImage->GetXAmplitude().GetValue("nm"), 500.0, 1e-9);

    // The same command goes on with the scan.
    m_pFrame->SendMessage(WM_COMMAND, ID_CHANNEL_STOP_GO, 0);
    PumpPendingMessages();
    EXPECT_FALSE(pMicro->IsPaused());
    EXPECT_EQ(GetThreadDSP()->GetAck(), THREAD_DO_SCANXY);
    EXPECT_TRUE(PumpMessagesUntil([&] { return pScreen->GetLastLineDrawn() != iHeld; }, 20000));
}
} // namespace
