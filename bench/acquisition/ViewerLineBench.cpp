#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ViewerSettings.h"
#include "common/LayoutGridView.h"
#include "common/MemoryCanvas.h"
#include "common/TestChannels.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr int POINTS = 1024;
constexpr int VIEWS = 16;
// Each view the same 100 x 100 pixels whether it is one of 16 or alone.
constexpr int VIEW_PIXELS = 100;

// A 1024-point scan of one channel: the first channels viewer shows it in 16 views of 4 x 4, the
// second in one view of the same size.
class CViewerSetting
{
public:
    CViewerSetting()
    {
        CGuiApplication::StartForTests();
        m_pChannel = AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Channel 1", 1, 1);
        m_pChannel->SetEnabled(true);
        auto* pImage = new CImageSTMAcquired(TRUE, 0);
        pImage->SetSize(POINTS, POINTS);
        for (int r = 0; r < POINTS; ++r)
            for (int c = 0; c < POINTS; ++c)
                pImage->m_mxData[r][c] = static_cast<short>(((r * 31 + c * 7) & 0x3FFF) - 0x2000);
        m_doc.m_ppDataFwd[1] = pImage;
        SetDADoc(&m_doc);
        SetScanOptions(&m_options);
        m_board.Open();
        m_board.m_iNumPoints = POINTS;
        SetDsp(&m_board);
        m_doc.m_pChannelsViewerManager->GetSettings(1)->SetNumberOfViews(VIEWS);
        m_doc.m_pChannelsViewerManager->GetSettings(2)->SetNumberOfViews(1);
        const struct
        {
            std::unique_ptr<CLayoutGridView>* ppView;
            int iViewer;
            int iViews;
            int iSide;
        } viewers[] = {{&m_pSixteen, 1, VIEWS, 4 * VIEW_PIXELS}, {&m_pSingle, 2, 1, VIEW_PIXELS}};
        for (const auto& viewer : viewers)
        {
            *viewer.ppView = std::make_unique<CLayoutGridView>();
            (*viewer.ppView)->Initialize(viewer.iViewer);
            for (int i = 0; i < viewer.iViews; ++i)
            {
                CViewerChannelSettings* pSlot = (*viewer.ppView)->GetWindowSettings(i)->GetChannelSettings(0);
                pSlot->SetChannel(m_pChannel);
                pSlot->SetDirection(VIEWER_DIRECTION_FORWARD);
                pSlot->m_strFilter = "None";
                pSlot->m_lfRange = 10.0;
            }
            (*viewer.ppView)->ComputeLayout(viewer.iSide, viewer.iSide, 96);
            (*viewer.ppView)->RebuildAll();
        }
        m_sixteenImage.emplace(4 * VIEW_PIXELS, 4 * VIEW_PIXELS);
        m_singleImage.emplace(VIEW_PIXELS, VIEW_PIXELS);
    }
    ~CViewerSetting()
    {
        m_pSingle.reset();
        m_pSixteen.reset();
        SetDsp(nullptr);
        SetScanOptions(nullptr);
        SetDADoc(nullptr);
    }
    void DrawIntoSixteen(int iLine) { m_pSixteen->OnNewLine(m_sixteenImage->GetDC(), iLine); }
    void DrawIntoSingle(int iLine) { m_pSingle->OnNewLine(m_singleImage->GetDC(), iLine); }

private:
    CScanOptions m_options;
    CDADoc m_doc;
    CScriptedDsp m_board;
    CChannelInput* m_pChannel = nullptr;
    std::unique_ptr<CLayoutGridView> m_pSixteen;
    std::unique_ptr<CLayoutGridView> m_pSingle;
    std::optional<CMemoryCanvas> m_sixteenImage;
    std::optional<CMemoryCanvas> m_singleImage;
};

CViewerSetting& Setting()
{
    static CViewerSetting setting;
    return setting;
}

// One line into the 16 views of one viewer.
void BM_LineIntoSixteenViews(benchmark::State& state)
{
    CViewerSetting& setting = Setting();
    int iLine = 0;
    for (auto _ : state)
    {
        setting.DrawIntoSixteen(iLine);
        iLine = (iLine + 1) % POINTS;
    }
}
BENCHMARK(BM_LineIntoSixteenViews)->Unit(benchmark::kMicrosecond);

// Yardstick: the same line into a viewer of one view of the same size, sixteen times.
void BM_LineIntoSixteenSingleViews(benchmark::State& state)
{
    CViewerSetting& setting = Setting();
    int iLine = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < VIEWS; ++i)
            setting.DrawIntoSingle(iLine);
        iLine = (iLine + 1) % POINTS;
    }
}
BENCHMARK(BM_LineIntoSixteenSingleViews)->Unit(benchmark::kMicrosecond);
} // namespace
