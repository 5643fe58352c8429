#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/RampPlotDocument.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/ViewerSettings.h"
#include "common/ProgramFolderTest.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "console/AcquiredLineReceiver.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogEFM.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/TopoDlgBar.h"
#include "data/Curve.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Measure.h"
#include "foundation/ObjectWithMutex.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "platform/win/Time.h"
#include "shell/ZoltDialogBar.h"

namespace
{
std::mutex s_eventMutex;
std::vector<CString> s_arrEvents;

void Record(const CString& strEvent)
{
    const std::lock_guard<std::mutex> lock(s_eventMutex);
    s_arrEvents.push_back(strEvent);
}

std::vector<CString> TakeEvents()
{
    const std::lock_guard<std::mutex> lock(s_eventMutex);
    std::vector<CString> arrEvents;
    arrEvents.swap(s_arrEvents);
    return arrEvents;
}

CString Named(const char* pszName, int iLine)
{
    CString strEvent;
    strEvent.Format("%s %d", pszName, iLine);
    return strEvent;
}

// The time to go in the status bar is what the microscope object posts; the DSP thread's own lines
// are kept out, every other post goes on to its window.
BOOL KeepStatusTexts(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LINE_ACQUIRED)
        return TRUE;
    if (message == WM_SET_STATUS_TEXT)
    {
        delete reinterpret_cast<CString*>(lParam);
        if (wParam == 2 && lParam)
            Record("time to go");
        return TRUE;
    }
    return PostMessage(GetDspWindow(iWindow), message, wParam, lParam);
}

class CSpyBar : public CZoltDialogBar, public CAcquiredLineReceiver
{
public:
    void OnLineAcquired(int iLine) override { Record(Named("values bar", iLine)); }
};

class CSpyScanBar : public CTopoDlgBar
{
public:
    void OnLineAcquired(int iLine) override { Record(Named("scan bar", iLine)); }
};

class CSpyPanel : public CDialogEFM, public CAcquiredLineReceiver
{
public:
    void OnLineAcquired(int iLine) override { Record(Named("EFM panel", iLine)); }
};

class CSpyViewer : public CParentChannelsView
{
public:
    explicit CSpyViewer(int iViewer) : m_iViewer(iViewer) {}
    void OnNewLine(CDC* pDC, int iLine) override
    {
        CString strEvent;
        strEvent.Format("viewer %d %d%s", m_iViewer, iLine, pDC ? "" : " without a DC");
        Record(strEvent);
    }
    BOOL UpdateLayers() override
    {
        Record(Named("layers of viewer", m_iViewer));
        return FALSE;
    }
    void RepaintLayers() override { Record(Named("repaint of viewer", m_iViewer)); }
    // Two windows, each fit recorded by viewer, window and slot.
    int GetWindowCount() const override { return 2; }
    void AutoScale(int iWindow, int iTrace, const short* /*psSamples*/) override
    {
        CString strEvent;
        strEvent.Format("fit %d.%d.%d", m_iViewer, iWindow, iTrace);
        Record(strEvent);
    }
    void RefreshItem(int iItem, bool bForward) override
    {
        CString strEvent;
        strEvent.Format("item %d %s of viewer %d", iItem, bForward ? "forward" : "backward", m_iViewer);
        Record(strEvent);
    }

private:
    int m_iViewer;
};

class CSpySpectroscopyView : public CView, public CAcquiredLineReceiver
{
public:
    void OnDraw(CDC*) override {}
    void OnLineAcquired(int iLine) override { Record(Named("spectroscopy view", iLine)); }
};

class CPlainView : public CView
{
public:
    void OnDraw(CDC*) override {}
};

// A ramp plot's document: its curve, and each replacement recorded.
class CSpyRampDocument : public CRampPlotDocument
{
public:
    CCurve* GetRampCurve() const override { return m_pCurve.get(); }
    void ReplaceRampCurve(CCurve* pCurve) override
    {
        Record("ramp plot");
        m_pCurve.reset(pCurve);
    }

    std::unique_ptr<CCurve> m_pCurve = std::make_unique<CCurve>("V", "nA", 0);
};

