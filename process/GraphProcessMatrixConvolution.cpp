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
    CMx<double> padded;
    const int PW = C + 2 * hw;
    const int PH = R + 2 * hh;
    if (!pOutput || !padded.SetSize(PW, PH) || pOutput->GetRows() != R || pOutput->GetColumns() != C)
    {
        LogMessage("[CGraphProcessMatrixConvolution::Process] No memory for a %d x %d image", C, R);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pContext->SetTotal(C + R + PW + R + R, nullptr);
    CProgressCounter progress(this, pContext);

    // The copy, row by row (its steps count columns), gathering the input's range.
    double maximum = -DBL_MAX;
    double minimum = DBL_MAX;
    for (int r = 0; r < R; ++r)
    {
        const double* pIn = pSource->m_mxData[r];
        double* pRow = padded[r + hh] + hw;
        for (int j = 0; j < C; ++j)
        {
            const double v = pIn[j];
            pRow[j] = v;
            maximum = std::max(maximum, v);
            minimum = std::min(minimum, v);
        }
        if (!progress.StepTo(static_cast<long long>(r + 1) * C / R))
            return;
    }
    const auto clamp = [maximum, minimum](double v) { return std::min(std::max(v, minimum), maximum); };

    // The side borders of every data row.
    for (int i = hh; i < hh + R; ++i)
    {
        double* p = padded[i];
        for (int l = hw - 1; l >= 0; --l)
            p[l] = clamp(2.0 * p[l + 1] - p[l + 2]);
        for (int l = C + hw; l < PW; ++l)
            p[l] = clamp(2.0 * p[l - 1] - p[l - 2]);
        if (!progress.StepTo(progress.Done() + 1))
            return;
    }

    // The top and bottom borders over the whole padded width, corners included (their steps count
    // columns).
    for (int l = hh - 1; l >= 0; --l)
    {
        double* p = padded[l];
        const double* p1 = padded[l + 1];
        const double* p2 = padded[l + 2];
        for (int k = 0; k < PW; ++k)
            p[k] = clamp(2.0 * p1[k] - p2[k]);
    }
    for (int l = R + hh; l < PH; ++l)
    {
        double* p = padded[l];
        const double* p1 = padded[l - 1];
        const double* p2 = padded[l - 2];
        for (int k = 0; k < PW; ++k)
            p[k] = clamp(2.0 * p1[k] - p2[k]);
    }
    if (!progress.StepTo(progress.Done() + PW))
        return;

    // The convolution straight into the output's rows.
    for (int r = 0; r < R; ++r)
    {
        double* pOut = pOutput->m_mxData[r];
        std::fill(pOut, pOut + C, 0.0);
        for (int u = 0; u < kh; ++u)
        {
            const double* pKernelRow = m_mxKernel[u];
            const double* pPadded = padded[r + u];
            for (int v = 0; v < kw; ++v)
            {
                const double k = pKernelRow[v];
                const double* p = pPadded + v;
                for (int c = 0; c < C; ++c)
                    pOut[c] += k * p[c];
            }
        }
        if (!progress.StepTo(progress.Done() + 1))
            return;
    }

    // The output's range.
    double outMaximum = pOutput->m_mxData[0][0];
    double outMinimum = outMaximum;
    for (int r = 0; r < R; ++r)
    {
        const double* pOut = pOutput->m_mxData[r];
        for (int c = 0; c < C; ++c)
        {
            outMaximum = std::max(outMaximum, pOut[c]);
            outMinimum = std::min(outMinimum, pOut[c]);
        }
        if (!progress.StepTo(progress.Done() + 1))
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
