#pragma once

#include <memory>

#include "process/GraphProcessFlattenRegions.h"

// "Flatten Plus": besides the rectangles, the points that lie above the substrate take no part in
// their lines' fits. The substrate is either the points of a reference image (of the input's
// size) below its mid value, or found in ten rounds that each drop the points highest above the
// current fit until the given fraction of the image is left. Rows only; two outputs, the second
// the mask showing the substrate as 1.
class CGraphProcessFlattenPlus : public CGraphProcessFlattenRegions
{
public:
    static constexpr int DETECTION_ROUNDS = 10;

    CGraphProcessFlattenPlus(int iSubtractType, double lfSubstrateFraction, const CArray<CRect>& rectangles);
    // The process keeps a copy of the reference: the image it came from may close during a run.
    CGraphProcessFlattenPlus(int iSubtractType, const CImageSTM* pReference, const CArray<CRect>& rectangles);
    explicit CGraphProcessFlattenPlus(const CGraphProcessFlattenPlus* pOther);
    ~CGraphProcessFlattenPlus() override;

    const char* GetRuntimeClassName() const override { return "CGraphProcessFlattenPlus"; }
    CString GetName() const override { return "Flatten Plus"; }
    int GetNumberOfOutputs() const override { return 2; }
    CGraphProcess* CreateClone() const override { return new CGraphProcessFlattenPlus(this); }
    // 3 for a reference of another size than the input's; 4 when stopped.
    int FitLine(CImageSTM* pInput, CImageSTM* pMask, CGraphProcessContextInterface* pContext) override;

    double GetSubstrateFraction() const { return m_lfSubstrateFraction; }
    const CImageSTM* GetReference() const { return m_pReference.get(); }

private:
    int DetectSubstrate(CImageSTM* pInput, CImageSTM* pMask, CGraphProcessContextInterface* pContext);

    double m_lfSubstrateFraction;
    std::unique_ptr<const CImageSTM> m_pReference;
};