// Set 0 of the document: a "Current" input (raw + 1 in nA) ramped on "Bias", forward ramps of 3
// points (0, 1, 2 V) and backward ramps of 5 (10 to 14 V) over a grid of rows x columns, pixel
// (1, 1) holding 100 + i on the forward ramp and 200 + i on the backward one.
class CRampPlotSet
{
public:
    CRampPlotSet() : m_input("Current", 0, -1, 0.5), m_output("Bias", 0)
    {
        m_input.SetUnit("nA", 2.0, 1.0, -1);
    }
    void Prepare(CDADoc& doc, int iRows, int iColumns)
    {
        CSpectroscopyImagingSettings* pSettings = doc.GetSpectroscopyImagingSettings();
        ASSERT_NE(pSettings, nullptr);
        ASSERT_GE(doc.m_tpImagingFwdWithFwdRamps.GetSize(), 1);
        pSettings->SetInputChannel(&m_input, 0);
        pSettings->SetOutputChannel(&m_output);
        pSettings->SetForwardAndBackward(true);
        const struct
        {
            CImageSpectroscopyImagingAcquired* pData;
            int iPoints;
            double lfFirstRamp;
            short iFirstValue;
        } ramps[] = {{doc.m_tpImagingFwdWithFwdRamps[0], 3, 0.0, 100},
                     {doc.m_tpImagingFwdWithBwdRamps[0], 5, 10.0, 200}};
        for (const auto& ramp : ramps)
        {
            ramp.pData->Reshape(iRows, iColumns, ramp.iPoints);
            for (int i = 0; i < ramp.iPoints; ++i)
            {
                ramp.pData->SetRampValue(i, CMeasure(ramp.lfFirstRamp + i, "V"));
                ramp.pData->SetRawValue(1, 1, i, static_cast<short>(ramp.iFirstValue + i), true);
            }
        }
    }

private:
    CTestInputChannel m_input;
    CTestInputChannel m_output;
};

// A running acquisition on simulated hardware with 8 points per line and its DSP thread idle; the
// displays are spies that record what reaches them.
class LineDisplayTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        ASSERT_TRUE(StartProgram("LineDisplay"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        ASSERT_NE(GetThreadDSP(), nullptr);
        GetThreadDSP()->SetAction(THREAD_DO_NOTHING);
        ASSERT_NE(m_pFrame->GetDspBoard(), nullptr);
        m_pFrame->GetDspBoard()->m_iNumPoints = POINTS;
        m_pScanBar = std::make_unique<CSpyScanBar>();
        m_pValuesBar = std::make_unique<CSpyBar>();
        m_pPanel = std::make_unique<CSpyPanel>();
        SetDspWindowPoster(KeepStatusTexts);
        PumpPendingMessages();
        TakeEvents();
    }
    void TearDown() override
    {
        Unregister();
        SetDspWindowPoster(nullptr);
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        TakeEvents();
        m_pPanel.reset();
        m_pValuesBar.reset();
        m_pScanBar.reset();
        ProgramFolderTest::TearDown();
    }
    // The spy stands in for the frame's own scan bar, which comes back at the end.
    void UseSpyScanBar()
    {
        if (!m_bSpyScanBar)
            m_pOwnScanBar = std::exchange(m_pFrame->m_pTopoDlgBar, m_pScanBar.get());
        m_bSpyScanBar = true;
    }
    void RegisterAll()
    {
        UseSpyScanBar();
        // The frame's own values bar comes back at the end.
        m_pOwnValuesBar = std::exchange(m_pFrame->m_pValuesDlgBar, m_pValuesBar.get());
        SetDialogEFM(m_pPanel.get());
        m_pFrame->SetSpectroscopyImagingAcquisitionView(&m_spectroscopyView, 1);
        m_pFrame->SetCurveRampInSpectroscopyImagingAcquisitionView(&m_rampView, 1);
        GetDADoc()->SetRampInSpectroscopyImagingDoc(&m_rampDocument, 1);
        for (int iViewer = 0; iViewer < CHANNEL_VIEWERS; ++iViewer)
        {
            auto* pViewer = new CSpyViewer(iViewer);
            ASSERT_TRUE(pViewer->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 64, 64),
                                          m_pFrame, 0x7E00 + iViewer, nullptr));
            m_pFrame->m_tpChannelViewers[iViewer] = pViewer;
        }
    }
    void Unregister()
    {
        if (!m_pFrame)
            return;
        if (m_bSpyScanBar)
            m_pFrame->m_pTopoDlgBar = std::exchange(m_pOwnScanBar, nullptr);
        m_bSpyScanBar = false;
        if (m_pValuesBar && m_pFrame->m_pValuesDlgBar == m_pValuesBar.get())
            m_pFrame->m_pValuesDlgBar = std::exchange(m_pOwnValuesBar, nullptr);
        SetDialogEFM(nullptr);
        m_pFrame->SetSpectroscopyImagingAcquisitionView(nullptr, 1);
        m_pFrame->SetCurveRampInSpectroscopyImagingAcquisitionView(nullptr, 1);
        if (CDADoc* pDoc = GetDADoc())
            pDoc->SetRampInSpectroscopyImagingDoc(nullptr, 1);
        for (CParentChannelsView*& pViewer : m_pFrame->m_tpChannelViewers)
        {
            // A view deletes itself with its window.
            if (pViewer)
                pViewer->DestroyWindow();
            pViewer = nullptr;
        }
    }
    void PostLine(int iLine, int iPoints)
    {
        ASSERT_TRUE(m_pFrame->PostMessage(WM_LINE_ACQUIRED, static_cast<WPARAM>(iLine),
                                          static_cast<LPARAM>(iPoints)));
    }
    // Pumps until the condition holds or the bound passes.
    template <class Condition> bool PumpUntil(Condition condition, DWORD dwBoundMs = 10000)
    {
        const ULONGLONG ulStart = GetTickCount64();
        while (!condition())
        {
            if (GetTickCount64() - ulStart > dwBoundMs)
                return false;
            PumpPendingMessages();
            Sleep(1);
        }
        return true;
    }
    bool DrawnUpTo(int iLine)
    {
        return PumpUntil(
            [this, iLine]
            { return m_pFrame->GetLastLineDrawn() == iLine && m_pFrame->GetWaitingLineCount() == 0; });
    }

    static constexpr int POINTS = 8;
    CMainDAFrame* m_pFrame = nullptr;
    // Made once the program runs, as the real displays are.
    std::unique_ptr<CSpyScanBar> m_pScanBar;
    std::unique_ptr<CSpyBar> m_pValuesBar;
    CTopoDlgBar* m_pOwnScanBar = nullptr;
    CZoltDialogBar* m_pOwnValuesBar = nullptr;
    bool m_bSpyScanBar = false;
    std::unique_ptr<CSpyPanel> m_pPanel;
    CSpySpectroscopyView m_spectroscopyView;
    CPlainView m_rampView;
    CSpyRampDocument m_rampDocument;
    CRampPlotSet m_rampSet;
};

