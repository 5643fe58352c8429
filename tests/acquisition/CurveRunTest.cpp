#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CurveDisplayFixture.h"
#include "acquisition/AcquisitionPoints.h"
#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/FZSettings.h"
#include "acquisition/GCSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "acquisition/SavingOptions.h"
#include "common/ZoltAppTest.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/ImageHeader.h"
#include "foundation/Rounding.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"
#include "remote/RemoteControlThreadCommands.h"
#include "shell/RemoteControlAccessors.h"
#include "shell/RemoteControlCommandInfo.h"

namespace fs = std::filesystem;

namespace
{
constexpr DWORD TEST_BOUND_MS = 20000;

// The page's place: records what a run posts to its caller.
class CCallerWindow : public CWnd
{
public:
    std::vector<std::pair<UINT, WPARAM>> m_arrMessages;
    // Progress as the kind's sheet gets it: (action, value).
    std::vector<std::pair<WPARAM, LPARAM>> m_arrProgress;
    HANDLE m_hFinished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~CCallerWindow() override { CloseHandle(m_hFinished); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CURVE_ACQUISITION_STARTED || message == WM_CURVE_ACQUIRED ||
            message == WM_CURVE_ACQUISITION_FINISHED)
        {
            m_arrMessages.emplace_back(message, wParam);
            if (message == WM_CURVE_ACQUISITION_FINISHED)
                SetEvent(m_hFinished);
            return 0;
        }
        if (message == WM_PROGRESS_IN_STATUS)
        {
            m_arrProgress.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The curve-view page's place: on each curve the run reports it rebuilds the views from the
// arrays, and at the run's end it paints view 0's display curve into its window image, line 0 red
// over margins of 30 pixels (10 % of 300) around a plot of 340 x 240.
class CCurveViewStandIn : public CCallerWindow
{
public:
    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 300;
    static constexpr COLORREF RED = RGB(255, 0, 0);
    CFZDAData* m_pData = nullptr;
    std::vector<int> m_arrBuilt;

    CCurveViewStandIn()
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, WIDTH, HEIGHT);
        m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    ~CCurveViewStandIn() override { m_dc.SelectObject(m_pOld); }
    bool Near(int x, int y, COLORREF color) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (m_dc.GetPixel(x + dx, y + dy) == color)
                    return true;
        return false;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CURVE_ACQUIRED && m_pData)
        {
            m_pData->m_pSettings->m_pCurveDAArray->BuildAllViews(static_cast<int>(wParam) - 1, 0);
            m_arrBuilt.push_back(static_cast<int>(wParam) - 1);
        }
        if (message == WM_CURVE_ACQUISITION_FINISHED && m_pData)
            Paint();
        return CCallerWindow::WindowProc(message, wParam, lParam);
    }

private:
    void Paint()
    {
        CCurve* pCurve = m_pData->GetCurve(0);
        if (!pCurve)
            return;
        CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
        for (int i = 0; i < 4; ++i)
        {
            CCurveScaleSettings* pScale = pSettings->GetScaleSettings(i);
            pScale->SetMarginSize(10);
            pScale->SetScaleMode(CCurveScaleSettings::SCALE_MODE_MAX_MIN);
            // No axis lines over the points the line has on the plot's border.
            pScale->SetAxisShown(false);
            pScale->SetValuesShown(false);
            pScale->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LINEAR);
        }
        CCurveColorSettings* pColors = pSettings->GetUserColors();
        pColors->SetLineColor(0, RED);
        pColors->SetPenStyle(0, 0);
        pColors->SetPenWidth(0, 1);
        pSettings->SetLineStyle(0, 0);
        pCurve->ShowLine(0, true);
        pCurve->ShowLine(1, false);
        pCurve->ShowAverage(false);
        pCurve->UpdateLimits(false);
        SIZE size = {WIDTH, HEIGHT};
        pCurve->Draw(&m_dc, size, POINT{0, 0}, false);
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

// What the run posts to the acquisition frame and the main channel viewer; the message boxes'
// records are kept to be shown later, as the frame would.
struct PostRecord_t
{
    CRITICAL_SECTION section;
    std::vector<std::pair<UINT, WPARAM>> arrViewer;
    std::vector<std::unique_ptr<CAfxMessageBoxInfo>> arrBoxes;
    PostRecord_t() { InitializeCriticalSection(&section); }
};
PostRecord_t& Record()
{
    static PostRecord_t record;
    return record;
}
BOOL RecordPost(int iWindow, UINT message, WPARAM wParam, LPARAM)
{
    PostRecord_t& record = Record();
    EnterCriticalSection(&record.section);
    if (message == WM_SHOW_MESSAGE_BOX)
        record.arrBoxes.emplace_back(reinterpret_cast<CAfxMessageBoxInfo*>(wParam));
    else if (iWindow == DSP_WINDOW_MAIN_CHANNEL_VIEWER)
        record.arrViewer.emplace_back(message, wParam);
    LeaveCriticalSection(&record.section);
    return TRUE;
}

// An FZ run of the display data's settings on the scripted board: 16 points each way, 1 sample,
// Z from 0 up 100 nm and back 100 nm.
class CurveRunTest : public CurveDAArrayBuildTest
{
protected:
    void SetUp() override
    {
        m_pApp = std::make_unique<CZoltApp>();
        CurveDAArrayBuildTest::SetUp();
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_topo.m_lfXYGain = 1.0;
        SetActivePiezoSettings(&m_piezo);
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ClearRecord();
        SetDspWindowPoster(RecordPost);
        ASSERT_TRUE(m_window.Create(nullptr, "caller", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
        SetDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, m_window.GetSafeHwnd());
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        InstallBoard(5000);
        CCurveAcqSettings& s = Settings();
        s.m_iNumberOfCurves = s.m_iNumberOfCurvesToAcquire = 3;
        s.m_iNumberOfPoints = 16;
        s.m_iNumberOfSamples = 1;
        s.m_lfInitialValue = 100.0;
        s.m_lfFinalValue = 100.0;
        s.m_bFirstForward = true;
        s.m_bForwardAndBackward = true;
        CCurveAcqSettings::s_bDontShowIVLimitMessage = false;
    }
    void TearDown() override
    {
        Settings().StopAndIdle();
        SetDsp(nullptr);
        m_pBoard.reset();
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, nullptr);
        SetDspWindowPoster(nullptr);
        SetCurveSheet(CURVE_KIND_FZ, nullptr, false);
        SetMainChannelViewerAcquisitionPoints(nullptr);
        m_window.DestroyWindow();
        ClearRecord();
        CCurveAcqSettings::s_bDontShowIVLimitMessage = false;
        SetActivePiezoSettings(nullptr);
        CurveDAArrayBuildTest::TearDown();
        m_pApp.reset();
    }
    static int CountLog(const char* pszText)
    {
        int iCount = 0;
        for (const CString& line : LogLines())
            if (line.Find(pszText) >= 0)
                iCount++;
        return iCount;
    }
    // The log takes its lines on a thread of its own: waits, bounded, for iCount of them.
    static bool WaitForLog(const char* pszText, int iCount)
    {
        const ULONGLONG ulEnd = GetTickCount64() + TEST_BOUND_MS;
        while (CountLog(pszText) < iCount)
        {
            if (GetTickCount64() >= ulEnd)
                return false;
            Sleep(5);
        }
        return CountLog(pszText) == iCount;
    }
    CScriptedDsp& InstallBoard(DWORD dwTimeoutMs)
    {
        SetDsp(nullptr);
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = dwTimeoutMs;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        EXPECT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        return *m_pBoard;
    }
    static void ClearRecord()
    {
        PostRecord_t& record = Record();
        EnterCriticalSection(&record.section);
        record.arrViewer.clear();
        record.arrBoxes.clear();
        LeaveCriticalSection(&record.section);
    }
    static std::vector<std::pair<UINT, WPARAM>> ViewerPosts()
    {
        EnterCriticalSection(&Record().section);
        auto arrPosts = Record().arrViewer;
        LeaveCriticalSection(&Record().section);
        return arrPosts;
    }
    static size_t BoxCount()
    {
        EnterCriticalSection(&Record().section);
        const size_t n = Record().arrBoxes.size();
        LeaveCriticalSection(&Record().section);
        return n;
    }
    // Delivers what was posted to the test's windows.
    static void PumpMessages()
    {
        HANDLE hNever = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        WaitForSingleObjectWithEvents(hNever, 50);
        CloseHandle(hNever);
    }
    // Prepares and waits for the worker's end, the GUI's events going on meanwhile.
    void RunCurves()
    {
        m_window.m_arrMessages.clear();
        ResetEvent(m_window.m_hFinished);
        Settings().PrepareAcquisition(m_window.GetSafeHwnd());
        // A worker stopped at once either never started or already ran to its end, its messages
        // then still queued: they are delivered before the run counts as refused.
        if (Settings().m_pThread->IsStopped() &&
            WaitForSingleObjectWithEvents(m_window.m_hFinished, 50) != WAIT_OBJECT_0)
            return;
        ASSERT_EQ(WaitForSingleObjectWithEvents(m_window.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);
        const ULONGLONG ulEnd = GetTickCount64() + TEST_BOUND_MS;
        while (!Settings().m_pThread->IsStopped() && GetTickCount64() < ulEnd)
            Sleep(5);
        ASSERT_TRUE(Settings().m_pThread->IsStopped());
    }
    // The caller's messages as (message, wParam) of a run that stored iCurves curves.
    static std::vector<std::pair<UINT, WPARAM>> Expected(int iCurves)
    {
        std::vector<std::pair<UINT, WPARAM>> arrMessages = {{WM_CURVE_ACQUISITION_STARTED, 0}};
        for (int i = 1; i <= iCurves; i++)
            arrMessages.emplace_back(WM_CURVE_ACQUIRED, static_cast<WPARAM>(i));
        arrMessages.emplace_back(WM_CURVE_ACQUISITION_FINISHED, 0);
        return arrMessages;
    }
    // The run left the board idle and the settings at rest.
    void ExpectEndSteps() const
    {
        EXPECT_EQ(Settings().m_iAcquisitionState, CURVE_STATE_IDLE);
        EXPECT_EQ(m_dpram.GetDPRamAction(), DO_NOTHING);
        const auto arrTransfers = m_pBoard->GetTransfers();
        int iLastAction = -1;
        for (const auto& [iIndex, iValue] : arrTransfers)
            if (iIndex == DPRAM_WORD_ACTION)
                iLastAction = iValue;
        EXPECT_EQ(iLastAction, DO_NOTHING);
    }
    // Every acquired channel of the first iCurves curves holds the board's samples.
    void ExpectSamples(int iCurves) const
    {
        const CCurveDAArray& array = *Settings().m_pCurveDAArray;
        for (int i = 0; i < iCurves; i++)
            for (int c = 0; c < CURVE_ACQUIRED_BUFFERS; c++)
                for (int p = 0; p < 16; p++)
                {
                    ASSERT_EQ(array.GetValue(i, c, p), CScriptedDsp::SyntheticForceCurve(c, i, p, 16, true))
                        << i << " " << c << " " << p;
                    ASSERT_EQ(array.GetBackwardValue(i, c, p),
                              CScriptedDsp::SyntheticForceCurve(c, i, p, 16, false))
                        << i << " " << c << " " << p;
                }
    }
    CCurveAcqSettings& Settings() const { return *m_pData->m_pSettings; }

    std::unique_ptr<CZoltApp> m_pApp;
    CPiezoSettings m_piezo;
    CCallerWindow m_window;
    CMicro m_micro;
    CDPRam m_dpram;
    std::unique_ptr<CScriptedDsp> m_pBoard;
};
} // namespace

TEST_F(CurveRunTest, ThreeForceCurvesComeFromTheBoardIntoTheArraysAndTheFiles)
{
    m_pBoard->ScriptCurveRun({});
    RunCurves();
    EXPECT_EQ(m_window.m_arrMessages, Expected(3));
    ExpectEndSteps();
    CCurveAcqSettings& s = Settings();
    EXPECT_TRUE(s.m_bAllCurvesAcquired);
    // The block as tabled, and as the board holds it.
    const int* w = s.m_pRampBlock->m_iWords;
    EXPECT_EQ(w[6], 3);
    EXPECT_EQ(w[7], 16);
    EXPECT_EQ(w[19], 1);
    EXPECT_EQ(w[35], -1);
    EXPECT_EQ(w[45], CURVE_KIND_FZ);
    EXPECT_EQ(w[16], 1);
    EXPECT_EQ(w[17], 1);
    EXPECT_EQ(w[4], RoundToNearestInt(m_micro.ZNanometersToDAC(100.0, false, false)));
    for (int k = 3; k < CURVE_RAMP_BLOCK_WORDS; k++)
        EXPECT_EQ(m_dpram.GetDPRamTable(k), w[k]) << k;
    // Both ramps' counts from table words 1 and 2, the samples pair by pair, sign-extended.
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(s.GetForwardPoints(i), 16);
        EXPECT_EQ(s.GetBackwardPoints(i), 16);
        const CCurveAcquisitionInitialState state = s.GetInitialState(i);
        EXPECT_DOUBLE_EQ(state.m_lfBias, m_micro.BiasDACToMillivolts(1638));
        EXPECT_DOUBLE_EQ(state.m_position.x.GetValue("nm"), m_micro.XDACToNanometers(1000 + 10 * i));
    }
    ExpectSamples(3);
    // The adhesion dip of the way back lies below zero, the contact slope rises to the end.
    EXPECT_LT(s.m_pCurveDAArray->GetBackwardValue(0, 0, 7), 0.0f);
    EXPECT_GT(s.m_pCurveDAArray->GetValue(0, 0, 15), s.m_pCurveDAArray->GetValue(0, 0, 12));
    EXPECT_TRUE(ViewerPosts().empty()) << "no acquisition points were sent";

