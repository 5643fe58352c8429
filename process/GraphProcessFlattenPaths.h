#pragma once

#include "platform/win/Array.h"
#include "platform/win/Rect.h"
#include "process/FlattenPath.h"
#include "process/GraphProcessFlattenSimple.h"

// "Flatten using paths": only the points on bands around the paths drawn over a preview (the
// drawing rectangle, in its client coordinates) take part in their lines' fits; a line no path
// crosses is fitted on all its points.
class CGraphProcessFlattenPaths : public CGraphProcessFlattenSimple
{
public:
    CGraphProcessFlattenPaths(int iSubtractType, int iDirection, int left, int top, int right, int bottom,
                              const CArray<CFlattenPath>& paths);
    explicit CGraphProcessFlattenPaths(const CGraphProcessFlattenPaths* pOther);

    const char* GetRuntimeClassName() const override { return "CGraphProcessFlattenPaths"; }
    CString GetName() const override { return "Flatten using paths"; }
    CGraphProcess* CreateClone() const override { return new CGraphProcessFlattenPaths(this); }
    int FitLine(CImageSTM* pInput, CImageSTM* pMask, CGraphProcessContextInterface* pContext) override;

private:
    CArray<CFlattenPath> m_arrPaths;
    CRect m_rectDrawing;
};
