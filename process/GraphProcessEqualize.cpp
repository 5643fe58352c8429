#include "process/GraphProcessEqualize.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "process/GraphProcessHelpers.h"

CGraphProcess* CGraphProcessEqualize::CreateClone() const
{
    return new (std::nothrow) CGraphProcessEqualize(this);
}

void CGraphProcessEqualize::ComputeAutoLimits(const CImageSTM* pImage)
{
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    const double mean = pImage->GetMeanValue();
    double sum = 0.0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const double d = pImage->m_mxData[r][c] - mean;
            sum += d * d;
        }
    const double sigma = std::sqrt(sum / (static_cast<double>(rows) * columns));
    const double minimum = pImage->GetMinimum();
    const double range = pImage->GetMaximum() - minimum;
    m_dMinimum = mean - 2.0 * sigma;
    m_dMaximum = mean + 2.0 * sigma;
    if ((m_dMinimum - minimum) / range < 0.0)
        m_dMinimum = minimum;
    if ((m_dMaximum - minimum) / range > 1.0)
        m_dMaximum = pImage->GetMaximum();
}

void CGraphProcessEqualize::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    if (!m_bAutomatic && m_dMaximum < m_dMinimum)
    {
        LogMessage("[CGraphProcessEqualize::Process] The maximum %g is below the minimum %g", m_dMaximum,
                   m_dMinimum);
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
        return;
    }
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessEqualize::Process");
    if (!pOutput)
        return;
    const double storedRange = pOutput->GetMaximum() - pOutput->GetMinimum();
    const CMeasure zAmplitude = pOutput->GetZAmplitude();
    // A flat image has no range to share: it stays as it is.
    if (!(storedRange > 0.0))
    {
        pOutput->SetZAmplitude(CMeasure(0.0, zAmplitude.GetUnit()));
        pContext->SetFinished(true);
        return;
    }
    if (m_bAutomatic)
        ComputeAutoLimits(pInput);
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    pContext->SetTotal(rows, nullptr);
    for (int r = 0; r < rows; ++r)
    {
        if (!StepProgress(pContext))
            return;
        double* pOut = pOutput->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pOut[c] = std::min(std::max(pOut[c], m_dMinimum), m_dMaximum);
    }
    pOutput->SetZAmplitude(
        CMeasure(zAmplitude.GetValue("") * (m_dMaximum - m_dMinimum) / storedRange, zAmplitude.GetUnit()));
    pOutput->SetMaximum(m_dMaximum);
    pOutput->SetMinimum(m_dMinimum);
    pContext->SetFinished(true);
}