TEST_F(LineDisplayTest, EveryDisplayIsToldOnceInItsOrder)
{
    RegisterAll();
    m_rampSet.Prepare(*GetDADoc(), POINTS, POINTS);
    GetDADoc()->GetSpectroscopyImagingSettings()->m_iRampPlotColumn = 1;
    GetMicro()->m_bSaveImageToDisk = true;
    PostLine(3, POINTS);
    ASSERT_TRUE(DrawnUpTo(3));
    // The EFM panel is told only while its window is shown; it has none.
    EXPECT_EQ(TakeEvents(),
              (std::vector<CString>{"scan bar 3", "viewer 0 3", "viewer 1 3", "viewer 2 3",
                                    "spectroscopy view 3", "ramp plot", "values bar 3", "time to go"}));
    EXPECT_EQ(GetDADoc()->GetSpectroscopyImagingSettings()->m_iRampPlotLine, 3);

    // An absent viewer is skipped, the others still told; without saving no time to go.
    GetMicro()->m_bSaveImageToDisk = false;
    m_pFrame->m_tpChannelViewers[1]->DestroyWindow();
    m_pFrame->m_tpChannelViewers[1] = nullptr;
    m_pFrame->m_pTopoDlgBar = nullptr;
    m_pFrame->SetCurveRampInSpectroscopyImagingAcquisitionView(nullptr, 1);
    PostLine(4, POINTS);
    ASSERT_TRUE(DrawnUpTo(4));
    EXPECT_EQ(TakeEvents(),
              (std::vector<CString>{"viewer 0 4", "viewer 2 4", "spectroscopy view 4", "values bar 4"}));

    // The backward direction shown: its views, which are absent.
    GetDADoc()->GetSpectroscopyImagingSettings()->m_iShownDataKind = 2;
    PostLine(5, POINTS);
    ASSERT_TRUE(DrawnUpTo(5));
    EXPECT_EQ(TakeEvents(), (std::vector<CString>{"viewer 0 5", "viewer 2 5", "values bar 5"}));
}

