#pragma once

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ParentChannelsView.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

// A channels viewer laid out by its layout's grid.
class CLayoutGridView : public CParentChannelsView
{
public:
    void OnNewLine(CDC* pDC, int iLine) override { OnLineAcquired(pDC, iLine); }
    BOOL UpdateLayers() override { return FALSE; }
    void RepaintLayers() override {}
    void RefreshItem(int, bool) override {}
    void GetGridSize(int* piColumns, int* piRows) const override
    {
        const CChannelsViewerSettings* pLayout = GetChannelsViewerManager()->GetSettings(GetViewerIndex());
        *piColumns = pLayout->GetColumns();
        *piRows = pLayout->GetRows();
    }
    void GetGridPosition(int iWindow, int* piColumn, int* piRow) const override
    {
        int iColumns = 1;
        int iRows = 1;
        GetGridSize(&iColumns, &iRows);
        *piColumn = iWindow % iColumns;
        *piRow = iWindow / iColumns;
    }
};

// A window's image, as a window's DC outside a paint draws into.
class CImageOfWindow
{
public:
    CImageOfWindow(int cx, int cy)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, cx, cy);
        m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    ~CImageOfWindow() { m_dc.SelectObject(m_pOld); }
    CDC* GetDC() { return &m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};
