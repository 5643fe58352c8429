#pragma once

#include "process/GraphProcess.h"

// "Reverse": every height negated, the limits swapped and negated, the Z amplitude kept.
class CGraphProcessReverseImage : public CGraphProcess
{
public:
    CGraphProcessReverseImage() = default;
    explicit CGraphProcessReverseImage(const CGraphProcessReverseImage* pOther) : CGraphProcess(pOther) {}
    ~CGraphProcessReverseImage() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessReverseImage"; }
    CString GetName() const override { return "Reverse"; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;
};
