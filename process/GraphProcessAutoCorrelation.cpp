#include "process/GraphProcessAutoCorrelation.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/Mx.h"
#include "foundation/UnitTexts.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// The rows' transforms, the columns' two, the rows' inverse, finishing.
constexpr int AUTO_CORRELATION_STEPS = 5;
// The rows transformed together.
constexpr int BAND_ROWS = 32;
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

    // The square is real, so its spectrum is kept for the columns 0 .. n / 2 only (the others are
    // their mirrors), and two real rows go through one complex transform as its real and imaginary
    // parts, a band of them at a time.
    const int half = n / 2 + 1;
    const int pairs = (n + 1) / 2;
    const int band = std::min(pairs, BAND_ROWS);
    CMx<double> spectrumReal;
    CMx<double> spectrumImaginary;
    CMx<double> bandReal;
    CMx<double> bandImaginary;
    if (!spectrumReal.SetSize(half, n) || !spectrumImaginary.SetSize(half, n) || !bandReal.SetSize(n, band) ||
        !bandImaginary.SetSize(n, band))
    {
        LogMessage("[CGraphProcessAutoCorrelation::Process] No memory for %d x %d values", n, n);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    // Row k of the square: the image repeated up to the larger side, or filled with zeros; zeros
    // beyond.
    const auto fillRow = [&](int k, double* pRow)
    {
        std::fill_n(pRow, n, 0.0);
        if (k >= n || k >= side || (m_bZeroPadding && k >= rows))
            return;
        const double* pSource = pInput->m_mxData[k % rows];
        if (m_bZeroPadding)
            std::copy_n(pSource, columns, pRow);
        else
            for (int l = 0; l < side; ++l)
                pRow[l] = pSource[l % columns];
    };
    // Rows from the last the image fills on are zeros, and so are their spectra.
    const int dataPairs = std::min(pairs, ((m_bZeroPadding ? rows : side) + 1) / 2);
    for (int k = 2 * dataPairs; k < n; ++k)
    {
        std::fill_n(spectrumReal[k], half, 0.0);
        std::fill_n(spectrumImaginary[k], half, 0.0);
    }
    for (int first = 0; first < dataPairs; first += band)
    {
        const int count = std::min(band, dataPairs - first);
        for (int p = 0; p < count; ++p)
        {
            fillRow(2 * (first + p), bandReal[p]);
            fillRow(2 * (first + p) + 1, bandImaginary[p]);
        }
        for (int p = count; p < band; ++p)
        {
            std::fill_n(bandReal[p], n, 0.0);
            std::fill_n(bandImaginary[p], n, 0.0);
        }
        if (!CImageSTM::FFTRows(bandReal, bandImaginary, false, true))
        {
            pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
            return;
        }
        // Z = FFT(a + i b) gives A(l) = (Z(l) + conj Z(n - l)) / 2 and B(l) = (Z(l) - conj Z(n - l)) / 2i.
        for (int p = 0; p < count; ++p)
        {
            const double* zr = bandReal[p];
            const double* zi = bandImaginary[p];
            const int a = 2 * (first + p);
            const int b = a + 1;
            for (int l = 0; l < half; ++l)
            {
                const int m = (n - l) % n;
                spectrumReal[a][l] = 0.5 * (zr[l] + zr[m]);
                spectrumImaginary[a][l] = 0.5 * (zi[l] - zi[m]);
                if (b < n)
                {
                    spectrumReal[b][l] = 0.5 * (zi[l] + zi[m]);
                    spectrumImaginary[b][l] = 0.5 * (zr[m] - zr[l]);
                }
            }
        }
    }
    if (!StepProgress(pContext))
        return;

    // The columns' transform, the squared magnitude, and the columns' inverse: the power is real,
    // so its unscaled inverse is the conjugate of its transform.
    if (!CImageSTM::FFTColumns(spectrumReal, spectrumImaginary, false, true))
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    for (int k = 0; k < n; ++k)
    {
        double* pReal = spectrumReal[k];
        double* pImaginary = spectrumImaginary[k];
        for (int l = 0; l < half; ++l)
        {
            pReal[l] = pReal[l] * pReal[l] + pImaginary[l] * pImaginary[l];
            pImaginary[l] = 0.0;
        }
    }
    if (!CImageSTM::FFTColumns(spectrumReal, spectrumImaginary, false, true) || !StepProgress(pContext))
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    for (int k = 0; k < n; ++k)
    {
        double* pImaginary = spectrumImaginary[k];
        for (int l = 0; l < half; ++l)
            pImaginary[l] = -pImaginary[l];
    }

    // The rows' inverse, two rows of the real result at a time from their mirrored spectra
    // Y = Ya + i Yb: the conjugate's transform is n (ya - i yb). Only the rows the output shows
    // are made; zero lag moves from element 0 to n / 2 - 1 on both axes, and the inverse is
    // unscaled: 1 / n^2 here.
    if (!StepProgress(pContext))
        return;
    const double scale = 1.0 / (static_cast<double>(n) * n);
    const int shift = n / 2 + 1;
    const int firstRow = n / 2 - rows / 2 + shift;
    const int firstColumn = n / 2 - columns / 2 + shift;
    std::vector<int> outputOfRow(static_cast<std::size_t>(n), -1);
    for (int r = 0; r < rows; ++r)
        outputOfRow[static_cast<std::size_t>((firstRow + r) % n)] = r;
    const auto takeRow = [&](const double* pValues, double sign, int k)
    {
        const int r = k < n ? outputOfRow[static_cast<std::size_t>(k)] : -1;
        if (r < 0)
            return;
        double* pTarget = pOutput->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pTarget[c] = sign * pValues[(firstColumn + c) % n] * scale;
    };
    std::vector<int> shownPairs;
    for (int p = 0; p < pairs; ++p)
        if (outputOfRow[static_cast<std::size_t>(2 * p)] >= 0 ||
            (2 * p + 1 < n && outputOfRow[static_cast<std::size_t>(2 * p + 1)] >= 0))
            shownPairs.push_back(p);
    const int nShown = static_cast<int>(shownPairs.size());
    for (int first = 0; first < nShown; first += band)
    {
        const int count = std::min(band, nShown - first);
        for (int i = 0; i < band; ++i)
        {
            double* pReal = bandReal[i];
            double* pImaginary = bandImaginary[i];
            if (i >= count)
            {
                std::fill_n(pReal, n, 0.0);
                std::fill_n(pImaginary, n, 0.0);
                continue;
            }
            const int a = 2 * shownPairs[static_cast<std::size_t>(first + i)];
            const int b = a + 1;
            for (int l = 0; l < n; ++l)
            {
                // The conjugate of Ya(l) + i Yb(l), the columns past n / 2 from their mirrors.
                const bool bMirror = l >= half;
                const int j = bMirror ? n - l : l;
                const double sign = bMirror ? -1.0 : 1.0;
                const double ar = spectrumReal[a][j];
                const double ai = sign * spectrumImaginary[a][j];
                const double br = b < n ? spectrumReal[b][j] : 0.0;
                const double bi = b < n ? sign * spectrumImaginary[b][j] : 0.0;
                pReal[l] = ar - bi;
                pImaginary[l] = -(ai + br);
            }
        }
        if (!CImageSTM::FFTRows(bandReal, bandImaginary, false, true))
        {
            pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            const int a = 2 * shownPairs[static_cast<std::size_t>(first + i)];
            takeRow(bandReal[i], 1.0, a);
            takeRow(bandImaginary[i], -1.0, a + 1);
        }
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
