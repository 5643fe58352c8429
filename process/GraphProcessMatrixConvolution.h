#pragma once

#include "data/ImageProcessMakers.h"
#include "foundation/Mx.h"
#include "process/GraphProcess.h"

// Filters an image with a small kernel, applied as stored (no flipping, no normalisation). The
// image is first padded on every side by straight-line extrapolation, clamped to the image's own
// range, so that the output keeps the input's size. The Gaussian smooth and the matrix filter
// share it; the flag only names it.
class CGraphProcessMatrixConvolution : public CGraphProcess
{
public:
    static constexpr const char* NAME_GAUSSIAN = "Gaussian Smooth";
    static constexpr const char* NAME_MATRIX = "Matrix";

    // The kernel (width kw columns, height kh rows) is copied; null leaves it empty.
    CGraphProcessMatrixConvolution(bool bGaussian, const CMx<double>* pKernel);
    explicit CGraphProcessMatrixConvolution(const CGraphProcessMatrixConvolution* pOther);

    const char* GetRuntimeClassName() const override { return "CGraphProcessMatrixConvolution"; }
    CString GetName() const override { return m_bGaussian ? NAME_GAUSSIAN : NAME_MATRIX; }
    CGraphProcess* CreateClone() const override;
    // 2 without input, 1 for anything but an image, 3 for an empty kernel or a border that the image
    // cannot extrapolate (fewer than 2 rows or columns where the kernel needs one), 4 when stopped.
    void Process(CGraphProcessContextInterface* pContext) override;

    const CMx<double>& GetKernel() const { return m_mxKernel; }

    // The data model's maker: the kernel of the arguments, no progress dialog needed.
    static CGraph* MakeAndRun(CImageSTM* pImage, const ImageProcessArguments_t& arguments,
                              bool bShowProgress);

    CMx<double> m_mxKernel;
    bool m_bGaussian = false;
};
