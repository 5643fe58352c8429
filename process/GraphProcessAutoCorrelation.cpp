#include "process/GraphProcessAutoCorrelation.h"

#include <algorithm>
#include <new>

#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/Mx.h"
#include "foundation/UnitTexts.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// Preparing, transforming, centring, copying, finishing.
constexpr int AUTO_CORRELATION_STEPS = 5;
} // namespace

CGraphProcessAutoCorrelation::CGraphProcessAutoCorrelation(bool bDuplicateSize, bool bZeroPadding,
                                                           bool bNormalize)
    : m_bDuplicateSize(bDuplicateSize), m_bZeroPadding(bZeroPadding), m_bNormalize(bNormalize)
{
}

CGraphProcessAutoCorrelation::CGraphProcessAutoCorrelation(const CGraphProcessAutoCorrelation* pOther)
    : CGraphProcess(pOther), m_bDuplicateSize(pOther->m_bDuplicateSize),
      m_bZeroPadding(pOther->m_bZeroPadding), m_bNormalize(pOther->m_bNormalize)
{
}

CGraphProcess* CGraphProcessAutoCorrelation::CreateClone() const
{
    return new (std::nothrow) CGraphProcessAutoCorrelation(this);
}

int CGraphProcessAutoCorrelation::GetTransformSide(int rows, int columns, bool bDuplicateSize)
{
    const int side = std::max(rows, columns);
    if (side < 1)
        return 0;
    int n = 1;
    while (n < side)
        n *= 2;
    if (bDuplicateSize)
        n *= 2;
    return n > CImageSTM::MAX_FFT_LENGTH ? 0 : n;
}

void CGraphProcessAutoCorrelation::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = pContext->CreateOutputImage(pInput, 0);
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    const int side = std::max(rows, columns);
    const int n = GetTransformSide(rows, columns, m_bDuplicateSize);
    if (!pOutput || n == 0)
    {
        LogMessage("[CGraphProcessAutoCorrelation::Process] No transform for an image of %d x %d", columns,
                   rows);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pContext->SetTotal(AUTO_CORRELATION_STEPS, nullptr);

    CMx<double> padded;
    CMx<double> real;
    CMx<double> imaginary;
    if (!padded.SetSize(n, n))
    {
        LogMessage("[CGraphProcessAutoCorrelation::Process] No memory for %d x %d values", n, n);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    for (int k = 0; k < n; ++k)
    {
        double* pRow = padded[k];
        std::fill_n(pRow, n, 0.0);
        if (k >= side || (m_bZeroPadding && k >= rows))
            continue;
        const double* pSource = pInput->m_mxData[k % rows];
        if (m_bZeroPadding)
            std::copy_n(pSource, columns, pRow);
        else
            for (int l = 0; l < side; ++l)
                pRow[l] = pSource[l % columns];
    }
    if (!StepProgress(pContext))
        return;

    if (!CImageSTM::FFT2DSquare(padded, real, imaginary))
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    padded.Free();
    for (int k = 0; k < n; ++k)
    {
        double* pReal = real[k];
        double* pImaginary = imaginary[k];
        for (int l = 0; l < n; ++l)
        {
            pReal[l] = pReal[l] * pReal[l] + pImaginary[l] * pImaginary[l];
            pImaginary[l] = 0.0;
        }
    }
    if (!CImageSTM::InverseFFT2DSquare(real, imaginary) || !StepProgress(pContext))
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    imaginary.Free();

    // Zero lag moves from element 0 to n / 2 - 1 on both axes; only the window the output shows is
    // read, straight from the circular result. The inverse transform is unscaled: 1 / n^2 here.
    if (!StepProgress(pContext))
        return;
    const double scale = 1.0 / (static_cast<double>(n) * n);
    const int shift = n / 2 + 1;
    for (int r = 0; r < rows; ++r)
    {
        const double* pSource = real[(n / 2 - rows / 2 + r + shift) % n];
        double* pTarget = pOutput->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pTarget[c] = pSource[(n / 2 - columns / 2 + c + shift) % n] * scale;
    }
    if (!StepProgress(pContext))
        return;
    const bool bPadded = m_bDuplicateSize || (rows != columns && m_bZeroPadding);
    if (m_bNormalize && bPadded)
        pOutput->NormalizeByOverlap();
    pOutput->UpdateLimits();
    pOutput->SetZAmplitude(CMeasure(pOutput->GetMaximum() - pOutput->GetMinimum(), UNIT_TEXT_ARBITRARY));
    pOutput->SetCorrelationImage(true);
    if (!StepProgress(pContext))
        return;
    pContext->SetFinished(true);
}

CGraph* MakeAutoCorrelation(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress)
{
    CGraphProcessAutoCorrelation process(arguments.bDuplicateSize, arguments.bZeroPadding,
                                         arguments.bNormalize);
    return RunGraphProcessOutput(process, pImage, bShowProgress);
}
