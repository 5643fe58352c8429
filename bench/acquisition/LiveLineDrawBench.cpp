#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ViewerSettings.h"
#include "common/MemoryCanvas.h"
#include "common/TestChannels.h"
#include "console/GeneralScreenView.h"
#include "console/ParentChannelsView.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr int POINTS = 1024;
constexpr int VIEWER_WINDOWS = 4;
constexpr int GENERAL_SCREEN_SIZE = 600;
constexpr int VIEWER_SIZE = 400;

// The first channels viewer with its windows in a 2 x 2 grid.
class CGridView : public CParentChannelsView
{
public:
    void OnNewLine(CDC* pDC, int iLine) override { OnLineAcquired(pDC, iLine); }
    BOOL UpdateLayers() override { return FALSE; }
    void RepaintLayers() override {}
    void RefreshItem(int, bool) override {}
    void GetGridSize(int* piColumns, int* piRows) const override { *piColumns = *piRows = 2; }
    void GetGridPosition(int iWindow, int* piColumn, int* piRow) const override
    {
        *piColumn = iWindow % 2;
        *piRow = iWindow / 2;
    }
};

// A scan of 1024 x 1024 points of one acquired channel, shown on the general screen and in the
// four windows of the first channels viewer (forward, backward, both, forward with a plane fit).
class CLiveScreens
{
public:
    CLiveScreens()
    {
        CGuiApplication::StartForTests();
        m_pChannel = AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Channel 1", 1, 1);
        m_pChannel->SetEnabled(true);
        for (const bool bForward : {true, false})
        {
            auto* pImage = new CImageSTMAcquired(bForward, 0);
            pImage->SetSize(POINTS, POINTS);
            for (int r = 0; r < POINTS; ++r)
                for (int c = 0; c < POINTS; ++c)
                    pImage->m_mxData[r][c] = static_cast<short>(((r * 31 + c * 7) & 0x3FFF) - 0x2000);
            (bForward ? m_doc.m_ppDataFwd : m_doc.m_ppDataBck)[1] = pImage;
        }
        SetDADoc(&m_doc);
        SetScanOptions(&m_options);
        m_board.Open();
        m_board.m_iNumPoints = POINTS;
        SetDsp(&m_board);
        m_doc.m_pChannelsViewerManager->GetSettings(1)->SetNumberOfViews(VIEWER_WINDOWS);

        m_pGeneral = std::make_unique<CGeneralScreenView>();
        m_pViewer = std::make_unique<CGridView>();
        m_pViewer->Initialize(1);
        const int tDirections[] = {VIEWER_DIRECTION_FORWARD, VIEWER_DIRECTION_BACKWARD, VIEWER_DIRECTION_BOTH,
                                   VIEWER_DIRECTION_FORWARD};
        for (int i = 0; i < VIEWER_WINDOWS; ++i)
            Show(m_pViewer->GetWindowSettings(i), tDirections[i], i == 3 ? "Plane" : "None");
        Show(m_pGeneral->GetWindowSettings(0), VIEWER_DIRECTION_FORWARD, "None");
        m_pGeneral->ComputeLayout(GENERAL_SCREEN_SIZE, GENERAL_SCREEN_SIZE, 96);
        m_pGeneral->RebuildAll();
        m_pViewer->ComputeLayout(VIEWER_SIZE, VIEWER_SIZE, 96);
        m_pViewer->RebuildAll();
        m_generalScreen.emplace(GENERAL_SCREEN_SIZE, GENERAL_SCREEN_SIZE);
        m_viewerScreen.emplace(VIEWER_SIZE, VIEWER_SIZE);
    }
    ~CLiveScreens()
    {
        m_pViewer.reset();
        m_pGeneral.reset();
        SetDsp(nullptr);
        SetScanOptions(nullptr);
        SetDADoc(nullptr);
    }
    void DrawLine(int iLine)
    {
        m_pGeneral->OnNewLine(m_generalScreen->GetDC(), iLine);
        m_pViewer->OnNewLine(m_viewerScreen->GetDC(), iLine);
    }
    const short* Row(int iLine) const { return m_doc.m_ppDataFwd[1]->m_mxData[iLine]; }

private:
    void Show(CViewerSettings* pView, int iDirection, const char* pszFilter)
    {
        CViewerChannelSettings* pSlot = pView->GetChannelSettings(0);
        pSlot->SetChannel(m_pChannel);
        pSlot->SetDirection(iDirection);
        pSlot->m_strFilter = pszFilter;
        pSlot->m_lfRange = 10.0;
    }

    CScanOptions m_options;
    CDADoc m_doc;
    CScriptedDsp m_board;
    CChannelInput* m_pChannel = nullptr;
    std::unique_ptr<CGeneralScreenView> m_pGeneral;
    std::unique_ptr<CGridView> m_pViewer;
    // Made once the application runs.
    std::optional<CMemoryCanvas> m_generalScreen;
    std::optional<CMemoryCanvas> m_viewerScreen;
};

CLiveScreens& Screens()
{
    static CLiveScreens screens;
    return screens;
}

// One line into the general screen and the four windows of the viewer.
void BM_LineIntoTheLiveWindows(benchmark::State& state)
{
    CLiveScreens& screens = Screens();
    int iLine = 0;
    for (auto _ : state)
    {
        screens.DrawLine(iLine);
        iLine = (iLine + 1) % POINTS;
    }
}
BENCHMARK(BM_LineIntoTheLiveWindows)->Unit(benchmark::kMicrosecond);

// Yardstick: the same five lines made into palette pixels by a bare loop, with no filter, no
// lock and no drawing.
void BM_LinePixelsBareLoop(benchmark::State& state)
{
    CLiveScreens& screens = Screens();
    std::array<BYTE, 3 * POINTS> arrPixels{};
    int iLine = 0;
    for (auto _ : state)
    {
        const short* psRow = screens.Row(iLine);
        for (int w = 0; w < 1 + VIEWER_WINDOWS; ++w)
            for (int i = 0; i < POINTS; ++i)
            {
                const BYTE level = static_cast<BYTE>(std::clamp(psRow[i] / 32 + 128, 0, 255));
                arrPixels[3 * i] = arrPixels[3 * i + 1] = arrPixels[3 * i + 2] = level;
            }
        benchmark::DoNotOptimize(arrPixels.data());
        iLine = (iLine + 1) % POINTS;
    }
}
BENCHMARK(BM_LinePixelsBareLoop)->Unit(benchmark::kMicrosecond);
} // namespace
