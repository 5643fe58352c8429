#pragma once

#include "platform/win/Array.h"
#include "process/GraphProcess.h"
#include "process/ImageRegion.h"

// "Fit 2nd": one second-order surface c0 + c1 y + c2 x + c3 x y + c4 y^2 + c5 x^2 (x the column,
// y the row) fitted to samples of the regions (the whole image without any) and subtracted.
// The samples are taken every sixteenth of the image's side, the steps widened until they fit in
// MAX_SAMPLES. One progress step per region.
class CGraphProcessFit2nd : public CGraphProcess
{
public:
    static constexpr int MAX_SAMPLES = 5780;

    CGraphProcessFit2nd() = default;
    explicit CGraphProcessFit2nd(const CArray<CImageRegion>& regions);
    explicit CGraphProcessFit2nd(const CGraphProcessFit2nd* pOther);

    const char* GetRuntimeClassName() const override { return "CGraphProcessFit2nd"; }
    CString GetName() const override { return "Fit 2nd"; }
    CGraphProcess* CreateClone() const override { return new CGraphProcessFit2nd(this); }
    // 3 when the samples cannot determine the surface (fewer than six of them).
    void Process(CGraphProcessContextInterface* pContext) override;

    // The sampling steps for the regions (clamped into the image): a sixteenth of each side, at
    // least 1, both widened by 1 until the samples are no more than MAX_SAMPLES.
    static void GetSampleSteps(const CArray<CImageRegion>& regions, int rows, int columns, int* pRowStep,
                               int* pColumnStep);

    const CArray<CImageRegion>& GetRegions() const { return m_arrRegions; }

private:
    CArray<CImageRegion> m_arrRegions;
};
