#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/acquisition/BenchProgram.h"
#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/ImageSTM.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "view/STMView.h"

namespace
{
constexpr int IMAGE_SIDE = 4096;
constexpr int VIEW_SIDE = 1024;

// The program started, and a 4096 x 4096 native image of rolling terrain written for it.
struct ImageProgram_t
{
    ImageProgram_t() : program("ImageWindowBench")
    {
        CImageSTM image;
        image.SetSize(IMAGE_SIDE, IMAGE_SIDE);
        for (int r = 0; r < IMAGE_SIDE; ++r)
            for (int c = 0; c < IMAGE_SIDE; ++c)
                image.m_mxData[r][c] = std::sin(r * 0.01) * std::cos(c * 0.013) + 1e-4 * r;
        image.SetXAmplitude(CMeasure(4.0, "um"));
        image.SetYAmplitude(CMeasure(4.0, "um"));
        image.SetZAmplitude(CMeasure(10.0, "nm"));
        image.UpdateZAmplitude();
        path = Folder().PathOf("large.stp");
        std::error_code error;
        if (image.SaveToFile(path.c_str()))
            fileSize = static_cast<std::size_t>(std::filesystem::file_size(path, error));
    }
    CBenchProgram program;
    std::string path;
    std::size_t fileSize = 0;
};

CSTMView* ViewOf(CDocument* pDoc)
{
    return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
}

// The view painted now, as the screen shows it.
void Paint(CSTMView* pView)
{
    pView->Invalidate(FALSE);
    pView->UpdateWindow();
    PumpPendingMessages();
}

// The yardstick of the opening: the file's bytes read into new memory, and each of its values
// mapped once through a 256-colour palette into 32-bit pixels.
bool ReadAndMapPixels(const ImageProgram_t& bench)
{
    std::unique_ptr<char[]> bytes(new char[bench.fileSize]);
    if (!ReadRawFile(bench.path, bytes.get(), bench.fileSize))
        return false;
    const std::size_t count = static_cast<std::size_t>(IMAGE_SIDE) * IMAGE_SIDE;
    if (bench.fileSize < count * sizeof(double))
        return false;
    const char* pValues = bytes.get() + bench.fileSize - count * sizeof(double);
    const auto At = [pValues](std::size_t i)
    {
        double value = 0.0;
        std::memcpy(&value, pValues + i * sizeof(double), sizeof value);
        return value;
    };
    double lfMin = At(0);
    double lfMax = lfMin;
    for (std::size_t i = 1; i < count; ++i)
    {
        lfMin = std::min(lfMin, At(i));
        lfMax = std::max(lfMax, At(i));
    }
    const double lfScale = lfMax > lfMin ? 255.0 / (lfMax - lfMin) : 0.0;
    std::array<std::uint32_t, 256> palette{};
    for (std::uint32_t i = 0; i < palette.size(); ++i)
        palette[i] = 0xFF000000u | (i << 16) | (i << 8) | i;
    std::vector<std::uint32_t> pixels(count);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = palette[static_cast<std::size_t>(std::clamp((At(i) - lfMin) * lfScale, 0.0, 255.0))];
    benchmark::DoNotOptimize(pixels.data());
    return true;
}

// File > Open's end: the native file read into a new image window, shown and painted. The window
// is closed after each iteration, and the yardstick run, outside the measured time.
void BM_OpenAndShow4096Image(benchmark::State& state)
{
    const ImageProgram_t bench;
    CZoltApp* pApp = bench.program.App();
    if (!pApp || bench.fileSize == 0)
    {
        state.SkipWithError("no program or no image file");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration opening{};
    Clock::duration yardstick{};
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        CDocument* pDoc = pApp->OpenDocumentFile(bench.path.c_str());
        CSTMView* pView = ViewOf(pDoc);
        if (!pView)
        {
            state.SkipWithError("the file opened no image window");
            return;
        }
        Paint(pView);
        const Clock::duration once = Clock::now() - start;
        opening += once;
        state.SetIterationTime(std::chrono::duration<double>(once).count());
        pDoc->OnCloseDocument();
        PumpPendingMessages();
        start = Clock::now();
        if (!ReadAndMapPixels(bench))
        {
            state.SkipWithError("the yardstick cannot read the file");
            return;
        }
        yardstick += Clock::now() - start;
    }
    const double lfYardstick = std::chrono::duration<double>(yardstick).count();
    state.counters["yardstick_ms"] = 1000.0 * lfYardstick / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(opening).count() / lfYardstick;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(BM_OpenAndShow4096Image)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The image's window with its view 1024 x 1024 pixels.
CSTMView* OpenedView(const ImageProgram_t& bench)
{
    CZoltApp* pApp = bench.program.App();
    if (!pApp || bench.fileSize == 0)
        return nullptr;
    CSTMView* pView = ViewOf(pApp->OpenDocumentFile(bench.path.c_str()));
    CFrameWnd* pFrame = pView ? pView->GetParentFrame() : nullptr;
    if (!pFrame || !pApp->GetMainWnd())
        return nullptr;
    pApp->GetMainWnd()->MoveWindow(0, 0, VIEW_SIDE + 400, VIEW_SIDE + 400);
    pFrame->MoveWindow(0, 0, VIEW_SIDE, VIEW_SIDE);
    PumpPendingMessages();
    // The frame grown by what its borders and bars take.
    CRect client;
    pView->GetClientRect(&client);
    pFrame->MoveWindow(0, 0, 2 * VIEW_SIDE - client.Width(), 2 * VIEW_SIDE - client.Height());
    PumpPendingMessages();
    pView->GetClientRect(&client);
    if (client.Width() != VIEW_SIDE || client.Height() != VIEW_SIDE)
        return nullptr;
    Paint(pView);
    return pView;
}

// The yardstick of a redraw: one copy of the view's 32-bit pixels.
bool CopyViewPixels()
{
    static std::vector<std::uint32_t> source(static_cast<std::size_t>(VIEW_SIDE) * VIEW_SIDE, 0xFF336699u);
    static std::vector<std::uint32_t> target(source.size());
    std::memcpy(target.data(), source.data(), source.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    return true;
}

// A repaint of the 1024 x 1024 view of the 4096 x 4096 image, as an uncovered window repaints;
// with bRebuilt, after the image changed, so that its display bitmap is made again as after a
// process or a new palette.
void RedrawView(benchmark::State& state, bool bRebuilt)
{
    const ImageProgram_t bench;
    CSTMView* pView = OpenedView(bench);
    if (!pView)
    {
        state.SkipWithError("no 1024 x 1024 view of the image");
        return;
    }
    MeasureAgainstYardstick(
        state,
        [&]
        {
            if (bRebuilt)
                pView->GetImage()->SetRedraw(TRUE);
            Paint(pView);
            return true;
        },
        CopyViewPixels);
    state.counters["frames/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
void BM_Redraw1024ViewOf4096Image(benchmark::State& state)
{
    RedrawView(state, false);
}
void BM_Redraw1024ViewOf4096ImageAfterChange(benchmark::State& state)
{
    RedrawView(state, true);
}
// Each benchmark starts its own program: one program object lives at a time.
BENCHMARK(BM_Redraw1024ViewOf4096Image)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();
BENCHMARK(BM_Redraw1024ViewOf4096ImageAfterChange)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
} // namespace
