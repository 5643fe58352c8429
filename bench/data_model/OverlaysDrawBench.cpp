#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayerLattice.h"
#include "data/GraphicLayerParam.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr int SIDE = 512;

std::unique_ptr<CImageSTM> MakeImage()
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            pImage->m_mxData[r][c] = std::sin(r * 0.05) * std::cos(c * 0.07);
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(100.0, "nm"));
    pImage->SetYAmplitude(CMeasure(100.0, "nm"));
    pImage->GetHeader()->SetString("Control", "Bias", "0.5 V");
    return pImage;
}

// A lattice net of vectors 1/20 of the image apart, ten three-vertex profiles and a bias text.
void AddOverlays(CCommonSTMViewInterface& list, CImageSTM* pImage)
{
    auto* pLattice = new CGraphicLayerLattice(LAYER_NAME_LATTICE);
    pLattice->SetFlagVector(TRUE);
    pLattice->m_lfRelativeX0 = 0.5;
    pLattice->m_lfRelativeY0 = 0.5;
    pLattice->m_lfRelativeX1 = 0.55;
    pLattice->m_lfRelativeY1 = 0.5;
    pLattice->m_lfRelativeX2 = 0.525;
    pLattice->m_lfRelativeY2 = 0.45;
    list.AddLayer(pLattice);
    for (int i = 0; i < 10; ++i)
    {
        auto* pProfile = new CGraphicLayerProfiles;
        CArray<CPoint> points;
        points.Add(CPoint(10 + 40 * i, 20));
        points.Add(CPoint(30 + 40 * i, 250));
        points.Add(CPoint(5 + 40 * i, 500));
        pProfile->SetPoints(points);
        pProfile->SetImage(pImage);
        list.AddLayer(pProfile);
    }
    auto* pParam = new CGraphicLayerParam;
    pParam->SetSource(CGraphicLayerParam::SOURCE_HEADER);
    pParam->SetSection("Control");
    pParam->SetKey("Bias");
    pParam->SetValueType(CGraphicLayerParam::TYPE_MAGNITUDE);
    pParam->SetSourceImage(pImage);
    list.AddLayer(pParam);
}

// One drawing of the image into a 512 x 512 bitmap, its picture rebuilt each time.
void Draw(benchmark::State& state, bool bOverlays)
{
    CGuiApplication::StartForTests();
    const std::unique_ptr<CImageSTM> pImage = MakeImage();
    CCommonSTMViewInterface list;
    list.CreateDefaultLayers();
    if (bOverlays)
        AddOverlays(list, pImage.get());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, SIDE, SIDE);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    bool bFirstDraw = true;
    const RECT rect = {0, 0, SIDE, SIDE};
    for (auto _ : state)
    {
        pImage->SetRedraw(TRUE);
        list.DrawLayers(pImage.get(), &dc, rect, 0, 0, bFirstDraw, false, nullptr, nullptr, false, false);
        benchmark::DoNotOptimize(dc.GetPixel(SIDE / 2, SIDE / 2));
    }
    dc.SelectObject(pOld);
}

// The yardstick: the image with its default layers only.
void BM_DrawImageWithoutOverlays(benchmark::State& state)
{
    Draw(state, false);
}

void BM_DrawImageWithLatticeProfilesAndText(benchmark::State& state)
{
    Draw(state, true);
}
} // namespace

BENCHMARK(BM_DrawImageWithoutOverlays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawImageWithLatticeProfilesAndText)->Unit(benchmark::kMillisecond);