    // Saved under the acquisition's names: every curve, then the average; each reads back equal.
    CSavingOptions options;
    options.SetFolder(m_folder.Path().string().c_str());
    options.SetName("tip");
    options.SetNumber("0007");
    SetSavingOptions(&options);
    CFZSavingOptions saving(CURVE_KIND_NAME_FZ);
    saving.SetSaveFlags(0, CFZSavingOptions::SAVE_CURVES | CFZSavingOptions::SAVE_AVERAGE);
    saving.SaveCurves(true, false, false, -1, false);
    SetSavingOptions(nullptr);
    ASSERT_FALSE(m_arrMessages.empty());
    EXPECT_EQ(m_arrMessages.back(), "Saved successfully");
    EXPECT_EQ(options.GetNumber(), "0011");
    for (int i = 0; i < 3; i++)
    {
        CString strName;
        strName.Format("tip_%04d_Normal Force.fz.cur", 7 + i);
        const std::unique_ptr<CCurve> pRead = ReadCurveFile(m_folder.Path() / strName.GetString());
        ASSERT_NE(pRead, nullptr) << strName.GetString();
        EXPECT_TRUE(pRead->IsCurveFZ());
        ASSERT_EQ(pRead->GetNumberOfLines(), 2);
        ASSERT_EQ(pRead->GetNumberOfPoints(-1), 16);
        for (int p = 0; p < 16; p++)
        {
            EXPECT_EQ(static_cast<float>(pRead->GetY(0, p)),
                      Scaled(CScriptedDsp::SyntheticForceCurve(0, i, p, 16, true)));
            // The way back is drawn from its last point to its first.
            EXPECT_EQ(static_cast<float>(pRead->GetY(1, 15 - p)),
                      Scaled(CScriptedDsp::SyntheticForceCurve(0, i, p, 16, false)));
        }
        EXPECT_EQ(pRead->GetXUnit(), "nm");
        EXPECT_EQ(pRead->GetYUnit(), "V");
        CImageHeader& h = *pRead->GetHeader();
        EXPECT_EQ(h.GetNumber("Control", "Index of this Curve"), i + 1.0);
        EXPECT_EQ(h.GetNumber("Control", "Number of Curves in this serie"), 3.0);
        EXPECT_NEAR(h.GetNumber("Control", "Z initial value (nm)"), s.GetInitialState(i).m_lfZ, 1e-5);
    }
    const std::unique_ptr<CCurve> pAverage =
        ReadCurveFile(m_folder.Path() / "tip_0010_Normal Force_Avg.fz.cur");
    ASSERT_NE(pAverage, nullptr);
    EXPECT_EQ(pAverage->GetHeader()->GetString("Control", "Index of this Curve"), "Average");
}

