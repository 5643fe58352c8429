#pragma once

#include "process/GraphProcess.h"

// "Cosine": every pixel becomes 1 / (1 + |grad z|^2), the squared cosine of the surface's local
// tilt, "Adimensional" when the lateral amplitudes convert to the Z unit, else computed per pixel
// in "a.u.". An image of one row or one column has no tilt: 1 everywhere.
class CGraphProcessFilterCosine : public CGraphProcess
{
public:
    CGraphProcessFilterCosine() = default;
    explicit CGraphProcessFilterCosine(const CGraphProcessFilterCosine* pOther) : CGraphProcess(pOther) {}
    ~CGraphProcessFilterCosine() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessFilterCosine"; }
    CString GetName() const override { return "Cosine"; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;
};
