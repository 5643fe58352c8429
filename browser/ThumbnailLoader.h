#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/CommonThread.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/Size.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CBitmap;
class CDC;
class CCurveDrawingSettings;
class CGraph;
class CSTMPalette;

// One file the thumbnail pane wants read: the item's index, its full path and its picture's size.
struct ThumbnailJob_t
{
    int iIndex = -1;
    CString strPath;
    CSize size;
    // The palette the pane shows images in; null for each image's own.
    std::shared_ptr<const CSTMPalette> pPalette;
    // What a curve is drawn with; null for each curve's own.
    std::shared_ptr<const CCurveDrawingSettings> pCurveSettings;
};

// What the loader made of a job; the receiver owns the graph and the picture.
struct ThumbnailResult_t
{
    int iPass = 0;
    int iIndex = -1;
    CGraph* pGraph = nullptr;
    int iGraphCount = 0;
    CBitmap* pPicture = nullptr;
    // The size of what shows a graph that is no image: a movie's frame, a map's topography.
    CString strSizeText;
};

// The thumbnail pane's worker, the "Browser" thread: it reads the first graph of each file of the
// latest pass, applies the program's filters to an image, draws it into an off-screen picture of
// the thumbnail's size and queues the result, posting the message to the window so that the GUI
// thread takes it. It never touches a window otherwise. Each request or cancel raises the pass
// number; a result of an older pass is deleted by whoever meets it. Nothing here waits for a read.
// The view does not delete the loader: Release lets it end after the read in progress and free
// itself and what it holds.
class CThumbnailLoader
{
public:
    // Started, or null when the thread cannot run.
    static CThumbnailLoader* Create(HWND hNotify, UINT nMessage);

    // A new pass over the jobs, in their order; the pass number.
    int RequestPass(std::vector<ThumbnailJob_t> arrJobs);
    // Raises the pass number and drops the jobs not yet taken.
    void CancelPass();
    int GetPass() const { return m_iPass; }
    // The results that came since the last call; the caller owns them.
    std::vector<ThumbnailResult_t> TakeResults();
    // The window is going: no more messages; the loader ends after its read and deletes itself.
    void Release();
    // Deletes what a result holds.
    static void FreeResult(ThumbnailResult_t& result);
    // The file's first graph, an image with the program's filters applied and in the palette when
    // one is given, a curve with the drawing settings when they are given, and its picture of the
    // size unless the read is no longer wanted. Any thread.
    static ThumbnailResult_t ReadThumbnail(const CString& strPath, CSize size,
                                           const CSTMPalette* pPalette = nullptr,
                                           const CCurveDrawingSettings* pCurveSettings = nullptr,
                                           const std::function<bool()>& stillWanted = nullptr);
    // The graph drawn fitted into a new picture of the size; null when it cannot be drawn.
    static CBitmap* RenderPicture(CGraph* pGraph, CSize size);
    // The picture a session file stores, fitted into a new picture of the size; null for a file
    // that cannot be read or stores none.
    static CBitmap* RenderSessionPreview(const CString& strPath, CSize size);

    // The graph drawn fitted into (0, 0) to the size of the DC, by its kind (a movie draws
    // nothing: its picture is the frame read with it).
    static void DrawGraph(CDC* pDC, CGraph* pGraph, CSize size);

private:
    // A new picture of the size, white, with what the function draws on it.
    static CBitmap* RenderOverWhite(CSize size, const std::function<void(CDC*, CSize)>& draw);

    CThumbnailLoader(HWND hNotify, UINT nMessage);
    ~CThumbnailLoader();
    CThumbnailLoader(const CThumbnailLoader&) = delete;
    CThumbnailLoader& operator=(const CThumbnailLoader&) = delete;

    static UINT ThreadFunction(CCommonThread* pThread);
    void Run();
    // The next job of the current pass; false when there is none.
    bool TakeJob(ThumbnailJob_t* pJob, int* piPass);
    void Deliver(ThumbnailResult_t result);

    CCommonThread m_thread{"Browser"};
    HANDLE m_hWake = nullptr;
    mutable CRITICAL_SECTION m_lock;
    HWND m_hNotify;
    UINT m_nMessage;
    std::atomic<int> m_iPass{0};
    std::atomic<bool> m_bQuit{false};
    std::vector<ThumbnailJob_t> m_arrJobs;
    std::size_t m_iNextJob = 0;
    std::vector<ThumbnailResult_t> m_arrResults;
};
