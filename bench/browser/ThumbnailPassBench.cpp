#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/acquisition/BenchProgram.h"
#include "browser/ThumbnailLoader.h"
#include "common/TemporaryFolder.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr int FILES = 200;
constexpr int SIDE = 256;
constexpr int PICTURE = 128;
constexpr UINT WM_THUMBNAIL_BENCH = WM_APP + 0x77;

// The program started once, and a folder of 200 native 256 x 256 images of rolling terrain.
struct ThumbnailFolder_t
{
    ThumbnailFolder_t() : program("thumbnail-bench")
    {
        for (int i = 0; i < FILES; ++i)
        {
            CImageSTM image;
            image.SetSize(SIDE, SIDE);
            for (int r = 0; r < SIDE; ++r)
                for (int c = 0; c < SIDE; ++c)
                    image.m_mxData[r][c] = std::sin(r * 0.05 + i) * std::cos(c * 0.03) + 0.001 * r;
            image.UpdateLimits();
            image.SetZAmplitude(CMeasure(10.0, "nm"));
            const std::string strPath = (folder.Path() / ("scan" + std::to_string(i) + ".stp")).string();
            if (image.SaveToFile(strPath.c_str()))
                paths.push_back(strPath.c_str());
        }
    }
    CBenchProgram program;
    CTemporaryFolder folder;
    std::vector<CString> paths;
};

ThumbnailFolder_t& Folder()
{
    static ThumbnailFolder_t folder;
    return folder;
}

// A whole pass of the browser's loader over 200 visible thumbnails: each file read on the
// loader's thread, its picture drawn off-screen, the results taken on this thread.
void BM_ThumbnailPass(benchmark::State& state)
{
    ThumbnailFolder_t& folder = Folder();
    CWnd receiver;
    receiver.Create(nullptr, "Thumbnails", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0);
    CThumbnailLoader* pLoader = CThumbnailLoader::Create(receiver.GetSafeHwnd(), WM_THUMBNAIL_BENCH);
    if (!pLoader || folder.paths.size() != FILES)
    {
        state.SkipWithError("no loader or no files");
        return;
    }
    for (auto _ : state)
    {
        std::vector<ThumbnailJob_t> jobs;
        for (int i = 0; i < FILES; ++i)
            jobs.push_back({i, folder.paths[i], CSize(PICTURE, PICTURE), nullptr, nullptr});
        const int iPass = pLoader->RequestPass(std::move(jobs));
        int iPictures = 0;
        int iTaken = 0;
        PumpMessagesUntil(
            [&]
            {
                for (ThumbnailResult_t& result : pLoader->TakeResults())
                {
                    iTaken += result.iPass == iPass;
                    iPictures += result.iPass == iPass && result.pPicture != nullptr;
                    CThumbnailLoader::FreeResult(result);
                }
                return iTaken == FILES;
            },
            120000);
        if (iPictures != FILES)
            state.SkipWithError("a thumbnail was not drawn");
    }
    pLoader->Release();
    receiver.DestroyWindow();
    PumpPendingMessages();
    state.counters["files/s"] = benchmark::Counter(FILES, benchmark::Counter::kIsIterationInvariantRate);
}

// The loader's work on one file, here on this thread: read, filters, picture. The pass above
// costs this plus the hand-over to the GUI thread.
void BM_ReadThumbnailOnThisThread(benchmark::State& state)
{
    ThumbnailFolder_t& folder = Folder();
    if (folder.paths.size() != FILES)
    {
        state.SkipWithError("no files");
        return;
    }
    for (auto _ : state)
        for (const CString& strPath : folder.paths)
        {
            ThumbnailResult_t result = CThumbnailLoader::ReadThumbnail(strPath, CSize(PICTURE, PICTURE));
            benchmark::DoNotOptimize(result.pPicture);
            CThumbnailLoader::FreeResult(result);
        }
    state.counters["files/s"] = benchmark::Counter(FILES, benchmark::Counter::kIsIterationInvariantRate);
}

// The yardstick: the same 200 files read with the format table alone, on this thread.
void BM_ReadSingleGraphOnly(benchmark::State& state)
{
    ThumbnailFolder_t& folder = Folder();
    const CGraphReader* pReader = GetGraphReader();
    if (!pReader || folder.paths.size() != FILES)
    {
        state.SkipWithError("no format table or no files");
        return;
    }
    for (auto _ : state)
    {
        for (const CString& strPath : folder.paths)
        {
            CZoltStream stream;
            CGraph* pGraph = nullptr;
            int iGraphs = 0;
            if (stream.Open(strPath))
                pReader->ReadSingleGraph(&stream, &pGraph, &iGraphs, GRAPH_FILE_TYPE_NONE);
            stream.Close();
            benchmark::DoNotOptimize(pGraph);
            delete pGraph;
        }
    }
    state.counters["files/s"] = benchmark::Counter(FILES, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

BENCHMARK(BM_ReadSingleGraphOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadThumbnailOnThisThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbnailPass)->Unit(benchmark::kMillisecond)->UseRealTime();
