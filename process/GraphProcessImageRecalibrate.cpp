#include "process/GraphProcessImageRecalibrate.h"

#include <new>

#include "data/ImageSTM.h"
#include "foundation/UnitAlgebra.h"
#include "process/GraphProcessHelpers.h"

CGraphProcessImageRecalibrate::CGraphProcessImageRecalibrate(const MeasurePair_t& x, const MeasurePair_t& y,
                                                             const MeasurePair_t& z, int iRelativeZ,
                                                             bool bSquarePixels)
    : m_X(x), m_Y(y), m_Z(z), m_iRelativeZ(iRelativeZ), m_bSquarePixels(bSquarePixels)
{
}

CGraphProcessImageRecalibrate::CGraphProcessImageRecalibrate(const CGraphProcessImageRecalibrate* pOther)
    : CGraphProcess(pOther), m_X(pOther->m_X), m_Y(pOther->m_Y), m_Z(pOther->m_Z),
      m_iRelativeZ(pOther->m_iRelativeZ), m_bSquarePixels(pOther->m_bSquarePixels)
{
}

CGraphProcess* CGraphProcessImageRecalibrate::CreateClone() const
{
    return new (std::nothrow) CGraphProcessImageRecalibrate(this);
}

void CGraphProcessImageRecalibrate::ComputeAxis(const MeasurePair_t& axis, const CMeasure& oldOffset,
                                                const CMeasure& oldAmplitude, CMeasure& newOffset,
                                                CMeasure& newAmplitude)
{
    if (axis.GetFlag())
    {
        newOffset = axis.GetFirst();
        newAmplitude = axis.GetSecond() - axis.GetFirst();
        return;
    }
    newOffset = oldOffset * axis.GetFirst() + axis.GetSecond();
    newAmplitude = oldAmplitude * axis.GetFirst();
}

CString CGraphProcessImageRecalibrate::AnnotateTitle(const CString& title, const CMeasure& xAmplitude,
                                                     const CMeasure& yAmplitude)
{
    const int open = title.ReverseFind('(');
    const int close = title.ReverseFind(')');
    CString prefix = open > 0 ? title.Left(open - 1) : CString();
    const CString trailing = close >= 0 ? title.Mid(close + 1) : CString();
    if (prefix.IsEmpty() && trailing.IsEmpty())
        prefix = title;
    CString annotated;
    annotated.Format("%s (%.1lf%s x %.1lf%s)%s", prefix.GetString(), xAmplitude.GetValue(nullptr),
                     xAmplitude.GetUnit().GetString(), yAmplitude.GetValue(nullptr),
                     yAmplitude.GetUnit().GetString(), trailing.GetString());
    return annotated;
}

void CGraphProcessImageRecalibrate::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessImageRecalibrate::Process");
    if (!pOutput)
        return;
    const int rows = pOutput->GetRows();
    const int columns = pOutput->GetColumns();
    CMeasure xOffset;
    CMeasure xAmplitude;
    ComputeAxis(m_X, pOutput->GetFastScanOffset(), pOutput->GetXAmplitude(), xOffset, xAmplitude);
    pOutput->SetFastScanOffset(xOffset);
    pOutput->SetXAmplitude(xAmplitude);
    CMeasure yOffset;
    CMeasure yAmplitude;
    if (m_bSquarePixels)
    {
        yOffset = xOffset;
        yAmplitude = columns > 0 ? xAmplitude * rows / columns : xAmplitude;
    }
    else
        ComputeAxis(m_Y, pOutput->GetSlowScanOffset(), pOutput->GetYAmplitude(), yOffset, yAmplitude);
    pOutput->SetSlowScanOffset(yOffset);
    pOutput->SetYAmplitude(yAmplitude);

    CString zUnit;
    double factor = 0.0;
    double offset = 0.0;
    if (m_Z.GetFlag())
        zUnit = m_Z.GetFirst().GetUnit();
    else
    {
        const CString oldUnit = pOutput->GetZAmplitude().GetUnit();
        zUnit = MultiplyUnits(oldUnit, m_Z.GetFirst().GetUnit());
        factor = (CMeasure(1.0, oldUnit) * m_Z.GetFirst()).GetValue(zUnit.GetString());
        offset = m_Z.GetSecond().GetValue(nullptr);
    }
    for (int r = 0; r < rows; ++r)
    {
        double* pRow = pOutput->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pRow[c] = offset + factor * pRow[c];
    }
    pOutput->UpdateLimits();
    pOutput->SetZAmplitude(CMeasure(pOutput->GetMaximum() - pOutput->GetMinimum(), zUnit));
    if (m_iRelativeZ == RELATIVE_Z_RELATIVE || m_iRelativeZ == RELATIVE_Z_ABSOLUTE)
        pOutput->SetRelativeZValue(m_iRelativeZ == RELATIVE_Z_RELATIVE);
    pOutput->SetTitle(AnnotateTitle(pOutput->GetTitle(), xAmplitude, yAmplitude));
    pContext->SetFinished(true);
}
