#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/ZoltApp.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/CurveProfile.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "platform/ui/Document.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "view/STMView.h"

namespace
{
constexpr int SIDE = 2048;

// The program in a folder of its own with a 2048 x 2048 image and a profile along its middle row,
// whose curve window is open: what a drag of the profile's vertex redraws at every mouse step.
class CProfileWindow
{
public:
    CProfileWindow()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CGuiApplication::StartForTests();
        CopyShippedIni(m_folder.Path());
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "ProfileDragBench"));
        m_bStarted = m_pApp->InitInstance() != FALSE;
        PumpPendingMessages();
        if (!m_bStarted)
            return;
        auto* pImage = new CImageSTM;
        pImage->SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                pImage->m_mxData[r][c] = (r * 7 + c * 3) % 101;
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(SIDE, "nm"));
        pImage->SetYAmplitude(CMeasure(SIDE, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->UpdateZAmplitude();
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        m_pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
        if (!m_pView)
            return;
        m_pLayer = new CGraphicLayerProfiles;
        m_pLayer->SetView(m_pView);
        m_pLayer->SetImage(pImage);
        m_points.Add(CPoint(0, SIDE / 2));
        m_points.Add(CPoint(SIDE - 1, SIDE / 2));
        m_pLayer->SetPoints(m_points);
        m_pLayer->SetCurveWindowPending(true);
        if (!m_pView->AddLayer(m_pLayer))
        {
            delete m_pLayer;
            m_pLayer = nullptr;
            return;
        }
        m_pView->AttachProfile(m_pLayer, nullptr, true);
        PumpPendingMessages();
    }
    ~CProfileWindow()
    {
        if (m_bStarted)
            m_pApp->ExitInstance();
        m_pApp.reset();
        SetMessageBoxTestHook({});
    }
    bool IsReady() const { return m_pLayer && m_pLayer->GetProfileWindow(); }
    // The end vertex one row up or down, as a mouse step moves it; 2048 samples either way.
    void Step(int i)
    {
        m_points[1].y = SIDE / 2 + (i & 1);
        m_pLayer->SetPoints(m_points);
        m_pView->UpdateProfileCurve(m_pLayer, true, false, true);
    }
    CImageSTM* Image() const { return m_pView->GetImage(); }
    CGraphicLayerProfiles* Layer() const { return m_pLayer; }
    const CArray<CPoint>& Points() const { return m_points; }

private:
    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    bool m_bStarted = false;
    CSTMView* m_pView = nullptr;
    CGraphicLayerProfiles* m_pLayer = nullptr;
    CArray<CPoint> m_points;
};

// One drag step: the profile curve made again and shown in its existing window.
void BM_ProfileDragStep2048(benchmark::State& state)
{
    CProfileWindow window;
    if (!window.IsReady())
    {
        state.SkipWithError("No image window with a profile curve window");
        return;
    }
    int i = 0;
    for (auto _ : state)
        window.Step(i++);
}

// The yardstick: the same profile curve made alone, without a window to show it.
void BM_ProfileCurve2048(benchmark::State& state)
{
    CProfileWindow window;
    if (!window.IsReady())
    {
        state.SkipWithError("No image window with a profile curve window");
        return;
    }
    CGraphicLayerProfiles layer;
    layer.SetImage(window.Image());
    for (auto _ : state)
    {
        layer.SetPoints(window.Points());
        std::unique_ptr<CCurveProfile> pCurve(window.Image()->BuildProfile(&layer, false));
        benchmark::DoNotOptimize(pCurve.get());
    }
}
} // namespace

BENCHMARK(BM_ProfileDragStep2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileCurve2048)->Unit(benchmark::kMillisecond);
