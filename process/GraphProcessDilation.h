#pragma once

#include "process/GraphProcess.h"

class CImageSTM;

// "Dilation": the grey-scale dilation of an image by a paraboloid tip of the given radii (nm),
// the surface as a tip of that shape would image it. The kernel reaches as far as the tip's
// flatter side takes to fall by the image's Z amplitude, at most the image's side; an image whose
// kernel has no width (flat, zero Y amplitude) or a radius that is not positive gives 2.
class CGraphProcessDilation : public CGraphProcess
{
public:
    CGraphProcessDilation(double lfTipRadiusX, double lfTipRadiusY)
        : m_dTipRadiusX(lfTipRadiusX), m_dTipRadiusY(lfTipRadiusY)
    {
    }
    explicit CGraphProcessDilation(const CGraphProcessDilation* pOther)
        : CGraphProcess(pOther), m_dTipRadiusX(pOther->m_dTipRadiusX), m_dTipRadiusY(pOther->m_dTipRadiusY)
    {
    }
    ~CGraphProcessDilation() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessDilation"; }
    CString GetName() const override { return "Dilation"; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;
    // The kernel's half-width in pixels for the image, 0 when it has none.
    int GetHalfWidth(const CImageSTM* pImage) const;

    double m_dTipRadiusX;
    double m_dTipRadiusY;
};
