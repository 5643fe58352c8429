#include "view/STMView.h"

#include <new>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "platform/ui/DC.h"
#include "view/STMDoc.h"

IMPLEMENT_DYNCREATE(CSTMView)

CSTMView::CSTMView() : m_hDrawDib(DrawDibOpen())
{
    // The base image and the scale bar at their places before any header is read into the list.
    CreateDefaultLayers();
}

CSTMView::~CSTMView()
{
    if (m_hDrawDib)
        DrawDibClose(m_hDrawDib);
}

CSTMDoc* CSTMView::GetSTMDocument() const
{
    return dynamic_cast<CSTMDoc*>(GetDocument());
}

CImageSTM* CSTMView::GetImage() const
{
    const CSTMDoc* pDoc = GetSTMDocument();
    CGraph* pGraph = pDoc ? pDoc->GetGraph() : nullptr;
    return pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
}

void CSTMView::OnDraw(CDC* pDC)
{
    CImageSTM* pImage = GetImage();
    if (!pImage || !pDC)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.Width() <= 0 || rcClient.Height() <= 0)
        return;
    pImage->StretchDraw(pDC, m_hDrawDib, rcClient.Width(), rcClient.Height(), 0, 0);
}
