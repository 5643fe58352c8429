#include "process/GraphProcessBearingPlot.h"

#include <cmath>
#include <memory>
#include <new>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/FormattedString.h"
#include "foundation/Units.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// A unit that does not convert is taken as it stands.
double FactorBetween(const CString& from, const CString& to)
{
    const double factor = ConvertUnitFactor(from.GetString(), to.GetString());
    return factor == -1 ? 1.0 : factor;
}
} // namespace

CGraphProcessBearingPlot::CGraphProcessBearingPlot(const CString& heightUnit, const CMeasure& xSize,
                                                   const CMeasure& ySize, const CMeasure& minHeight,
                                                   const CMeasure& maxHeight, int iNumberOfPoints,
                                                   const CString& areaUnit, const CString& volumeUnit,
                                                   bool bPercentage, int iMode)
    : m_strHeightUnit(heightUnit), m_XSize(xSize), m_YSize(ySize), m_MinHeight(minHeight),
      m_MaxHeight(maxHeight), m_iNumberOfPoints(iNumberOfPoints), m_strAreaUnit(areaUnit),
      m_strVolumeUnit(volumeUnit), m_bPercentage(bPercentage), m_iMode(iMode)
{
}

CGraphProcessBearingPlot::CGraphProcessBearingPlot(const CGraphProcessBearingPlot* pOther)
    : CGraphProcess(pOther), m_strHeightUnit(pOther->m_strHeightUnit), m_XSize(pOther->m_XSize),
      m_YSize(pOther->m_YSize), m_MinHeight(pOther->m_MinHeight), m_MaxHeight(pOther->m_MaxHeight),
      m_iNumberOfPoints(pOther->m_iNumberOfPoints), m_strAreaUnit(pOther->m_strAreaUnit),
      m_strVolumeUnit(pOther->m_strVolumeUnit), m_bPercentage(pOther->m_bPercentage), m_iMode(pOther->m_iMode)
{
}

CGraphProcess* CGraphProcessBearingPlot::CreateClone() const
{
    return new (std::nothrow) CGraphProcessBearingPlot(this);
}

void CGraphProcessBearingPlot::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    const int points = m_iNumberOfPoints;
    double minH = m_MinHeight.GetValue(nullptr);
    double maxH = m_MaxHeight.GetValue(nullptr);
    if (points < 2 || !(maxH > minH))
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
        return;
    }
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    const double zFactor = FactorBetween(pInput->GetZUnit(), m_strHeightUnit);
    const double amplitudeFactor = FactorBetween(pInput->GetZAmplitude().GetUnit(), m_strHeightUnit);
    const double pixelArea = (m_XSize.GetValue(nullptr) / columns) * (m_YSize.GetValue(nullptr) / rows);
    const double step = (maxH - minH) / points;

    auto* pCurve = dynamic_cast<CCurve*>(pContext->CreateOutputCurve(nullptr, false));
    if (!pCurve || !pCurve->SetSize(1, points, true))
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    const bool bRelative = pInput->IsRelativeZ();
    const double lift = bRelative ? pInput->GetMinimum() * amplitudeFactor : 0.0;
    minH += lift;
    maxH += lift;
    double level = minH;

    m_arrCount.assign(points, 0);
    m_arrFlooded.assign(points, 0.0);
    m_arrOccupied.assign(points, 0.0);
    pContext->SetTotal(points, nullptr);
    double totalFlooded = 0.0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const double z = pInput->m_mxData[r][c] * zFactor;
            int bin = static_cast<int>(std::floor((z - minH) / (maxH - minH) * (points - 1))) + 1;
            if (bin < 0)
                bin = 0;
            if (bin < points)
            {
                m_arrFlooded[bin] += (minH + (bin + 1) * step - z) * pixelArea;
                ++m_arrCount[bin];
            }
            totalFlooded += (maxH - z) * pixelArea;
        }
    const double totalArea = rows * columns * pixelArea;
    const double totalOccupied = totalArea * (maxH - minH) - totalFlooded;

    double* pX = pCurve->GetXLine(0);
    double* pY = pCurve->GetYLine(0);
    for (int j = 0; j < points; ++j)
    {
        if (!StepProgress(pContext))
            return;
        double value = 0.0;
        if (m_iMode == MODE_IRONED_SURFACE)
        {
            std::unique_ptr<CImageSTM> pIroned(new (std::nothrow) CImageSTM(pInput));
            if (!pIroned || pIroned->GetRows() != rows || pIroned->GetColumns() != columns)
            {
                pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
                return;
            }
            int ironed = 0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    if (pIroned->m_mxData[r][c] * zFactor > level)
                    {
                        pIroned->m_mxData[r][c] = level / zFactor;
                        ++ironed;
                    }
            const double surface = pIroned->GetSurfaceArea().GetValue(nullptr);
            value = surface - ironed * pixelArea;
            if (m_bPercentage)
                value = surface != 0.0 ? value / surface * 100.0 : 0.0;
        }
        else
        {
            if (j > 0)
            {
                m_arrCount[j] += m_arrCount[j - 1];
                m_arrFlooded[j] += m_arrCount[j - 1] * pixelArea * step;
                m_arrFlooded[j] += m_arrFlooded[j - 1];
            }
            m_arrOccupied[j] = (j + 1) * totalArea * step - m_arrFlooded[j];
            if (m_iMode == MODE_SURFACE)
                value = m_bPercentage ? m_arrCount[j] * 100.0 / (static_cast<double>(rows) * columns)
                                      : m_arrCount[j] * pixelArea;
            else if (m_iMode == MODE_FLOODED_VOLUME)
                value = m_bPercentage ? m_arrFlooded[j] / totalFlooded * 100.0 : m_arrFlooded[j];
            else
                value = m_bPercentage ? m_arrOccupied[j] / totalOccupied * 100.0 : m_arrOccupied[j];
        }
        pY[j] = value;
        pX[j] = level - lift;
        level += step;
    }
    const bool bArea = m_iMode == MODE_SURFACE || m_iMode == MODE_IRONED_SURFACE;
    pCurve->SetXAxisText(CFormattedString("Height [#x]", false));
    pCurve->SetYAxisText(CFormattedString(bArea ? "Bearing Area [#y]" : "Bearing Volume [#y]", false));
    pCurve->SetXUnit(m_strHeightUnit);
    pCurve->SetYUnit(m_bPercentage ? CString("%") : (bArea ? m_strAreaUnit : m_strVolumeUnit));
    pCurve->UpdateLimits(false);
    pContext->SetFinished(true);
}
