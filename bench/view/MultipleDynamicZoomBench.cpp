#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>

#include "data/ImageSTM.h"
#include "view/DialogMultipleDynamicZoom.h"

// One update of four 256 x 256 zooms from four 2048 x 2048 images, beside a memcpy of the same
// rows into the same zooms in the same run.
namespace
{
constexpr int SOURCE_SIDE = 2048;
constexpr int ZOOM_SIDE = 256;
constexpr int SLOTS = 4;
// A region off the middle, as under the mouse.
constexpr int FIRST_COLUMN = 700;
constexpr int FIRST_ROW = 900;

struct Images_t
{
    std::array<std::unique_ptr<CImageSTM>, SLOTS> arrSources;
    std::array<std::unique_ptr<CImageSTM>, SLOTS> arrZooms;
};

Images_t MakeImages()
{
    Images_t images;
    for (int i = 0; i < SLOTS; ++i)
    {
        images.arrSources[i] = std::make_unique<CImageSTM>();
        images.arrSources[i]->SetSize(SOURCE_SIDE, SOURCE_SIDE);
        for (int r = 0; r < SOURCE_SIDE; ++r)
            for (int c = 0; c < SOURCE_SIDE; ++c)
                images.arrSources[i]->m_mxData[r][c] = i * 1000.0 + ((r * 7 + c * 3) % 251);
        images.arrSources[i]->UpdateLimits();
        images.arrZooms[i] = std::make_unique<CImageSTM>();
        images.arrZooms[i]->SetSize(ZOOM_SIDE, ZOOM_SIDE);
    }
    return images;
}

void BM_MultipleDynamicZoomUpdate(benchmark::State& state)
{
    const Images_t images = MakeImages();
    for (auto _ : state)
    {
        for (int i = 0; i < SLOTS; ++i)
            CDialogMultipleDynamicZoom::CopyRegion(*images.arrSources[i], images.arrZooms[i].get(),
                                                   FIRST_COLUMN, FIRST_ROW, false);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * SLOTS * ZOOM_SIDE * ZOOM_SIDE *
                            static_cast<int64_t>(sizeof(double)));
}
BENCHMARK(BM_MultipleDynamicZoomUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The yardstick: the same rows copied by memcpy.
void BM_MemcpySameRows(benchmark::State& state)
{
    const Images_t images = MakeImages();
    for (auto _ : state)
    {
        for (int i = 0; i < SLOTS; ++i)
            for (int u = 0; u < ZOOM_SIDE; ++u)
                std::memcpy(images.arrZooms[i]->m_mxData[u],
                            images.arrSources[i]->m_mxData[FIRST_ROW + u] + FIRST_COLUMN,
                            ZOOM_SIDE * sizeof(double));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * SLOTS * ZOOM_SIDE * ZOOM_SIDE *
                            static_cast<int64_t>(sizeof(double)));
}
BENCHMARK(BM_MemcpySameRows)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
