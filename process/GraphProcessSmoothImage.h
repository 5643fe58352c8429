#pragma once

#include "process/GraphProcess.h"

// "Smooth": the 3 x 3 mean of every interior pixel; the border rows and columns repeat their
// smoothed neighbours. An image below 2 x 2 has no neighbours to repeat and comes back unchanged.
class CGraphProcessSmoothImage : public CGraphProcess
{
public:
    CGraphProcessSmoothImage() = default;
    explicit CGraphProcessSmoothImage(const CGraphProcessSmoothImage* pOther) : CGraphProcess(pOther) {}
    ~CGraphProcessSmoothImage() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessSmoothImage"; }
    CString GetName() const override { return "Smooth"; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;
};
