#include "data/CurveHistogram.h"

#include <algorithm>
#include <cmath>

#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "data/AcquiredCurvesCounter.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"

CCurveHistogram::CCurveHistogram(CString xUnit, CString yUnit, int iDrawingKind)
    : CCurve(xUnit, yUnit, iDrawingKind)
{
    SetDefaultAxisTexts("Height[#x]", "Number of #y");
    DrawAsBars();
}

CCurveHistogram::CCurveHistogram(const CCurve* pSource) : CCurve(pSource)
{
    DrawAsBars();
}

CCurveHistogram::CCurveHistogram(const CCurve* pSource, CString xUnit) : CCurve(pSource)
{
    SetXAxisText(CFormattedString("Height[#x]", true));
    SetXUnit(xUnit);
    DrawAsBars();
}

CGraph* CCurveHistogram::CreateObject()
{
    return new CCurveHistogram(DEFAULT_X_UNIT, DEFAULT_Y_UNIT, 0);
}

BOOL CCurveHistogram::SetSize(int iLines, int iPoints, bool bSetCounts)
{
    const int oldLines = GetNumberOfLines();
    const BOOL bResult = CCurve::SetSize(iLines, iPoints, bSetCounts);
    if (GetNumberOfLines() != oldLines)
        DrawAsBars();
    return bResult;
}

void CCurveHistogram::DrawAsBars()
{
    for (CCurveColorSettings* pColors :
         {m_pDrawingSettings->GetUserColors(), m_pDrawingSettings->GetDefaultColors()})
        for (int i = 0; i < pColors->GetNumberOfLines(); ++i)
            pColors->SetLineStyle(CCurveColorSettings::STYLE_BARS, i);
}

void CCurveHistogram::SetStatistics(double lfRMSRoughness, double lfAverageHeight, double lfPlaneOffset)
{
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, KEY_RMS_ROUGHNESS, lfRMSRoughness);
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, KEY_AVERAGE_HEIGHT, lfAverageHeight);
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, KEY_PLANE_OFFSET, lfPlaneOffset);
}

BOOL ComputeCurveSetHistogram(CFZDAData* pData, double a, double b, int* pBins, int count, bool bSecondSet,
                              int iChannel)
{
    if (!pData || !pBins || count < 1 || !(a < b))
    {
        LogMessage("[ComputeCurveSetHistogram] No curve set to count (range %g .. %g in %d bins)", a, b,
                   count);
        return FALSE;
    }
    CAcquiredCurvesCounter* pCounter = GetAcquiredCurvesCounter();
    if (!pCounter || !pCounter->CountChannel(pData, a, b, pBins, count, bSecondSet, iChannel))
    {
        LogMessage("[ComputeCurveSetHistogram] The acquired curves of channel %d cannot be counted",
                   iChannel);
        return FALSE;
    }
    return TRUE;
}
