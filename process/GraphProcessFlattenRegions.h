#pragma once

#include "platform/win/Array.h"
#include "platform/win/Rect.h"
#include "process/GraphProcessFlattenSimple.h"

// "Flatten discarding regions": the points inside the rectangles (pixel indices: left <= column <
// right, top <= row < bottom) take no part in their lines' fits.
class CGraphProcessFlattenRegions : public CGraphProcessFlattenSimple
{
public:
    CGraphProcessFlattenRegions(int iSubtractType, int iDirection, const CArray<CRect>& rectangles);
    explicit CGraphProcessFlattenRegions(const CGraphProcessFlattenRegions* pOther);

    const char* GetRuntimeClassName() const override { return "CGraphProcessFlattenRegions"; }
    CString GetName() const override { return "Flatten discarding regions"; }
    CGraphProcess* CreateClone() const override { return new CGraphProcessFlattenRegions(this); }
    int FitLine(CImageSTM* pInput, CImageSTM* pMask, CGraphProcessContextInterface* pContext) override;

    const CArray<CRect>& GetRectangles() const { return m_arrRectangles; }

protected:
    CArray<CRect> m_arrRectangles;
};
