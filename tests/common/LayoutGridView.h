#pragma once

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ParentChannelsView.h"

// A channels viewer whose grid follows its layout, as the channels viewers' windows do. Named
// apart from the lithography views' grid interface, which the program already has.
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
