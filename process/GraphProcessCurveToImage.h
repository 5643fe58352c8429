#pragma once

#include "process/GraphProcess.h"

// "Transform Curve to Image": an image whose rows are the lines of a curve, resampled onto the
// centres of as many columns as the curve's matrix is wide; column 0 holds the largest X.
class CGraphProcessCurveToImage : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Transform Curve to Image";
    // Where the conversion to a curve keeps the lateral size an image has and a curve has not.
    static constexpr const char* KEY_Y_AMPLITUDE_FROM_IMAGE = "Y Ampl from Image";

    CGraphProcessCurveToImage() = default;
    explicit CGraphProcessCurveToImage(const CGraphProcessCurveToImage* pOther) : CGraphProcess(pOther) {}
    ~CGraphProcessCurveToImage() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessCurveToImage"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;
};
