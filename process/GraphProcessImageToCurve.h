#pragma once

#include "process/GraphProcess.h"

// "Transform Image to Curve": a curve whose lines are the rows of an image. Column c of C becomes
// point C - 1 - c, so X rises along each line and its last point holds column 0. The lateral
// sizes a curve cannot hold are kept under "Miscellaneous" of its header for the way back.
class CGraphProcessImageToCurve : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Transform Image to Curve";
    static constexpr const char* KEY_X_AMPLITUDE_FROM_IMAGE = "X Ampl from Image";

    CGraphProcessImageToCurve() = default;
    explicit CGraphProcessImageToCurve(const CGraphProcessImageToCurve* pOther) : CGraphProcess(pOther) {}
    ~CGraphProcessImageToCurve() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessImageToCurve"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;
};