namespace
{
// A board that fails a run in one way, and how far the run got.
TEST_F(CurveRunTest, ThePageInTheCallersPlaceDrawsViewZerosCurveWhereItsScalesSay)
{
    CCurveViewStandIn page;
    page.m_pData = m_pData.get();
    ASSERT_TRUE(page.Create(nullptr, "curve view", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    m_pBoard->ScriptCurveRun({});
    // The run may be over before the next line looks (a short script on a busy machine): its
    // curves, built for the page, show that it ran.
    Settings().PrepareAcquisition(page.GetSafeHwnd());
    ASSERT_EQ(WaitForSingleObjectWithEvents(page.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);
    EXPECT_EQ(page.m_arrBuilt, (std::vector<int>{0, 1, 2}));
    CCurve* pCurve = m_pData->GetCurve(0);
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 16);
    EXPECT_EQ(pCurve->GetLeftMargin(CCurveViewStandIn::WIDTH, CCurveViewStandIn::HEIGHT), 30);
    // View 0 shows the last curve's samples of its channel, in its unit.
    const CCurveDAArray& array = *Settings().m_pCurveDAArray;
    const int iSlot = m_pData->GetChannel(0)->GetMainDataIndex();
    const double lfFactor = CDsp::GetVoltsPerDACUnit() * m_pData->GetYFactor(0);
    double lfMinX = pCurve->GetX(0, 0), lfMaxX = lfMinX, lfMinY = pCurve->GetY(0, 0), lfMaxY = lfMinY;
    for (int i = 0; i < 16; i++)
    {
        EXPECT_FLOAT_EQ(static_cast<float>(pCurve->GetY(0, i)),
                        static_cast<float>(array.GetValue(2, iSlot, i) * lfFactor + m_pData->GetYOffset(0)))
            << i;
        lfMinX = std::min(lfMinX, pCurve->GetX(0, i));
        lfMaxX = std::max(lfMaxX, pCurve->GetX(0, i));
        lfMinY = std::min(lfMinY, pCurve->GetY(0, i));
        lfMaxY = std::max(lfMaxY, pCurve->GetY(0, i));
    }
    ASSERT_GT(lfMaxX, lfMinX);
    ASSERT_GT(lfMaxY, lfMinY);
    // Each point above the plot's bottom edge (its clip edge, where the free part of the ramp lies)
    // in the line's colour where the max-min scales put it.
    int iInside = 0;
    for (int i = 0; i < 16; i++)
    {
        const int x = 30 + RoundToNearestInt((pCurve->GetX(0, i) - lfMinX) * 340.0 / (lfMaxX - lfMinX));
        const int y = 270 - RoundToNearestInt((pCurve->GetY(0, i) - lfMinY) * 240.0 / (lfMaxY - lfMinY));
        if (y >= 270)
            continue;
        iInside++;
        EXPECT_TRUE(page.Near(x, y, CCurveViewStandIn::RED)) << i << " at " << x << ", " << y;
    }
    EXPECT_GE(iInside, 6);
    const ULONGLONG ulEnd = GetTickCount64() + TEST_BOUND_MS;
    while (!Settings().m_pThread->IsStopped() && GetTickCount64() < ulEnd)
        Sleep(5);
    page.DestroyWindow();
}

struct FailedRun_t
{
    const char* pszName;
    CScriptedDsp::CurveRunScript_t script;
    int iCurvesStored;
    const char* pszLog;
};

CScriptedDsp::CurveRunScript_t Script(bool bEcho, bool bHandshake, DWORD dwDelay, int iShortCurve)
{
    CScriptedDsp::CurveRunScript_t script;
    script.bEcho = bEcho;
    script.bHandshake = bHandshake;
    script.dwBlockDelayMs = dwDelay;
    script.iShortCurve = iShortCurve;
    return script;
}
} // namespace

TEST_F(CurveRunTest, ABoardThatFailsEndsTheRunThroughItsEndStepsWithinItsTimeOut)
{
    const FailedRun_t RUNS[] = {
        {"deaf", Script(false, true, 0, -1), 0, "The echo of DO_ACQUIRE_CURVES did not come within 300 ms"},
        {"no hand-shake", Script(true, false, 0, -1), 0, "The curve hand-shake did not come within 300 ms"},
        {"short block", Script(true, true, 0, 1), 1, "A curve block brought 191 of 192 words"},
        {"slow", Script(true, true, 1000, -1), 0, "0 of 3 curves came"},
    };
    for (const FailedRun_t& run : RUNS)
    {
        SCOPED_TRACE(run.pszName);
        InstallBoard(300).ScriptCurveRun(run.script);
        const int iLogged = CountLog(run.pszLog);
        const ULONGLONG ulStart = GetTickCount64();
        RunCurves();
        EXPECT_LT(GetTickCount64() - ulStart, 5000u);
        EXPECT_EQ(m_window.m_arrMessages, Expected(run.iCurvesStored));
        ExpectEndSteps();
        EXPECT_FALSE(Settings().m_bAllCurvesAcquired);
        EXPECT_TRUE(WaitForLog(run.pszLog, iLogged + 1)) << run.pszLog;
        ExpectSamples(run.iCurvesStored);
    }
    // Surplus words are ignored: every curve comes, equal to the board's samples.
    CScriptedDsp::CurveRunScript_t surplus;
    surplus.iSurplusWords = 5;
    InstallBoard(300).ScriptCurveRun(surplus);
    RunCurves();
    EXPECT_EQ(m_window.m_arrMessages, Expected(3));
    ExpectSamples(3);
}

TEST_F(CurveRunTest, CountsTheBuffersCannotHoldAreRefusedBeforeAnythingIsSent)
{
    struct Refusal_t
    {
        void (*pfnSet)(CCurveAcqSettings&);
        const char* pszMessage;
    };
    const Refusal_t REFUSALS[] = {
        {[](CCurveAcqSettings& s) { s.m_iNumberOfPoints = 4097; },
         "The number of points of a curve must lie between 1 and 4096."},
        {[](CCurveAcqSettings& s) { s.m_iNumberOfPoints = 0; },
         "The number of points of a curve must lie between 1 and 4096."},
        {[](CCurveAcqSettings& s) { s.m_iNumberOfCurvesToAcquire = 0; },
         "The number of curves must be at least 1."},
        {[](CCurveAcqSettings& s) { s.m_iNumberOfSamples = 0; }, "The number of samples must be at least 1."},
        {[](CCurveAcqSettings& s)
         {
             s.GetCurveWithIVs()->SetIVEnabled(true);
             s.GetCurveWithIVs()->SetNumberOfIVs(1);
             s.GetCurveWithIVs()->SetNumberOfIVPoints(4097);
         },
         "The number of points of an IV curve must lie between 1 and 4096."},
        {[](CCurveAcqSettings& s)
         {
             s.GetCurveWithIVs()->SetIVEnabled(true);
             s.GetCurveWithIVs()->SetNumberOfIVs(129);
             s.GetCurveWithIVs()->SetNumberOfIVPoints(8);
         },
         "The number of IV curves per point must lie between 1 and 128."},
    };
    m_pBoard->ScriptCurveRun({});
    for (const Refusal_t& refusal : REFUSALS)
    {
        SCOPED_TRACE(refusal.pszMessage);
        CCurveAcqSettings& s = Settings();
        s.m_iNumberOfPoints = 16;
        s.m_iNumberOfCurvesToAcquire = 3;
        s.m_iNumberOfSamples = 1;
        s.GetCurveWithIVs()->SetIVEnabled(false);
        refusal.pfnSet(s);
        m_arrMessages.clear();
        m_pBoard->ClearTransfers();
        RunCurves();
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_EQ(m_arrMessages[0], refusal.pszMessage);
        EXPECT_TRUE(m_pBoard->GetTransfers().empty());
        EXPECT_TRUE(s.m_pThread->IsStopped());
        EXPECT_TRUE(m_window.m_arrMessages.empty());
    }
    // Generic curves refuse a ramp of speed 0 the same way.
    std::unique_ptr<CCurveAcqSettings> pGC(CreateCurveAcqSettings(CURVE_KIND_NAME_GC));
    pGC->m_iNumberOfCurves = pGC->m_iNumberOfCurvesToAcquire = 1;
    pGC->m_iNumberOfPoints = 16;
    m_arrMessages.clear();
    pGC->PrepareAcquisition(m_window.GetSafeHwnd());
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], "The speed of the ramp cannot be 0.");
    EXPECT_TRUE(m_pBoard->GetTransfers().empty());