TEST_F(LineDisplayTest, StaleAndOutOfRangeLinesDrawNothing)
{
    RegisterAll();
    const struct
    {
        int iLine;
        int iPoints;
        bool bDrawn;
    } cases[] = {
        {POINTS, POINTS, false},    // the line after the last
        {POINTS - 1, POINTS, true}, // the last line
        {2, 2 * POINTS, false},     // posted before the points changed
        {0, POINTS, true},          {1, POINTS / 2, false},
    };
    for (const auto& test : cases)
    {
        const int iBefore = m_pFrame->GetLastLineDrawn();
        PostLine(test.iLine, test.iPoints);
        if (test.bDrawn)
        {
            ASSERT_TRUE(DrawnUpTo(test.iLine)) << test.iLine;
            EXPECT_EQ(TakeEvents().size(), 6u) << test.iLine;
        }
        else
        {
            PumpPendingMessages();
            EXPECT_EQ(m_pFrame->GetWaitingLineCount(), 0) << test.iLine << " " << test.iPoints;
            EXPECT_EQ(m_pFrame->GetLastLineDrawn(), iBefore);
            EXPECT_TRUE(TakeEvents().empty()) << test.iLine << " " << test.iPoints;
        }
    }
}

TEST_F(LineDisplayTest, LinesArrivingWhileTheImagesAreBusyAreDrawnLaterOnceInOrder)
{
    UseSpyScanBar();
    for (const int iMutex : {DADOC_MUTEX_RESIZE, DADOC_MUTEX_LINE_COPY})
    {
        std::promise<void> held;
        std::promise<void> release;
        std::future<void> released = release.get_future();
        std::thread holder(
            [&held, &released, iMutex]
            {
                CObjectWithMutex mutexes("Zolt DADoc", 3);
                const bool bOwned = mutexes.WaitMutex(iMutex, 10000) == static_cast<int>(WAIT_OBJECT_0);
                held.set_value();
                released.wait_for(std::chrono::seconds(20));
                if (bOwned)
                    mutexes.ReleaseMutex(iMutex);
            });
        ASSERT_EQ(held.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const int iBefore = m_pFrame->GetLastLineDrawn();
        for (int iLine = 0; iLine < 3; ++iLine)
            PostLine(iLine, POINTS);
        EXPECT_TRUE(PumpUntil([this] { return m_pFrame->GetWaitingLineCount() == 3; })) << iMutex;
        PumpPendingMessages();
        EXPECT_TRUE(TakeEvents().empty()) << iMutex;
        EXPECT_EQ(m_pFrame->GetLastLineDrawn(), iBefore);

        // A line arriving meanwhile waits behind the others.
        PostLine(5, POINTS);
        release.set_value();
        EXPECT_TRUE(DrawnUpTo(5)) << iMutex;
        holder.join();
        EXPECT_EQ(TakeEvents(),
                  (std::vector<CString>{"scan bar 0", "scan bar 1", "scan bar 2", "scan bar 5"}))
            << iMutex;
    }
}

TEST_F(LineDisplayTest, WithoutADocumentTheLineIsDroppedAndNoViewIsChosenByTheShownDirection)
{
    Unregister();
    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    m_pFrame->SetSpectroscopyImagingAcquisitionView(&m_spectroscopyView, 0);
    EXPECT_EQ(m_pFrame->GetSpectroscopyImagingAcquisitionView(1), nullptr);
    m_pFrame->SetSpectroscopyImagingAcquisitionView(&m_spectroscopyView, 1);
    EXPECT_EQ(m_pFrame->GetSpectroscopyImagingAcquisitionView(0), nullptr);
    m_pFrame->SetSpectroscopyImagingAcquisitionView(nullptr, 1);
    UseSpyScanBar();
    PostLine(1, POINTS);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->GetWaitingLineCount(), 0);
    EXPECT_EQ(m_pFrame->GetLastLineDrawn(), -1);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(LineDisplayTest, TheViewerOperationsReachEachViewerThatExists)
{
    RegisterAll();
    m_pFrame->m_tpChannelViewers[1]->DestroyWindow();
    m_pFrame->m_tpChannelViewers[1] = nullptr;
    m_pFrame->UpdateChannelViewerLayers();
    m_pFrame->RedrawChannelViewers(true);
    EXPECT_EQ(TakeEvents(), (std::vector<CString>{"layers of viewer 0", "layers of viewer 2",
                                                  "repaint of viewer 0", "repaint of viewer 2"}));
    m_pFrame->RedrawChannelViewers(false);
    EXPECT_TRUE(TakeEvents().empty());

    // The general screen's layout has one item, a channels viewer's sixteen.
    m_pFrame->RefreshChannelViewerLayers();
    const std::vector<CString> arrRefreshed = TakeEvents();
    ASSERT_EQ(arrRefreshed.size(), 2u + 32u);
    EXPECT_EQ(arrRefreshed[0], "item 0 forward of viewer 0");
    EXPECT_EQ(arrRefreshed[1], "item 0 backward of viewer 0");
    EXPECT_EQ(arrRefreshed.back(), "item 15 backward of viewer 2");

    m_pFrame->EnableChannelViewers(false);
    EXPECT_FALSE(m_pFrame->m_tpChannelViewers[0]->IsWindowEnabled());
    EXPECT_FALSE(m_pFrame->m_tpChannelViewers[2]->IsWindowEnabled());
    m_pFrame->EnableChannelViewers(true);
    EXPECT_TRUE(m_pFrame->m_tpChannelViewers[2]->IsWindowEnabled());

    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    ASSERT_NE(pManager, nullptr);
    ASSERT_NE(m_pFrame->GetFirstChannelsViewerItem(), nullptr);
    EXPECT_EQ(m_pFrame->GetFirstChannelsViewerItem(), pManager->GetSettings(0)->GetView(0));
    EXPECT_EQ(m_pFrame->GetFirstChannelsViewerSubItem(),
              m_pFrame->GetFirstChannelsViewerItem()->GetChannelSettings(0));
}

TEST_F(LineDisplayTest, AnImagesEndFitsEveryWindowOfEachViewerAndAFastFrameOnlyTheMainPicture)
{
    RegisterAll();
    const auto fits = []
    {
        std::vector<CString> arrFits;
        for (const CString& strEvent : TakeEvents())
            if (strEvent.Find("fit ") == 0)
                arrFits.push_back(strEvent);
        return arrFits;
    };
    m_pFrame->SendMessage(WM_AUTO_SCALE_VIEWERS, 1, 0);
    EXPECT_EQ(fits(), (std::vector<CString>{"fit 0.0.0", "fit 0.0.1"}));
    m_pFrame->m_tpChannelViewers[1]->DestroyWindow();
    m_pFrame->m_tpChannelViewers[1] = nullptr;
    m_pFrame->SendMessage(WM_AUTO_SCALE_VIEWERS, 0, 0);
    EXPECT_EQ(fits(), (std::vector<CString>{"fit 0.0.0", "fit 0.0.1", "fit 0.1.0", "fit 0.1.1", "fit 2.0.0",
                                            "fit 2.0.1", "fit 2.1.0", "fit 2.1.1"}));
}

TEST_F(LineDisplayTest, TheViewAccessorsChooseByDirection)
{
    CSpyViewer forward(0);
    CSpyViewer backward(1);
    const struct
    {
        int iDirection;
        CView* pExpected;
    } cases[] = {{1, &forward}, {2, &backward}, {7, &forward}, {-1, &forward}, {0, &forward}};
    m_pFrame->SetSpectroscopyImagingAcquisitionView(&forward, 1);
    m_pFrame->SetSpectroscopyImagingAcquisitionView(&backward, 2);
    m_pFrame->SetCurveRampInSpectroscopyImagingAcquisitionView(&forward, 7);
    m_pFrame->SetCurveRampInSpectroscopyImagingAcquisitionView(&backward, 2);
    for (const auto& test : cases)
    {
        EXPECT_EQ(m_pFrame->GetSpectroscopyImagingAcquisitionView(test.iDirection), test.pExpected)
            << test.iDirection;
        EXPECT_EQ(m_pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(test.iDirection), test.pExpected)
            << test.iDirection;
    }
    GetDADoc()->GetSpectroscopyImagingSettings()->m_iShownDataKind = 3;
    EXPECT_EQ(m_pFrame->GetSpectroscopyImagingAcquisitionView(0), &backward);
    // Closing a ramp plot without a window clears only its own direction, in the frame and the
    // document.
    GetDADoc()->SetRampInSpectroscopyImagingDoc(&m_rampDocument, 2);
    m_pFrame->CloseCurveRampInSpectroscopyImagingAcquisitionView(2);
    EXPECT_EQ(m_pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(2), nullptr);
    EXPECT_EQ(m_pFrame->GetCurveRampInSpectroscopyImagingAcquisitionView(1), &forward);
    EXPECT_EQ(GetDADoc()->GetRampInSpectroscopyImagingDoc(2), nullptr);
    m_pFrame->SetSpectroscopyImagingAcquisitionView(nullptr, 1);
    m_pFrame->SetSpectroscopyImagingAcquisitionView(nullptr, 2);
    m_pFrame->SetCurveRampInSpectroscopyImagingAcquisitionView(nullptr, 1);
}

// The ramp plot of a bare document: set 0 prepared on a 2 x 3 grid.
// The acquired maps give their ramp values in the unit the acquisition's viewers show ramps in.
TEST_F(LineDisplayTest, AcquiredRampValuesReadInTheViewersUnit)
{
    CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    ASSERT_NE(pSettings, nullptr);
    ASSERT_EQ(pSettings, GetDADoc()->GetSpectroscopyImagingSettings());
    CChannel* pKept = pSettings->GetOutputChannel();
    CChannel output;
    output.SetName("Bias");
    output.SetUnit("V", 1.0, 0.0, -1);
    output.SetUnit("mV", 1000.0, 0.0, -1);
    pSettings->SetOutputChannel(&output);
    pSettings->SetOutputChannelUnitForViewer("mV");
    CImageSpectroscopyImagingAcquired data("Image Forward with Forward Ramps", "Forward");
    data.SetRampValue(0, CMeasure(0.5, "V"));
    data.SetRampValue(1, CMeasure(2.0, "a.u."));
    EXPECT_NEAR(data.GetRampValue(0).GetValue(nullptr), 500.0, 1e-9);
    EXPECT_EQ(data.GetRampValue(0).GetUnit(), "mV");
    // Units that do not convert keep the stored number.
    EXPECT_EQ(data.GetRampValue(1), CMeasure(2.0, "mV"));
    pSettings->SetOutputChannel(pKept);
}

class RampPlotTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        m_set.Prepare(m_doc, 2, 3);
        m_doc.SetRampInSpectroscopyImagingDoc(&m_rampDocument, 1);
        TakeEvents();
    }
    void TearDown() override
    {
        TakeEvents();
        ZoltAppTest::TearDown();
    }
    CSpectroscopyImagingSettings* Settings() { return m_doc.GetSpectroscopyImagingSettings(); }

    CRampPlotSet m_set;
    CSpyRampDocument m_rampDocument;
    CDADoc m_doc;
};

