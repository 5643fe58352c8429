#pragma once

#include "platform/ui/GdiTypes.h"
#include "platform/ui/View.h"

// A view with a logical size of its contents; the size is kept for the derived views, which
// scale their drawing to the window.
class CScrollView : public CView
{
public:
    CScrollView();
    ~CScrollView() override;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal);
    SIZE GetTotalSize() const { return m_totalSize; }
    int GetMapMode() const { return m_nMapMode; }

private:
    int m_nMapMode = MM_TEXT;
    SIZE m_totalSize = {0, 0};
};