    // Without the live channels window no curve starts, and the user hears why.
    SetDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, nullptr);
    m_arrMessages.clear();
    Settings().m_iNumberOfPoints = 16;
    RunCurves();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], "The live channels window is not open: no curves are taken.");
    EXPECT_TRUE(m_pBoard->GetTransfers().empty());
}

TEST_F(CurveRunTest, FiveAcquisitionPointsAgainstThreeCurvesAnsweredYesGiveFiveCurvesAtThePoints)
{
    CAcquisitionPoints points;
    for (int k = 0; k < 5; k++)
        ASSERT_TRUE(points.AddPoint(CRealPoint(10.0 * k, -5.0 * k)));
    SetMainChannelViewerAcquisitionPoints(&points);
    SetCurveSheet(CURVE_KIND_FZ, m_window.GetSafeHwnd(), true);
    // The settings page is told the adjusted number.
    struct CShower : CCurveCountShower
    {
        void ShowAdjustedNumberOfCurves(const CCurveAcqSettings* pSettings) override
        {
            arrShown.push_back(pSettings ? pSettings->m_iNumberOfCurvesToAcquire : -1);
        }
        std::vector<int> arrShown;
    } shower;
    SetCurveCountShower(CURVE_KIND_FZ, &shower);
    Settings().SetAcquisitionPointDefault(false);
    // A long curve: the sheet shows the run's progress.
    Settings().m_iPageCurveTime = 2000;
    m_micro.m_bAcquisitionStopped = true;
    // The board takes as many curves as word 6 asks for; a remote curve command waits for them all.
    CScriptedDsp::CurveRunScript_t script;
    script.iCurves = 5;
    script.bCurvesOfTheBlock = true;
    m_pBoard->ScriptCurveRun(script);
    CRemoteControlThreadCommands server;
    SetRemoteControlThreadCommands(&server);
    server.SetPendingCommand(new CRemoteControlCommandInfo(REMOTE_COMMAND_FZ_ACQUIRE, "{5}"));
    RunCurves();
    SetCurveCountShower(CURVE_KIND_FZ, nullptr);
    EXPECT_EQ(shower.arrShown, std::vector<int>{5});
    SetRemoteControlThreadCommands(nullptr);
    EXPECT_FALSE(server.HasPendingCommand());
    EXPECT_TRUE(WaitForLog("The remote curve command is answered with status 0", 1));
    ASSERT_FALSE(m_arrMessages.empty());
    EXPECT_EQ(m_arrMessages[0], "The number of Acquisition Points is different to the number of curves.\n"
                                "Do you want to adjust the number of curves?");
    EXPECT_EQ(Settings().m_iNumberOfCurvesToAcquire, 5);
    EXPECT_EQ(Settings().m_iNumberOfCurves, 3);
    EXPECT_TRUE(Settings().m_bAllCurvesAcquired);
    EXPECT_EQ(m_window.m_arrMessages, Expected(5));
    ExpectSamples(5);
    const int* w = Settings().m_pRampBlock->m_iWords;
    EXPECT_EQ(w[6], 5);
    EXPECT_EQ(m_dpram.GetDPRamTable(6), 5);
    EXPECT_EQ(w[54], 1);
    EXPECT_EQ(w[46], 1);
    EXPECT_EQ(w[47], RoundToNearestInt(m_micro.XNanometersToDAC(0.0)));
    // The points went to the board, X high and Y low, before it was told to read them.
    const std::vector<BYTE> arrRaw = m_pBoard->GetRawData();
    ASSERT_EQ(arrRaw.size(), 6 * sizeof(int));
    std::vector<int> arrWords(6);
    std::memcpy(arrWords.data(), arrRaw.data(), arrRaw.size());
    EXPECT_EQ(arrWords[0], 5);
    for (int k = 0; k < 5; k++)
    {
        const auto x = static_cast<std::uint32_t>(RoundToNearestInt(m_micro.XNanometersToDAC(10.0 * k)));
        const auto y = static_cast<std::uint32_t>(RoundToNearestInt(m_micro.YNanometersToDAC(-5.0 * k)));
        EXPECT_EQ(arrWords[static_cast<size_t>(k + 1)],
                  static_cast<int>((x & 0xFFFFu) << 16 | (y & 0xFFFFu)));
    }
    EXPECT_GE(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_READ_ACQUISITION_POINTS), 0);
    EXPECT_LT(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_READ_ACQUISITION_POINTS),
              m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_ACQUIRE_CURVES));
    // The viewer marks each point as it is measured and clears the mark at the end.
    const std::vector<std::pair<UINT, WPARAM>> arrExpected = {
        {WM_ACQUISITION_POINT_MEASURED, 0}, {WM_ACQUISITION_POINT_MEASURED, 1},
        {WM_ACQUISITION_POINT_MEASURED, 2}, {WM_ACQUISITION_POINT_MEASURED, 3},
        {WM_ACQUISITION_POINT_MEASURED, 4}, {WM_ACQUISITION_POINT_MEASURED, static_cast<WPARAM>(-1)}};
    EXPECT_EQ(ViewerPosts(), arrExpected);
    // The progress ends with the run's end, which the caller hears of first.
    PumpMessages();
    const std::vector<std::pair<WPARAM, LPARAM>> arrProgress = {
        {CURVE_PROGRESS_CREATE, 5}, {CURVE_PROGRESS_STEP, 0}, {CURVE_PROGRESS_STEP, 0},
        {CURVE_PROGRESS_STEP, 0},   {CURVE_PROGRESS_STEP, 0}, {CURVE_PROGRESS_STEP, 0},
        {CURVE_PROGRESS_DELETE, 0}};
    EXPECT_EQ(m_window.m_arrProgress, arrProgress);
}