TEST_F(RampPlotTest, TheShorterRampRepeatsItsLastPoint)
{
    m_doc.UpdateRampPlot(1, 1);
    const CCurve* pCurve = m_rampDocument.GetRampCurve();
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 5);
    const double arrForwardX[] = {0, 1, 2, 2, 2};
    const double arrForwardY[] = {101, 102, 103, 103, 103};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, i), arrForwardX[i]) << i;
        EXPECT_DOUBLE_EQ(pCurve->GetY(0, i), arrForwardY[i]) << i;
        EXPECT_DOUBLE_EQ(pCurve->GetX(1, i), 10.0 + i) << i;
        EXPECT_DOUBLE_EQ(pCurve->GetY(1, i), 201.0 + i) << i;
    }
    EXPECT_EQ(pCurve->GetXUnit(), "V");
    EXPECT_EQ(pCurve->GetYUnit(), "nA");
    EXPECT_EQ(pCurve->GetStateName(), CCurve::STATE_NORMAL);

    // Without the backward ramps, one line of the forward ramp, still as long as the longer set.
    Settings()->SetForwardAndBackward(false);
    m_doc.UpdateRampPlot(1, 1);
    pCurve = m_rampDocument.GetRampCurve();
    ASSERT_EQ(pCurve->GetNumberOfLines(), 1);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 5);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 4), 103.0);
    EXPECT_EQ(TakeEvents().size(), 2u);
}

TEST_F(RampPlotTest, APixelOutsideOrAMissingPieceLeavesTheCurve)
{
    m_doc.UpdateRampPlot(1, 1);
    ASSERT_EQ(TakeEvents().size(), 1u);
    const CCurve* pBefore = m_rampDocument.GetRampCurve();
    const struct
    {
        int iColumn;
        int iLine;
    } pixels[] = {{3, 1}, {-1, 0}, {0, 2}, {0, -1}};
    for (const auto& pixel : pixels)
        m_doc.UpdateRampPlot(pixel.iColumn, pixel.iLine);
    // The backward image direction shown has no ramp-plot document; a set beyond the lists none
    // either.
    Settings()->m_iShownDataKind = 2;
    m_doc.UpdateRampPlot(1, 1);
    Settings()->m_iShownDataKind = 0;
    Settings()->SetCurrentChannelIndex(1);
    m_doc.UpdateRampPlot(1, 1);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(m_rampDocument.GetRampCurve(), pBefore);
}
} // namespace
