#include "process/GraphProcessMatrixConvolution.h"

#include <algorithm>
#include <cfloat>
#include <new>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// Steps the progress until `done` reaches `target`; false when the run must stop.
class CProgressCounter
{
public:
    CProgressCounter(CGraphProcess* pProcess, CGraphProcessContextInterface* pContext)
        : m_pProcess(pProcess), m_pContext(pContext)
    {
    }
    bool StepTo(long long target)
    {
        for (; m_done < target; ++m_done)
            if (!m_pProcess->StepProgress(m_pContext))
                return false;
        return true;
    }
    long long Done() const { return m_done; }

private:
    CGraphProcess* m_pProcess;
    CGraphProcessContextInterface* m_pContext;
    long long m_done = 0;
};
} // namespace

CGraphProcessMatrixConvolution::CGraphProcessMatrixConvolution(bool bGaussian, const CMx<double>* pKernel)
    : m_bGaussian(bGaussian)
{
    if (pKernel)
        m_mxKernel = *pKernel;
}

CGraphProcessMatrixConvolution::CGraphProcessMatrixConvolution(const CGraphProcessMatrixConvolution* pOther)
    : CGraphProcess(pOther), m_mxKernel(pOther->m_mxKernel), m_bGaussian(pOther->m_bGaussian)
{
}

CGraphProcess* CGraphProcessMatrixConvolution::CreateClone() const
{
    return new (std::nothrow) CGraphProcessMatrixConvolution(this);
}

void CGraphProcessMatrixConvolution::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pSource = pInput;
    const int R = pSource->GetRows();
    const int C = pSource->GetColumns();
    const int kw = m_mxKernel.GetWidth();
    const int kh = m_mxKernel.GetHeight();
    const int hw = kw / 2;
    const int hh = kh / 2;
    // The extrapolation of a border reads two cells inside it.
    if (kw < 1 || kh < 1 || R < 1 || C < 1 || (hw > 0 && C < 2) || (hh > 0 && R < 2))
    {
        LogMessage("[CGraphProcessMatrixConvolution::Process] A %d x %d kernel cannot filter a %d x %d image",
                   kw, kh, C, R);
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
        return;
    }
    CImageSTM* pOutput = pContext->CreateOutputImage(pSource, 0);
    const int PW = C + 2 * hw;
    // The padded image is made a row at a time as the kernel moves down: the kernel's rows in a
    // ring, and the borders above and below, which continue the first and last rows.
    CMx<double> window;
    CMx<double> top;
    CMx<double> bottom;
    if (!pOutput || pOutput->GetRows() != R || pOutput->GetColumns() != C || !window.SetSize(PW, kh) ||
        !top.SetSize(PW, hh + 2) || !bottom.SetSize(PW, hh + 2))
    {
        LogMessage("[CGraphProcessMatrixConvolution::Process] No memory for a %d x %d image", C, R);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pContext->SetTotal(C + R + PW + R + R, nullptr);
    CProgressCounter progress(this, pContext);

    // The input's range, row by row (its steps count columns).
    double maximum = -DBL_MAX;
    double minimum = DBL_MAX;
    for (int r = 0; r < R; ++r)
    {
        const double* pIn = pSource->m_mxData[r];
        for (int j = 0; j < C; ++j)
        {
            maximum = std::max(maximum, pIn[j]);
            minimum = std::min(minimum, pIn[j]);
        }
        if (!progress.StepTo(static_cast<long long>(r + 1) * C / R))
            return;
    }
    const auto clamp = [maximum, minimum](double v) { return std::min(std::max(v, minimum), maximum); };
    // Data row r with its side borders.
    const auto padRow = [&](int r, double* p)
    {
        std::copy_n(pSource->m_mxData[r], C, p + hw);
        for (int l = hw - 1; l >= 0; --l)
            p[l] = clamp(2.0 * p[l + 1] - p[l + 2]);
        for (int l = C + hw; l < PW; ++l)
            p[l] = clamp(2.0 * p[l - 1] - p[l - 2]);
    };
    // The borders over the whole padded width, corners included (their steps count columns): row
    // hh of `top` is the first data row, row 1 of `bottom` the last, and the border rows continue
    // away from them.
    if (hh > 0)
    {
        padRow(0, top[hh]);
        padRow(1, top[hh + 1]);
        for (int l = hh - 1; l >= 0; --l)
            for (int k = 0; k < PW; ++k)
                top[l][k] = clamp(2.0 * top[l + 1][k] - top[l + 2][k]);
        padRow(R - 2, bottom[0]);
        padRow(R - 1, bottom[1]);
        for (int l = 2; l < hh + 2; ++l)
            for (int k = 0; k < PW; ++k)
                bottom[l][k] = clamp(2.0 * bottom[l - 1][k] - bottom[l - 2][k]);
    }
    if (!progress.StepTo(progress.Done() + PW))
        return;
    // Row i of the padded image into the ring.
    const auto makeRow = [&](int i)
    {
        double* p = window[i % kh];
        if (i < hh)
            std::copy_n(top[i], PW, p);
        else if (i >= R + hh)
            std::copy_n(bottom[i - (R + hh) + 2], PW, p);
        else
            padRow(i - hh, p);
    };
    for (int i = 0; i < kh - 1; ++i)
        makeRow(i);

    // The convolution straight into the output's rows, with the output's range.
    double outMaximum = -DBL_MAX;
    double outMinimum = DBL_MAX;
    for (int r = 0; r < R; ++r)
    {
        makeRow(r + kh - 1);
        double* pOut = pOutput->m_mxData[r];
        std::fill(pOut, pOut + C, 0.0);
        for (int u = 0; u < kh; ++u)
        {
            const double* pKernelRow = m_mxKernel[u];
            const double* pPadded = window[(r + u) % kh];
            for (int v = 0; v < kw; ++v)
            {
                const double k = pKernelRow[v];
                const double* p = pPadded + v;
                for (int c = 0; c < C; ++c)
                    pOut[c] += k * p[c];
            }
        }
        for (int c = 0; c < C; ++c)
        {
            outMaximum = std::max(outMaximum, pOut[c]);
            outMinimum = std::min(outMinimum, pOut[c]);
        }
        if (!progress.StepTo(progress.Done() + 3))
            return;
    }
    pOutput->SetMaximum(outMaximum);
    pOutput->SetMinimum(outMinimum);
    pOutput->SetZAmplitude(CMeasure(outMaximum - outMinimum, pSource->GetZUnit()));
    pContext->SetFinished(true);
}

CGraph* CGraphProcessMatrixConvolution::MakeAndRun(CImageSTM* pImage,
                                                   const ImageProcessArguments_t& arguments,
                                                   bool bShowProgress)
{
    if (!arguments.pMatrix)
    {
        LogMessage("[CGraphProcessMatrixConvolution::MakeAndRun] No kernel was given");
        return nullptr;
    }
    CGraphProcessMatrixConvolution process(false, arguments.pMatrix);
    return RunGraphProcessOutput(process, pImage, bShowProgress);
}