TEST_F(CurveRunTest, AStopBeforeTheEchoEndsTheRunAtOnceThroughItsEndSteps)
{
    CScriptedDsp::CurveRunScript_t script;
    script.bEcho = false;
    m_pBoard->ScriptCurveRun(script);
    Settings().PrepareAcquisition(m_window.GetSafeHwnd());
    ASSERT_TRUE(m_pBoard->WaitUntil(
        [this] { return m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_ACQUIRE_CURVES) >= 0; }, TEST_BOUND_MS));
    // While it runs, no run of any kind starts.
    m_arrMessages.clear();
    std::unique_ptr<CCurveAcqSettings> pIZ(CreateCurveAcqSettings(CURVE_KIND_NAME_IZ));
    pIZ->PrepareAcquisition(m_window.GetSafeHwnd());
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], "Please, stop the previous curve acquisition first.");
    const ULONGLONG ulStart = GetTickCount64();
    Settings().StopAcquisition();
    EXPECT_LT(GetTickCount64() - ulStart, 2000u) << "the board's time-out is 5 s";
    EXPECT_TRUE(Settings().m_pThread->IsStopped());
    ASSERT_EQ(WaitForSingleObjectWithEvents(m_window.m_hFinished, TEST_BOUND_MS), WAIT_OBJECT_0);
    EXPECT_EQ(m_window.m_arrMessages, Expected(0));
    ExpectEndSteps();
}

