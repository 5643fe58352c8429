#include "browser/ThumbnailLoader.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "acquisition/GlobalAccessors.h"
#include "browser/BrowserFilters.h"
#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageCitm.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReader.h"
#include "files/ZoltSessionFile.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/WindowlessThread.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"

namespace
{
// How long the idle loader sleeps between looks at its quit flag.
constexpr DWORD IDLE_WAIT_MS = 100;
// At most this many graphs are counted in a file.
constexpr int MOST_GRAPHS_WANTED = 20;

class CLoaderLock
{
public:
    explicit CLoaderLock(CRITICAL_SECTION* pLock) : m_pLock(pLock) { EnterCriticalSection(m_pLock); }
    ~CLoaderLock() { LeaveCriticalSection(m_pLock); }
    CLoaderLock(const CLoaderLock&) = delete;
    CLoaderLock& operator=(const CLoaderLock&) = delete;

private:
    CRITICAL_SECTION* m_pLock;
};

// The topography a map or a CITM data set is shown by; null for another graph.
CImageSTM* TopographyOf(CGraph* pGraph)
{
    if (auto* pMap =
            pGraph->IsSpectroscopyImaging() ? dynamic_cast<CImageSpectroscopyImaging*>(pGraph) : nullptr)
        return pMap->GetTopography();
    if (auto* pCitm = pGraph->IsCitm() ? dynamic_cast<CImageCitm*>(pGraph) : nullptr)
        return pCitm->GetTopography();
    return nullptr;
}

// The image a thumbnail of the graph shows, in the palette when one is given: an image with the
// program's filters applied.
void PrepareImage(CImageSTM* pImage, const CSTMPalette* pPalette)
{
    if (const CBrowserFilters* pFilters = GetBrowserFilters())
        pFilters->ApplyTo(pImage);
    if (pPalette)
        pImage->SetPalette(pPalette);
}

// A movie is shown by its first frame that takes part, an image of its own in the movie's view
// type and 3D parameters. The movie's file is closed after the read: a copy opens it again.
std::unique_ptr<CImageSTM> FirstFrameOf(CImageMovie* pMovie, const CSTMPalette* pPalette)
{
    pMovie->ReadViewSettings(nullptr);
    pMovie->SetCurrentFrame(pMovie->GetFirstFrame(false), TRUE);
    std::unique_ptr<CImageSTM> pFrame = pMovie->GetCurrentFrameImage();
    pMovie->CloseFileStream();
    if (!pFrame)
        return nullptr;
    pFrame->UpdateLimits();
    PrepareImage(pFrame.get(), pPalette);
    pFrame->SetViewType(pMovie->GetViewType() ? 1 : 0);
    pFrame->Set3DParam(pMovie->Get3DParam());
    return pFrame;
}
} // namespace

CThumbnailLoader* CThumbnailLoader::Create(HWND hNotify, UINT nMessage)
{
    auto* pLoader = new (std::nothrow) CThumbnailLoader(hNotify, nMessage);
    if (!pLoader)
        return nullptr;
    pLoader->m_thread.SetFunction(&CThumbnailLoader::ThreadFunction, pLoader);
    if (!pLoader->m_hWake || !pLoader->m_thread.Start())
    {
        LogMessage("[CThumbnailLoader::Create] The loader thread cannot start");
        delete pLoader;
        return nullptr;
    }
    return pLoader;
}

CThumbnailLoader::CThumbnailLoader(HWND hNotify, UINT nMessage)
    : m_hWake(CreateEventA(nullptr, FALSE, FALSE, nullptr)), m_hNotify(hNotify), m_nMessage(nMessage)
{
    InitializeCriticalSection(&m_lock);
}

CThumbnailLoader::~CThumbnailLoader()
{
    for (ThumbnailResult_t& result : m_arrResults)
        FreeResult(result);
    if (m_hWake)
        CloseHandle(m_hWake);
    DeleteCriticalSection(&m_lock);
}

int CThumbnailLoader::RequestPass(std::vector<ThumbnailJob_t> arrJobs)
{
    int iPass = 0;
    {
        const CLoaderLock lock(&m_lock);
        iPass = ++m_iPass;
        m_arrJobs = std::move(arrJobs);
        m_iNextJob = 0;
    }
    SetEvent(m_hWake);
    return iPass;
}

void CThumbnailLoader::CancelPass()
{
    const CLoaderLock lock(&m_lock);
    ++m_iPass;
    m_arrJobs.clear();
    m_iNextJob = 0;
}

