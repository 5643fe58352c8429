#include "data/GraphDocumentOpener.h"

#include <atomic>

#include "foundation/MessageBoxes.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"

namespace
{
std::atomic<CGraphDocumentOpener*> s_pOpener{nullptr};
} // namespace

CGraphDocumentOpener* GetGraphDocumentOpener()
{
    return s_pOpener.load(std::memory_order_acquire);
}

void SetGraphDocumentOpener(CGraphDocumentOpener* pOpener)
{
    s_pOpener.store(pOpener, std::memory_order_release);
}

CView* FindViewOfGraph(const CGraph* pGraph)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    return pOpener && pGraph ? pOpener->FindViewOfGraph(pGraph) : nullptr;
}

CArray<CGraph*>* GetOpenGraphs()
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    return pOpener ? pOpener->GetOpenGraphs() : nullptr;
}

CView* OpenGraphInNewDocument(CGraph* pGraph)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    CWnd* pView = pOpener && pGraph ? pOpener->OpenGraphInNewDocument(pGraph, true) : nullptr;
    if (!pView)
    {
        ShowMessageBox("The new document couldn't be created.", MB_ICONEXCLAMATION);
        return nullptr;
    }
    return dynamic_cast<CView*>(pView);
}

CView* OpenGraphInNewStmDocument(CGraph* pGraph, const CString& processName, bool& bReturnView,
                                 const CString& path)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    CDocument* pDocument =
        pOpener && pGraph ? pOpener->OpenGraphInImageDocument(pGraph, processName, path) : nullptr;
    if (!pDocument)
    {
        ShowMessageBox("Warning, The new document couldn't be created.", MB_ICONEXCLAMATION);
        return nullptr;
    }
    return bReturnView ? pDocument->GetFirstView() : nullptr;
}