TEST_F(CurveRunTest, AWaitingRemoteCurveCommandIsAnsweredOkOnlyWhenEveryCurveCame)
{
    CRemoteControlThreadCommands server;
    SetRemoteControlThreadCommands(&server);
    for (const bool bComplete : {true, false})
    {
        SCOPED_TRACE(bComplete);
        CScriptedDsp::CurveRunScript_t script;
        script.iShortCurve = bComplete ? -1 : 2;
        InstallBoard(300).ScriptCurveRun(script);
        server.SetPendingCommand(new CRemoteControlCommandInfo(REMOTE_COMMAND_FZ_ACQUIRE, "{7}"));
        RunCurves();
        EXPECT_FALSE(server.HasPendingCommand());
        EXPECT_TRUE(WaitForLog(bComplete ? "The remote curve command is answered with status 0"
                                         : "The remote curve command is answered with status 5",
                               1));
    }
    // Another command waiting is left to its own window.
    InstallBoard(300).ScriptCurveRun({});
    server.SetPendingCommand(new CRemoteControlCommandInfo(REMOTE_COMMAND_FZ_SAVE_ALL, "{8}"));
    RunCurves();
    EXPECT_TRUE(server.HasPendingCommand());
    server.SubmitResponse(nullptr);
    SetRemoteControlThreadCommands(nullptr);
}

// The run answers from its worker while the GUI thread answers and replaces commands: the command
// is read and answered under the server's lock, so a freed one is never read (ASan would tell).
TEST_F(CurveRunTest, AnAnswerFromAnotherThreadNeverReadsACommandTheGUIFreed)
{
    CRemoteControlThreadCommands server;
    SetRemoteControlThreadCommands(&server);
    constexpr int ROUNDS = 2000;
    std::thread worker(
        []
        {
            for (int k = 0; k < ROUNDS; k++)
                AnswerPendingRemoteCommand([](int iId) { return iId == REMOTE_COMMAND_FZ_ACQUIRE; }, 0,
                                           CString());
        });
    for (int k = 0; k < ROUNDS; k++)
    {
        server.SetPendingCommand(new CRemoteControlCommandInfo(REMOTE_COMMAND_FZ_ACQUIRE, "{1}"));
        server.SubmitResponse(nullptr);
    }
    worker.join();
    SetRemoteControlThreadCommands(nullptr);
    EXPECT_FALSE(server.HasPendingCommand());
    // Another command is never answered by the run.
    server.SetPendingCommand(new CRemoteControlCommandInfo(REMOTE_COMMAND_FZ_SAVE_ALL, "{2}"));
    SetRemoteControlThreadCommands(&server);
    EXPECT_FALSE(
        AnswerPendingRemoteCommand([](int iId) { return iId == REMOTE_COMMAND_FZ_ACQUIRE; }, 0, CString()));
    EXPECT_TRUE(server.HasPendingCommand());
    server.SubmitResponse(nullptr);
    SetRemoteControlThreadCommands(nullptr);
}

