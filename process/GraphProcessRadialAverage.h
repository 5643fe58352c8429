#pragma once

#include "process/GraphProcess.h"

struct ImageProcessArguments_t;
class CImageSTM;

// "Radial Average": a curve of the mean value on circles around the image centre against the
// radius; point 0 is the centre pixel, and a radius whose circle misses the image repeats the
// value of the radius before it.
class CGraphProcessRadialAverage : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Radial Average";

    CGraphProcessRadialAverage() = default;
    explicit CGraphProcessRadialAverage(const CGraphProcessRadialAverage* pOther) : CGraphProcess(pOther) {}
    ~CGraphProcessRadialAverage() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessRadialAverage"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;
};

CGraph* MakeRadialAverage(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