std::vector<ThumbnailResult_t> CThumbnailLoader::TakeResults()
{
    const CLoaderLock lock(&m_lock);
    return std::exchange(m_arrResults, {});
}

void CThumbnailLoader::Release()
{
    {
        const CLoaderLock lock(&m_lock);
        m_hNotify = nullptr;
        m_arrJobs.clear();
        m_iNextJob = 0;
    }
    m_bQuit = true;
    m_thread.AskToEnd();
    SetEvent(m_hWake);
}

void CThumbnailLoader::FreeResult(ThumbnailResult_t& result)
{
    delete result.pGraph;
    delete result.pPicture;
    result.pGraph = nullptr;
    result.pPicture = nullptr;
}

UINT CThumbnailLoader::ThreadFunction(CCommonThread* pThread)
{
    auto* pLoader = static_cast<CThumbnailLoader*>(pThread->m_pData);
    pLoader->Run();
    // The thread object is the loader's own: it is deleted on the GUI thread once this run ends.
    if (!PostToGuiThread([pLoader] { delete pLoader; }))
        LogMessage("[CThumbnailLoader::ThreadFunction] No GUI thread to free the loader");
    return 0;
}

bool CThumbnailLoader::TakeJob(ThumbnailJob_t* pJob, int* piPass)
{
    const CLoaderLock lock(&m_lock);
    if (m_iNextJob >= m_arrJobs.size())
        return false;
    *pJob = m_arrJobs[m_iNextJob++];
    *piPass = m_iPass;
    return true;
}

void CThumbnailLoader::Run()
{
    // The view owns every window: a read or picture that reached one would be reported.
    MarkThreadWindowless();
    while (!m_bQuit)
    {
        m_thread.KeepAlive();
        ThumbnailJob_t job;
        int iPass = 0;
        if (!TakeJob(&job, &iPass))
        {
            WaitForSingleObject(m_hWake, IDLE_WAIT_MS);
            continue;
        }
        ThumbnailResult_t result =
            ReadThumbnail(job.strPath, job.size, job.pPalette.get(), job.pCurveSettings.get(),
                          [this, iPass] { return iPass == m_iPass && !m_bQuit; });
        result.iPass = iPass;
        result.iIndex = job.iIndex;
        Deliver(result);
    }
}

ThumbnailResult_t CThumbnailLoader::ReadThumbnail(const CString& strPath, CSize size,
                                                  const CSTMPalette* pPalette,
                                                  const CCurveDrawingSettings* pCurveSettings,
                                                  const std::function<bool()>& stillWanted)
{
    ThumbnailResult_t result;
    // A session holds no graph: its thumbnail is the picture stored in it, when it has one.
    if (CGraph::GetFileTypeFromName(strPath) == GRAPH_FILE_TYPE_SESSION)
    {
        result.pPicture = RenderSessionPreview(strPath, size);
        return result;
    }
    const CGraphReader* pReader = GetGraphReader();
    CZoltStream stream;
    if (pReader && stream.Open(strPath) &&
        pReader->ReadSingleGraph(&stream, &result.pGraph, &result.iGraphCount,
                                 CGraph::GetFileTypeFromName(strPath)) != GRAPH_READ_OK)
    {
        delete result.pGraph;
        result.pGraph = nullptr;
    }
    stream.Close();
    if (result.iGraphCount > MOST_GRAPHS_WANTED)
        result.iGraphCount = MOST_GRAPHS_WANTED;
    std::unique_ptr<CImageSTM> pFrame;
    if (result.pGraph && result.pGraph->IsImageSTM())
    {
        auto* pImage = static_cast<CImageSTM*>(result.pGraph);
        pImage->ReadViewSettings();
        PrepareImage(pImage, pPalette);
    }
    else if (result.pGraph && result.pGraph->IsMovie())
    {
        pFrame = FirstFrameOf(static_cast<CImageMovie*>(result.pGraph), pPalette);
        if (pFrame)
            result.strSizeText = pFrame->GetSizeText();
    }
    else if (const CImageSTM* pTopography = result.pGraph ? TopographyOf(result.pGraph) : nullptr)
        result.strSizeText = pTopography->GetSizeText();
    else if (result.pGraph && result.pGraph->IsCurve() && pCurveSettings)
    {
        // A copy with a row for each of the curve's lines; lines the settings lack take the
        // browser's defaults.
        auto* pCurve = static_cast<CCurve*>(result.pGraph);
        CCurveDrawingSettings settings(*pCurveSettings);
        if (pCurve->GetNumberOfLines() != settings.GetNumberOfLines())
            settings.SetLineCount(pCurve->GetNumberOfLines());
        pCurve->SetDrawingSettings(&settings);
    }
    if (result.pGraph && (!stillWanted || stillWanted()))
        result.pPicture = RenderPicture(pFrame ? pFrame.get() : result.pGraph, size);
    return result;
}