TEST_F(CurveRunTest, TheIVLimitMessageIsPostedAtEveryEmptyIVCurveUntilItsBoxIsTicked)
{
    CCurveWithIVsAcqSettings& fz = *Settings().GetCurveWithIVs();
    fz.SetIVEnabled(true);
    fz.SetNumberOfIVs(2);
    fz.SetNumberOfIVPoints(8);
    fz.SetIVChannel(Input("Current"));
    fz.SetLimitChannel(Input("Normal Force"));
    fz.m_bLimitEnable = true;
    fz.m_bIVLimitEnable = true;
    CScriptedDsp::CurveRunScript_t script;
    script.iIVsPerPoint = 2;
    script.iIVPoints = 8;
    script.iIVCount = 0;
    m_pBoard->ScriptCurveRun(script);
    RunCurves();
    EXPECT_EQ(m_window.m_arrMessages, Expected(3));
    ExpectSamples(3);
    // Each IV curve of the IV channel's buffer, its count and no backward count.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 2; j++)
        {
            EXPECT_EQ(fz.GetIVPoints(i, j), 0);
            EXPECT_EQ(fz.m_ppiIVPointsBackward[static_cast<size_t>(i)][static_cast<size_t>(j)], -1);
            for (int p = 0; p < 8; p++)
            {
                EXPECT_EQ(fz.m_pCurveDAArray->GetIVValue(i, j, p),
                          CScriptedDsp::SyntheticForceCurve(1, 100 * i + j, p, 8, true));
                EXPECT_EQ(fz.m_pCurveDAArray->GetIVBackwardValue(i, j, p),
                          CScriptedDsp::SyntheticForceCurve(1, 100 * i + j, p, 8, false));
            }
        }
    EXPECT_TRUE(fz.IsIVLimitReachedEarly());
    // Posted to the frame, never shown by the worker: one box per empty IV curve.
    ASSERT_EQ(BoxCount(), 6u);
    EXPECT_TRUE(m_arrMessages.empty());
    CAfxMessageBoxInfo* pInfo = Record().arrBoxes[0].get();
    EXPECT_EQ(pInfo->m_strText, "IV Limit reached before\nmeasurements start");
    // The frame shows the first; the user ticks "Do not show again".
    SetMessageBoxTestHook(
        [this](const MessageBoxParams_t& params)
        {
            m_arrMessages.push_back(params.strText);
            if (params.pbResult)
                *params.pbResult = true;
            return IDOK;
        });
    pInfo->Show();
    EXPECT_TRUE(CCurveAcqSettings::s_bDontShowIVLimitMessage);
    // The other boxes already posted and the next runs show nothing more.
    Record().arrBoxes[1]->Show();
    EXPECT_EQ(m_arrMessages.size(), 1u);
    ClearRecord();
    m_pBoard->ScriptCurveRun(script);
    RunCurves();
    EXPECT_EQ(m_window.m_arrMessages, Expected(3));
    EXPECT_EQ(BoxCount(), 0u);
    // A count beyond the IV points ends the run at the first curve.
    script.iIVCount = 9;
    m_pBoard->ScriptCurveRun(script);
    RunCurves();
    EXPECT_EQ(m_window.m_arrMessages, Expected(0));
    EXPECT_FALSE(Settings().m_bAllCurvesAcquired);
    EXPECT_TRUE(WaitForLog("Curve 0's IV count 0 is missing or outside 0 to 8", 1));
}

TEST_F(CurveSettingsTest, AnIVCurveTakesItsBufferOrTheVirtualValueOfItsTwoSources)
{
    CFZSettings fz;
    fz.SetNumberOfIVPoints(4);
    ASSERT_TRUE(fz.m_pCurveDAArray->AllocateIV(2, 2, 4, true));
    for (int p = 0; p < 4; p++)
    {
        fz.m_ppChannelData[1][static_cast<size_t>(p)] = 10 * p - 7;
        fz.m_ppChannelData[3][static_cast<size_t>(p)] = 100 + p;
        fz.m_ppChannelData[4][static_cast<size_t>(p)] = -200 * p;
    }
    if (!m_doc.m_pChannelsVirtualData)
        m_doc.m_pChannelsVirtualData = std::make_unique<CChannelsVirtualData>();
    const CChannelsVirtualData* pVirtual = GetChannelsVirtualData();
    ASSERT_NE(pVirtual, nullptr);
    const int arrSources[2] = {3, 4};
    struct Case_t
    {
        bool bVirtual;
        bool bResolved;
        const char* pszName;
        float (*pfnExpected)(const CChannelsVirtualData&, int a, int b, int iPlain);
    };
    const Case_t CASES[] = {
        {false, false, "", [](const CChannelsVirtualData&, int, int, int iPlain) { return float(iPlain); }},
        {true, true, "Decoupled Lateral Force",
         [](const CChannelsVirtualData& v, int a, int b, int) { return v.DecoupledLateralForce(a, b, 1.0); }},
        {true, true, "Phase Shift (2)",
         [](const CChannelsVirtualData& v, int a, int b, int) { return v.PhaseAngle(float(a), float(b)); }},
        {true, false, "Phase Shift", [](const CChannelsVirtualData&, int, int, int) { return 0.0f; }},
    };
    for (const Case_t& c : CASES)
    {
        SCOPED_TRACE(c.pszName);
        fz.ComputeVirtualChannels(c.bVirtual, c.bResolved, c.pszName, 1, 1, 1, arrSources,
                                  &CCurveDAArray::SetIVForwardValue);
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(fz.m_pCurveDAArray->GetIVValue(1, 1, p),
                      c.pfnExpected(*pVirtual, 100 + p, -200 * p, 10 * p - 7))
                << p;
    }
    // A name of no virtual channel stores nothing; nor does a buffer outside the 29.
    fz.m_pCurveDAArray->SetIVForwardValue(0, 0, 2, 5.0f);
    fz.ComputeVirtualChannels(true, true, "Amplitude", 0, 0, 1, arrSources,
                              &CCurveDAArray::SetIVForwardValue);
    fz.ComputeVirtualChannels(false, false, "", 0, 0, 29, nullptr, &CCurveDAArray::SetIVForwardValue);
    EXPECT_EQ(fz.m_pCurveDAArray->GetIVValue(0, 0, 2), 5.0f);
}

