#include "process/GraphProcessContextInterface.h"

#include <new>
#include <unordered_map>

#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CriticalSection.h"

namespace
{
// The contexts alive now by handle, so that a notification handled late finds out that its
// context is gone instead of reading freed memory.
class CLiveContexts
{
public:
    LPARAM Add(CGraphProcessContextInterface* pContext)
    {
        EnterCriticalSection(&m_lock);
        const LPARAM handle = ++m_lastHandle;
        m_contexts[handle] = pContext;
        LeaveCriticalSection(&m_lock);
        return handle;
    }
    void Remove(LPARAM handle)
    {
        EnterCriticalSection(&m_lock);
        m_contexts.erase(handle);
        LeaveCriticalSection(&m_lock);
    }
    CGraphProcessContextInterface* Find(LPARAM handle)
    {
        EnterCriticalSection(&m_lock);
        const auto found = m_contexts.find(handle);
        CGraphProcessContextInterface* pContext = found == m_contexts.end() ? nullptr : found->second;
        LeaveCriticalSection(&m_lock);
        return pContext;
    }

private:
    CRITICAL_SECTION m_lock;
    LPARAM m_lastHandle = 0;
    std::unordered_map<LPARAM, CGraphProcessContextInterface*> m_contexts;
};

// Never destroyed, so that a context deleted late in the program's end still finds it.
CLiveContexts& LiveContexts()
{
    static CLiveContexts* pContexts = new CLiveContexts;
    return *pContexts;
}

bool IsValidSlot(int iSlot)
{
    return iSlot >= 0 && iSlot < CGraphProcessContextInterface::OUTPUT_SLOTS;
}
} // namespace

CGraphProcessContextInterface::CGraphProcessContextInterface(CCommonThread* pThread, CGraph* pInput,
                                                             CWnd* pOwner)
    : m_pThread(pThread), m_pInput(pInput), m_pOutputs{nullptr, nullptr}, m_pOwner(pOwner),
      m_hOwner(pOwner ? pOwner->GetSafeHwnd() : nullptr), m_handle(LiveContexts().Add(this))
{
}

CGraphProcessContextInterface::~CGraphProcessContextInterface()
{
    LiveContexts().Remove(m_handle);
    DeleteOutputs(true);
}

CGraphProcessContextInterface* CGraphProcessContextInterface::FromHandle(LPARAM handle)
{
    return handle ? LiveContexts().Find(handle) : nullptr;
}

void CGraphProcessContextInterface::SetOutput(CGraph* pGraph, int iSlot)
{
    if (IsValidSlot(iSlot))
        m_pOutputs[iSlot] = pGraph;
}

void CGraphProcessContextInterface::DeleteOutput(bool bDelete, int iSlot)
{
    if (!IsValidSlot(iSlot))
        return;
    CGraph* pGraph = m_pOutputs[iSlot].exchange(nullptr);
    if (bDelete)
        delete pGraph;
}

void CGraphProcessContextInterface::DeleteOutputs(bool bDelete)
{
    for (int iSlot = 0; iSlot < OUTPUT_SLOTS; ++iSlot)
        DeleteOutput(bDelete, iSlot);
}

CImageSTM* CGraphProcessContextInterface::CreateOutputImage(CImageSTM* pSource, int iSlot)
{
    if (!IsValidSlot(iSlot))
        return nullptr;
    DeleteOutput(true, iSlot);
    return PutOutputImage(pSource ? new (std::nothrow) CImageSTM(*pSource) : new (std::nothrow) CImageSTM(),
                          iSlot, pSource != nullptr);
}

CImageSTM* CGraphProcessContextInterface::CreateOutputImage(CImageSTM* pSource, int iSlot, int rows,
                                                            int columns)
{
    if (!IsValidSlot(iSlot) || !pSource)
        return nullptr;
    DeleteOutput(true, iSlot);
    CImageSTM* pImage = new (std::nothrow) CImageSTM(*pSource, rows, columns);
    if (pImage && (pImage->GetRows() != rows || pImage->GetColumns() != columns))
    {
        delete pImage;
        pImage = nullptr;
    }
    return PutOutputImage(pImage, iSlot, true);
}

