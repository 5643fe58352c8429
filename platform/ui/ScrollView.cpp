#include "platform/ui/ScrollView.h"

CScrollView::CScrollView() = default;

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal)
{
    m_nMapMode = nMapMode;
    m_totalSize = sizeTotal;
}