TEST_F(CurveSettingsTest, EachKindFillsTheBlockWordsOfItsRampAndTimes)
{
    CScriptedDsp::Options_t options;
    options.lfSamplingFrequency = 10000.0;
    CScriptedDsp board(options);
    CMicro micro;
    SetDsp(&board);
    SetMicro(&micro);
    using Words_t = std::vector<std::pair<int, int>>;
    struct Kind_t
    {
        const char* pszKind;
        // Sets the object up and gives the words it must fill.
        Words_t (*pfnSetUp)(CCurveAcqSettings& s, const CMicro& micro);
    };
    const Kind_t KINDS[] = {
        {CURVE_KIND_NAME_GC,
         [](CCurveAcqSettings& s, const CMicro&) -> Words_t
         {
             s.m_lfInitialValue = 0.0;
             s.m_lfFinalValue = 2.0;
             s.m_lfSpeed = 4.0;
             // |2 - 0| x 10 kHz / (100 points x 4 per second): 50 samples a point.
             return {{3, s.m_pOutputChannel->GetPrimaryNumber() - 1},
                     {4, 0},
                     {5, 6553},
                     {8, 50},
                     {17, 1},
                     {36, 0},
                     {45, CURVE_KIND_GC}};
         }},
        {CURVE_KIND_NAME_GC,
         [](CCurveAcqSettings& s, const CMicro&) -> Words_t
         {
             auto& gc = static_cast<CGCSettings&>(s);
             gc.SetModeByName("Time");
             gc.SetUseOutputChannel(false);
             gc.SetCurveTime(50.0);
             return {{3, -1}, {8, 5}, {17, 0}, {36, 1}};
         }},
        {CURVE_KIND_NAME_GC,
         [](CCurveAcqSettings& s, const CMicro&) -> Words_t
         {
             auto& gc = static_cast<CGCSettings&>(s);
             gc.SetMode(GC_MODE_REMANENT_LOOPS);
             gc.SetRemanentPulseTime(3.0);
             gc.SetRemanentPauseTime(2.0);
             gc.SetRemanentMinDCBias(-1.0);
             gc.SetRemanentMaxDCBias(1.0);
             return {{8, 30}, {36, 2}, {55, -3276}, {56, 3276}, {57, 20}};
         }},
        {CURVE_KIND_NAME_ZV,
         [](CCurveAcqSettings& s, const CMicro& micro) -> Words_t
         {
             s.m_lfInitialValue = 500.0;
             s.m_lfFinalValue = 100.0;
             s.m_iNumberOfSamples = 7;
             // The end nearer the present bias (0 mV) starts.
             return {{4, micro.BiasToDAC(100.0)},
                     {5, micro.BiasToDAC(500.0)},
                     {8, 7},
                     {19, 0},
                     {45, CURVE_KIND_ZV}};
         }},
        {CURVE_KIND_NAME_FZ,
         [](CCurveAcqSettings& s, const CMicro& micro) -> Words_t
         {
             s.m_lfInitialZMotion = 10.0;
             s.m_fAmplitudeStepPercent = 12.5f;
             s.m_bLimitEnable = true;
             s.SetLimitType(CURVE_LIMIT_RELATIVE);
             s.m_pLimitChannel = s.m_pOutputChannel;
             s.m_lfWaitTime = 2.0;
             return {{13, 2},  {15, s.m_pOutputChannel->GetPrimaryNumber()},
                     {10, 20}, {18, -RoundToNearestInt(micro.ZNanometersToDAC(10.0, false, false))},
                     {19, 1},  {33, std::bit_cast<std::int32_t>(12.5f)},
                     {35, -1}, {45, CURVE_KIND_FZ}};
         }},
    };
    for (const Kind_t& kind : KINDS)
    {
        std::unique_ptr<CCurveAcqSettings> pSettings(CreateCurveAcqSettings(kind.pszKind));
        pSettings->m_iNumberOfCurves = pSettings->m_iNumberOfCurvesToAcquire = 2;
        pSettings->m_iNumberOfPoints = 100;
        pSettings->m_iNumberOfSamples = 1;
        const Words_t arrWords = kind.pfnSetUp(*pSettings, micro);
        ASSERT_TRUE(pSettings->FillRampBlock());
        for (const auto& [iWord, iValue] : arrWords)
            EXPECT_EQ(pSettings->m_pRampBlock->m_iWords[iWord], iValue) << kind.pszKind << " word " << iWord;
        EXPECT_EQ(pSettings->m_pRampBlock->m_iWords[6], 2);
        EXPECT_EQ(pSettings->m_pRampBlock->m_iWords[7], 100);
    }
    SetMicro(nullptr);
    SetDsp(nullptr);
}
