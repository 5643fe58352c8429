#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/acquisition/BenchProgram.h"
#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFilterView.h"
#include "browser/BrowserFolderView.h"
#include "browser/BrowserFrame.h"
#include "browser/BrowserTreeView.h"
#include "browser/ShellTree.h"
#include "data/ImageSTM.h"
#include "files/FileItem.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessagePump.h"
#include "shell/ZoltDoc.h"

namespace
{
constexpr int FILES = 200;
constexpr int SIDE = 256;
// Large enough for the browser to show all 200 thumbnails at once.
constexpr int BROWSER_SIDE = 2600;
constexpr DWORD WAIT_BOUND_MS = 120000;

// The program with its browser open, a folder of 200 native 256 x 256 images and an empty one.
struct BrowsedFolder_t
{
    BrowsedFolder_t() : program("BrowserFolderBench")
    {
        std::error_code error;
        images = Folder().PathOf("images");
        empty = Folder().PathOf("empty");
        std::filesystem::create_directories(images, error);
        std::filesystem::create_directories(empty, error);
        for (int i = 0; i < FILES; ++i)
        {
            CImageSTM image;
            image.SetSize(SIDE, SIDE);
            for (int r = 0; r < SIDE; ++r)
                for (int c = 0; c < SIDE; ++c)
                    image.m_mxData[r][c] = std::sin(r * 0.05 + i) * std::cos(c * 0.03) + 0.001 * r;
            image.SetZAmplitude(CMeasure(10.0, "nm"));
            image.UpdateZAmplitude();
            char name[32];
            std::snprintf(name, sizeof name, "scan%03d.stp", i);
            const std::string path = images + "/" + name;
            if (!image.SaveToFile(path.c_str()))
                return;
            files.push_back({path, static_cast<std::size_t>(std::filesystem::file_size(path, error))});
        }
        CZoltApp* pApp = program.App();
        if (!pApp || !pApp->GetMainWnd())
            return;
        pApp->GetMainWnd()->MoveWindow(0, 0, BROWSER_SIDE + 200, BROWSER_SIDE + 200);
        pApp->OpenBrowser();
        PumpPendingMessages();
        pFrame = pApp->GetBrowserFrame();
        if (!pFrame)
            return;
        pFrame->MoveWindow(0, 0, BROWSER_SIDE, BROWSER_SIDE);
        PumpPendingMessages();
    }
    CBenchProgram program;
    std::string images;
    std::string empty;
    struct File_t
    {
        std::string path;
        std::size_t size;
    };
    std::vector<File_t> files;
    CBrowserFrame* pFrame = nullptr;
};

CShellTree* TreeOf(const CBrowserFrame* pFrame)
{
    const CBrowserTreeView* pTree = pFrame->GetTreeView();
    return pTree ? pTree->GetShellTree() : nullptr;
}

// The thumbnails the browser shows with their pictures.
int DrawnThumbnails(const CBrowserDrawingView* pDrawing)
{
    const CZoltDoc* pDoc = pDrawing->GetBrowserDocument();
    int iDrawn = 0;
    for (const auto& pItem : pDoc->m_arrFileItems)
        iDrawn += pItem->GetBitmap() != nullptr;
    return iDrawn;
}

// Every thumbnail in the browser's pane has its picture.
bool AreVisibleDrawn(const CBrowserDrawingView* pDrawing)
{
    const CZoltDoc* pDoc = pDrawing->GetBrowserDocument();
    for (const auto& pItem : pDoc->m_arrFileItems)
        if (pDrawing->IsItemVisible(*pItem) && !pItem->GetBitmap())
            return false;
    return true;
}

// The user's way: the folder chosen in the tree fills the list, its first file chosen, Show,
// and every thumbnail read in the background and painted. Between iterations the tree goes to
// an empty folder, outside the measured time; the plain read of the same 200 files follows as
// the yardstick.
void BM_BrowseFolderOf200WithThumbnails(benchmark::State& state)
{
    const BrowsedFolder_t browsed;
    CBrowserFrame* pFrame = browsed.pFrame;
    CShellTree* pTree = pFrame ? TreeOf(pFrame) : nullptr;
    CBrowserFolderView* pList = pFrame ? pFrame->GetFolderView() : nullptr;
    CBrowserFilterView* pFilter = pFrame ? pFrame->GetFilterView() : nullptr;
    CBrowserDrawingView* pDrawing = pFrame ? pFrame->GetDrawingView() : nullptr;
    if (!pTree || !pList || !pFilter || !pDrawing || browsed.files.size() != FILES)
    {
        state.SkipWithError("no browser or no files");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration browsing{};
    Clock::duration yardstick{};
    int iDrawn = 0;
    for (auto _ : state)
    {
        pTree->TunnelTree(browsed.empty.c_str());
        PumpPendingMessages();
        Clock::time_point start = Clock::now();
        pTree->TunnelTree(browsed.images.c_str());
        PumpPendingMessages();
        CListCtrl& list = pList->GetListCtrl();
        if (list.GetItemCount() != FILES)
        {
            state.SkipWithError("the list does not hold the folder's 200 files");
            return;
        }
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        PumpPendingMessages();
        pFilter->ShowThumbnails();
        const size_t nShown = pDrawing->GetBrowserDocument()->m_arrFileItems.size();
        if (nShown != FILES)
        {
            state.SkipWithError("Show did not lay out the 200 thumbnails");
            return;
        }
        if (!PumpMessagesUntil([&] { return AreVisibleDrawn(pDrawing); }, WAIT_BOUND_MS))
        {
            state.SkipWithError("a thumbnail in the pane was not drawn");
            return;
        }
        pDrawing->UpdateWindow();
        const Clock::duration once = Clock::now() - start;
        browsing += once;
        state.SetIterationTime(std::chrono::duration<double>(once).count());
        iDrawn = DrawnThumbnails(pDrawing);
        start = Clock::now();
        for (const BrowsedFolder_t::File_t& file : browsed.files)
            if (!ReadRawFileIntoNewMemory(file.path, file.size))
            {
                state.SkipWithError("the yardstick cannot read a file");
                return;
            }
        yardstick += Clock::now() - start;
    }
    const double lfYardstick = std::chrono::duration<double>(yardstick).count();
    state.counters["thumbnails"] = iDrawn;
    state.counters["yardstick_ms"] = 1000.0 * lfYardstick / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(browsing).count() / lfYardstick;
}
BENCHMARK(BM_BrowseFolderOf200WithThumbnails)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
} // namespace
