#pragma once

#include "process/GraphProcess.h"

struct ImageProcessArguments_t;
class CImageSTM;

// "Plane": the image less the least-squares plane fitted over all its pixels.
class CGraphProcessPlane : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Plane";

    CGraphProcessPlane() = default;
    explicit CGraphProcessPlane(const CGraphProcessPlane* pOther) : CGraphProcess(pOther) {}
    ~CGraphProcessPlane() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessPlane"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;
};

// The image's plane-fit routine: the processed window and the sample rectangles of the arguments
// (one rectangle from the four bounds when no count is given, the window itself without bounds),
// run at once on the caller's thread.
CGraph* MakePlaneFit(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