CImageSTM* CGraphProcessContextInterface::PutOutputImage(CImageSTM* pImage, int iSlot, bool bFromSource)
{
    if (!pImage)
    {
        LogMessage("[CGraphProcessContextInterface::CreateOutputImage] Out of memory for the output image");
        return nullptr;
    }
    if (!bFromSource)
        pImage->LoadPaletteFromHeader(false, nullptr);
    m_bFinished = false;
    SetOutput(pImage, iSlot);
    pImage->WriteViewSettings();
    return pImage;
}

CGraph* CGraphProcessContextInterface::CreateOutputCurve(CGraph* pSource, bool bCopyAnyKind)
{
    DeleteOutput(true, 0);
    CGraph* pCurve = nullptr;
    if (pSource && bCopyAnyKind)
        pCurve = CGraph::CreateCopy(pSource);
    else if (pSource && pSource->IsCurve())
        pCurve = new (std::nothrow) CCurve(static_cast<const CCurve*>(pSource));
    else if (!pSource)
        pCurve = new (std::nothrow) CCurve("", "", 0);
    else
    {
        LogMessage("[CGraphProcessContextInterface::CreateOutputCurve] The source is not a curve");
        return nullptr;
    }
    if (!pCurve)
    {
        LogMessage("[CGraphProcessContextInterface::CreateOutputCurve] No output could be made");
        return nullptr;
    }
    m_bFinished = false;
    SetOutput(pCurve, 0);
    return pCurve;
}

int CGraphProcessContextInterface::TakeOutput(CGraph** ppOutput, int iSlot)
{
    if (!ppOutput || *ppOutput)
        return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    if (!m_bFinished)
        return GRAPH_PROCESS_RESULT_NOT_FINISHED;
    if (!IsValidSlot(iSlot) || !m_pOutputs[iSlot])
        return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    CGraph* pGraph = m_pOutputs[iSlot].exchange(nullptr);
    if (pGraph->IsImageSTM())
        static_cast<CImageSTM*>(pGraph)->ReadViewSettings();
    else if (pGraph->IsCurve())
        static_cast<CCurve*>(pGraph)->ReadCurveSettings();
    *ppOutput = pGraph;
    return m_iResult;
}

void CGraphProcessContextInterface::SetTotal(int iTotal, CWnd* pWnd)
{
    m_iDone = 0;
    m_iTotal = iTotal;
    NotifyStarted(pWnd);
}

void CGraphProcessContextInterface::IncrementProgress(CWnd* pWnd)
{
    ++m_iDone;
    NotifyProgress(pWnd);
}

void CGraphProcessContextInterface::NotifyStarted(CWnd* pWnd)
{
    Notify(pWnd, GRAPH_PROCESS_NOTIFY_STARTED, m_handle);
}

void CGraphProcessContextInterface::NotifyProgress(CWnd* pWnd)
{
    Notify(pWnd, GRAPH_PROCESS_NOTIFY_PROGRESS, m_handle);
}

void CGraphProcessContextInterface::NotifyFinished(CWnd* pWnd, bool bWithContext)
{
    Notify(pWnd, GRAPH_PROCESS_NOTIFY_FINISHED, bWithContext ? m_handle : 0);
}

void CGraphProcessContextInterface::Notify(CWnd* pWnd, WPARAM wParam, LPARAM lParam)
{
    // The owner by the handle taken when the run started, so that a window destroyed meanwhile
    // drops the message instead of being reached through a freed object.
    const HWND hTarget = pWnd ? pWnd->GetSafeHwnd() : m_hOwner;
    if (!hTarget)
        return;
    UINT message = 0;
    if (IsProcessContext())
        message = WM_GRAPH_PROCESS;
    else if (IsListContext())
        message = WM_GRAPH_PROCESS_LIST;
    else
        return;
    // The receiver may delete this context while handling a "finished": nothing of it is used
    // afterwards.
    if (IsGuiThread())
        ::SendMessage(hTarget, message, wParam, lParam);
    else
        ::PostMessage(hTarget, message, wParam, lParam);
}