void CThumbnailLoader::Deliver(ThumbnailResult_t result)
{
    const CLoaderLock lock(&m_lock);
    if (!m_hNotify || result.iPass != m_iPass)
    {
        FreeResult(result);
        return;
    }
    try
    {
        m_arrResults.push_back(result);
    }
    catch (const std::bad_alloc&)
    {
        FreeResult(result);
        return;
    }
    ::PostMessage(m_hNotify, m_nMessage, 0, 0);
}

CBitmap* CThumbnailLoader::RenderPicture(CGraph* pGraph, CSize size)
{
    if (!pGraph)
        return nullptr;
    return RenderOverWhite(size, [pGraph](CDC* pDC, CSize picture) { DrawGraph(pDC, pGraph, picture); });
}

CBitmap* CThumbnailLoader::RenderSessionPreview(const CString& strPath, CSize size)
{
    CZoltSessionFile session(strPath);
    if (session.ReadFromSessionFile(strPath) != 0)
        return nullptr;
    const std::unique_ptr<CxImage> pPreview(session.CreatePreview());
    if (!pPreview || !pPreview->IsValid())
        return nullptr;
    return RenderOverWhite(size,
                           [&pPreview](CDC* pDC, CSize picture)
                           {
                               // Fitted into the square with its proportions, in the middle.
                               const double lfWidth = pPreview->GetWidth();
                               const double lfHeight = pPreview->GetHeight();
                               const double lfScale = std::min(picture.cx / lfWidth, picture.cy / lfHeight);
                               const int cx = std::max(1, static_cast<int>(lfWidth * lfScale));
                               const int cy = std::max(1, static_cast<int>(lfHeight * lfScale));
                               pPreview->Draw(pDC->GetSafeHdc(), (picture.cx - cx) / 2, (picture.cy - cy) / 2,
                                              cx, cy, nullptr, true);
                           });
}

CBitmap* CThumbnailLoader::RenderOverWhite(CSize size, const std::function<void(CDC*, CSize)>& draw)
{
    if (size.cx < 1 || size.cy < 1)
        return nullptr;
    CDC dc;
    auto* pBitmap = new (std::nothrow) CBitmap;
    if (!pBitmap || !dc.CreateCompatibleDC(nullptr) ||
        !pBitmap->CreateCompatibleBitmap(&dc, size.cx, size.cy))
    {
        delete pBitmap;
        return nullptr;
    }
    CBitmap* pOld = dc.SelectObject(pBitmap);
    dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
    draw(&dc, size);
    dc.SelectObject(pOld);
    return pBitmap;
}

void CThumbnailLoader::DrawGraph(CDC* pDC, CGraph* pGraph, CSize size)
{
    if (pGraph->IsImageSTM())
    {
        const HDRAWDIB hDrawDib = DrawDibOpen();
        static_cast<CImageSTM*>(pGraph)->StretchDraw(pDC, hDrawDib, size.cx, size.cy, 0, 0, false);
        DrawDibClose(hDrawDib);
    }
    else if (pGraph->IsIsoSurface())
    {
        // Rendered from a copy of at most 128 points an axis; the thumbnail keeps the whole grid.
        const auto* pSurface = dynamic_cast<const CImageIsoSurface*>(pGraph);
        std::unique_ptr<CImageIsoSurface> pReduced(pSurface ? pSurface->CreateReducedCopy() : nullptr);
        if (pReduced)
        {
            const HDRAWDIB hDrawDib = DrawDibOpen();
            pReduced->Draw(pDC, hDrawDib, size.cx, size.cy, POINT{0, 0});
            DrawDibClose(hDrawDib);
        }
    }
    else if (pGraph->IsCurve())
    {
        SIZE drawn = size;
        static_cast<CCurve*>(pGraph)->Draw(pDC, drawn, POINT{0, 0}, false);
    }
    else if (CImageSTM* pTopography = TopographyOf(pGraph))
    {
        // A map or a CITM data set by its topography: their cells take computations with
        // progress in the window, which this thread never touches.
        const HDRAWDIB hDrawDib = DrawDibOpen();
        pTopography->StretchDraw(pDC, hDrawDib, size.cx, size.cy, 0, 0, false);
        DrawDibClose(hDrawDib);
    }
    else
        pGraph->DrawFitted(pDC, size, 0);
}
