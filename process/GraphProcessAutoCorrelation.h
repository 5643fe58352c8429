#pragma once

#include "process/GraphProcess.h"

struct ImageProcessArguments_t;
class CImageSTM;

// "Auto Correlation": the image's two-dimensional auto-correlation through the Fourier transform,
// on an n x n square, n the power of two at or above the larger side (twice that when the size is
// duplicated). Zero lag lands on pixel (rows / 2 - 1, columns / 2 - 1); values are sums of
// products of pixel pairs, the Z amplitude in "a.u.".
class CGraphProcessAutoCorrelation : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Auto Correlation";

    CGraphProcessAutoCorrelation(bool bDuplicateSize, bool bZeroPadding, bool bNormalize);
    explicit CGraphProcessAutoCorrelation(const CGraphProcessAutoCorrelation* pOther);
    ~CGraphProcessAutoCorrelation() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessAutoCorrelation"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;

    // The side of the transform for an image of that size; 0 beyond the transforms' reach.
    static int GetTransformSide(int rows, int columns, bool bDuplicateSize);

    // Pad the transform to twice the size with zeros.
    bool m_bDuplicateSize;
    // A non-square image fills its square with zeros instead of repeating itself.
    bool m_bZeroPadding;
    // Where padding took part, divide by the number of overlapping pixel pairs.
    bool m_bNormalize;
};

CGraph* MakeAutoCorrelation(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
