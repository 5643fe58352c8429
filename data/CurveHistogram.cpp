#include "data/CurveHistogram.h"

#include <algorithm>
#include <cmath>

#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"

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

BOOL ComputeImageHistogram(const CImageSTM* pImage, double a, double b, int* pBins, int iCount, double* pMean,
                           double* pRMS, double* pMeanDeviation, double* pSkewness, double* pKurtosis,
                           double* pMinimum, double* pMaximum, double* pRange, double t)
{
    if (!pImage || !pBins || iCount < 1 || !(a < b))
        return FALSE;
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    const CMx<double>& data = pImage->m_mxData;
    auto inRange = [a, b](double v) { return a <= v && v <= b; };
    long long counted = 0;
    double sum = 0.0;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
        {
            const double v = data[r][c];
            if (!inRange(v))
                continue;
            const int bin = static_cast<int>(std::floor((v - a) / (b - a) * iCount));
            ++pBins[std::clamp(bin, 0, iCount - 1)];
            ++counted;
            sum += v;
        }
    double mean = 0.0;
    double rms = 0.0;
    double deviation = 0.0;
    double skewness = 0.0;
    double kurtosis = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double range = 0.0;
    if (counted > 0)
    {
        const double n = static_cast<double>(counted);
        mean = t / n * sum;
        double sumAbs = 0.0;
        double sum2 = 0.0;
        double sum3 = 0.0;
        double sum4 = 0.0;
        double smallest = pImage->GetMaximum();
        double largest = pImage->GetMinimum();
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
            {
                const double v = data[r][c];
                if (!inRange(v))
                    continue;
                const double g = t * v - mean;
                sumAbs += std::fabs(g);
                sum2 += g * g;
                sum3 += g * g * g;
                sum4 += g * g * g * g;
                smallest = std::min(smallest, v);
                largest = std::max(largest, v);
            }
        rms = std::sqrt(sum2 / n);
        deviation = sumAbs / n;
        if (rms > 0.0)
        {
            skewness = sum3 / (n * rms * rms * rms);
            kurtosis = sum4 / (n * rms * rms * rms * rms);
        }
        maximum = t * largest;
        minimum = t * smallest;
        range = maximum - minimum;
        if (pImage->IsRelativeZ())
        {
            minimum -= t * pImage->GetMinimum();
            maximum -= t * pImage->GetMinimum();
        }
    }
    const struct
    {
        double* pOutput;
        double value;
    } outputs[] = {{pMean, mean},         {pRMS, rms},           {pMeanDeviation, deviation},
                   {pSkewness, skewness}, {pKurtosis, kurtosis}, {pMinimum, minimum},
                   {pMaximum, maximum},   {pRange, range}};
    for (const auto& output : outputs)
        if (output.pOutput)
            *output.pOutput = output.value;
    return TRUE;
}
