#include "view/ImageView.h"

#include <new>

IMPLEMENT_DYNCREATE(CImageView)

CImageView::CImageView() = default;

CImageView::~CImageView() = default;

void CImageView::SetLinePoints(const CArray<CPoint>& points)
{
    m_arrLinePoints.Copy(points);
}

void CImageView::OnInitialUpdate()
{
    CZoltView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{100, 100});
}

void CImageView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    m_bActive = bActivate;
    CZoltView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}
