#pragma once

#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "process/GraphProcess.h"

struct ImageProcessArguments_t;
class CImageSTM;

// "Polygon Region": the pixels inside a polygon kept, the others filled 1 % of the inside range
// below the inside minimum. A vertex (x, y) stands for column (columns - 1 - x) and row y.
class CGraphProcessPolygonRegion : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Polygon Region";

    explicit CGraphProcessPolygonRegion(const CArray<CPoint>& vertices);
    explicit CGraphProcessPolygonRegion(const CGraphProcessPolygonRegion* pOther);
    ~CGraphProcessPolygonRegion() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessPolygonRegion"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    // A polygon that holds no pixel gives the input's minimum everywhere, Z amplitude 0.
    void Process(CGraphProcessContextInterface* pContext) override;

    int m_nVertices;
    CArray<CPoint> m_arrVertices;
};

// The process over the arguments' polygon (none: no vertex).
CGraph* MakePolygonRegion(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
