#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "curves/CurveDrawingSettings.h"
#include "data/CurveProfile.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr const char* KEY_FAST_SCAN_CHANNEL = "Fast Scan Channel";
constexpr const char* KEY_SLOW_SCAN_CHANNEL = "Slow Scan Channel";
// A scan channel that moves Z rather than a lateral axis.
constexpr const char* SCAN_CHANNEL_Z = "Z";

// The nearest integer, halves going up.
int Nearest(float value)
{
    return static_cast<int>(std::floor(value + 0.5f));
}

int Sign(int value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

bool ConvertsToAngstrom(const CMeasure& amplitude)
{
    return ConvertUnitFactor(amplitude.GetUnit().GetString(), UNIT_TEXT_ANGSTROM) != -1.0;
}

// The polyline without repeated points; two points are kept as they are.
CArray<CPoint> CleanPolyline(const CArray<CPoint>& points)
{
    CArray<CPoint> kept;
    const int n = points.GetSize();
    for (int i = 0; i + 1 < n; ++i)
        if (n == 2 || points[i] != points[i + 1])
            kept.Add(points[i]);
    if (n == 2 || kept.IsEmpty() || kept[kept.GetUpperBound()] != points[n - 1])
        kept.Add(points[n - 1]);
    return kept;
}

int SegmentSamples(const CPoint& a, const CPoint& b)
{
    return std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1;
}
} // namespace

CCurveProfile* CImageSTM::BuildProfile(CGraphicLayerProfiles* pLayer, bool bYAverage, const CCurve* pLook)
{
    if (!pLayer || pLayer->GetPoints().GetSize() < 2)
        return nullptr;
    // A look taken over spares reading the drawing settings at every step of a drag.
    CCurveProfile* pCurve =
        pLook ? new (std::nothrow)
                    CCurveProfile(UNIT_TEXT_ARBITRARY, UNIT_TEXT_ARBITRARY, *pLook->GetDrawingSettings())
              : new (std::nothrow) CCurveProfile(UNIT_TEXT_ARBITRARY, UNIT_TEXT_ARBITRARY, 0);
    if (!pCurve)
    {
        LogMessage("[CImageSTM::BuildProfile] Out of memory");
        return nullptr;
    }
    CArray<CPoint> kept = CleanPolyline(pLayer->GetPoints());
    int total = 0;
    for (int k = 0; k + 1 < kept.GetSize(); ++k)
        total += SegmentSamples(kept[k], kept[k + 1]);
    if (total == 0 || GetRows() == 0 || GetColumns() == 0)
        return pCurve;
    if (!pCurve->SetSize(1, total, true))
    {
        LogMessage("[CImageSTM::BuildProfile] Out of memory for %d samples", total);
        delete pCurve;
        return nullptr;
    }
    pLayer->ClearSignificantPoints();
    CArray<CMeasure> lengths;
    CArray<int> counts;
    int start = 0;
    for (int k = 0; k + 1 < kept.GetSize(); ++k)
    {
        int count = 0;
        lengths.Add(SampleProfileSegment(start, kept[k].x, kept[k].y, kept[k + 1].x, kept[k + 1].y, &count,
                                         bYAverage, pCurve, pLayer));
        counts.Add(count);
        start += count;
    }
    SetProfileXAxis(lengths, counts, kept, pCurve);
    pLayer->SetPoints(kept);
    return pCurve;
}

CMeasure CImageSTM::SampleProfileSegment(int iStart, int x0, int y0, int x1, int y1, int* pCount,
                                         bool bYAverage, CCurve* pCurve, CGraphicLayerProfiles* pLayer)
{
    const int rows = GetRows();
    const int columns = GetColumns();
    const int c0 = columns - 1 - x0;
    const int c1 = columns - 1 - x1;
    const int r0 = y0;
    const int r1 = y1;
    const bool bColumnMajor = std::abs(r1 - r0) < std::abs(c1 - c0);
    const int count = (bColumnMajor ? std::abs(c1 - c0) : std::abs(r1 - r0)) + 1;
    // Along the walk the other coordinate follows the slope, in single precision.
    const float slope = bColumnMajor
                            ? static_cast<float>(r1 - r0) / static_cast<float>(c1 - c0)
                            : (r1 == r0 ? 0.0f : static_cast<float>(c1 - c0) / static_cast<float>(r1 - r0));
    const bool bColumnMeans = bYAverage && bColumnMajor && x1 >= x0;
    const bool bInfluence = pLayer && pLayer->IsUsingInfluenceRadius();
    const int iLookFor = pLayer ? pLayer->GetInfluenceRadiusLookFor() : 0;
    CArray<CPoint> used;
    // One sample a pixel: the line and its length are read once, not at every sample.
    double* pY = pCurve && pCurve->GetNumberOfLines() > 0 ? pCurve->GetYLine(0) : nullptr;
    const int iCurvePoints = pY ? pCurve->GetNumberOfPoints(0) : 0;
    // The walked coordinate's offset from the segment's start is signed: a walk towards smaller
    // indices moves the other coordinate against the slope's sign.
    const int step = Sign(bColumnMajor ? c1 - c0 : r1 - r0);
    const auto position = [&](int i, int* pColumn, int* pRow)
    {
        const int iWalked = i * step;
        *pColumn = bColumnMajor ? c0 + iWalked : Nearest(static_cast<float>(iWalked) * slope + c0);
        *pRow = bColumnMajor ? Nearest(static_cast<float>(iWalked) * slope + r0) : r0 + iWalked;
    };
    const int written = std::clamp(iCurvePoints - iStart, 0, count);
    if (!bColumnMeans && !bInfluence && rows > 0 && columns > 0)
    {
        // The plain walk, one pixel a sample, in a loop of its own: it reads the image as fast as
        // its memory allows.
        used.SetSize(count);
        CPoint* pUsed = used.GetData();
        for (int i = 0; i < count; ++i)
        {
            int column = 0;
            int row = 0;
            position(i, &column, &row);
            column = std::clamp(column, 0, columns - 1);
            row = std::clamp(row, 0, rows - 1);
            pUsed[i] = CPoint(columns - 1 - column, row);
            if (i < written)
                pY[iStart + i] = m_mxData[row][column];
        }
    }
    for (int i = 0; (bColumnMeans || bInfluence) && i < count && rows > 0 && columns > 0; ++i)
    {
        int column = 0;
        int row = 0;
        position(i, &column, &row);
        double lfValue = 0.0;
        if (bColumnMeans)
        {
            ClampPosition(&column, nullptr);
            double lfSum = 0.0;
            for (int r = 0; r < rows; ++r)
                lfSum += m_mxData[r][column];
            lfValue = lfSum / rows;
        }
        else
        {
            CPoint found;
            lfValue =
                GetRunStatistic(column, row, bColumnMajor, iLookFor, pLayer->GetInfluenceRadius(), &found);
            if (iLookFor != RUN_MEAN)
                used.Add(CPoint(columns - 1 - found.x, found.y));
        }
        if (i < written)
            pY[iStart + i] = lfValue;
    }
    if (pLayer)
        pLayer->AddSignificantPoints(used);
    if (pCount)
        *pCount = count;

    const CMeasure xAmplitude = GetXAmplitude();
    const CMeasure yAmplitude = GetYAmplitude();
    const double lfPitchX = columns > 0 ? xAmplitude.GetValue("") / columns : 0.0;
    double lfPitchY = rows > 0 ? yAmplitude.GetValue("") / rows : 0.0;
    CString unit = xAmplitude.GetUnit();
    if (c0 == c1)
        unit = yAmplitude.GetUnit();
    else if (r0 != r1)
    {
        const double lfFactor =
            ConvertUnitFactor(yAmplitude.GetUnit().GetString(), xAmplitude.GetUnit().GetString());
        if (lfFactor == -1.0)
            unit = UNIT_TEXT_ARBITRARY;
        else
            lfPitchY *= lfFactor;
    }
    const double dc = c1 - c0;
    const double dr = r1 - r0;
    return CMeasure(std::sqrt(dc * dc * lfPitchX * lfPitchX + dr * dr * lfPitchY * lfPitchY), unit);
}

void CImageSTM::SetProfileXAxis(const CArray<CMeasure>& lengths, const CArray<int>& counts,
                                CArray<CPoint>& points, CCurve* pCurve)
{
    if (!pCurve || points.IsEmpty() || lengths.IsEmpty() || pCurve->GetNumberOfLines() < 1)
        return;
    const int total = pCurve->GetNumberOfPoints(0);
    double* pX = pCurve->GetXLine(0);
    double* pY = pCurve->GetYLine(0);
    const bool bHorizontal =
        std::all_of(points.begin(), points.end(), [&](const CPoint& p) { return p.y == points[0].y; });
    const bool bVertical =
        std::all_of(points.begin(), points.end(), [&](const CPoint& p) { return p.x == points[0].x; });
    const double lfShift = IsRelativeZ() && total > 0 ? *std::min_element(pY, pY + total) : 0.0;

    CString xUnit = lengths[0].GetUnit();
    for (const CMeasure& length : lengths)
        if (ConvertUnitFactor(length.GetUnit().GetString(), xUnit.GetString()) == -1.0)
            xUnit = UNIT_TEXT_ARBITRARY;
    pCurve->SetXUnit(xUnit);
    pCurve->SetYUnit(GetZUnit());

    const CString fastChannel = m_pHeader->GetString(SECTION_3D_MODES_SETTINGS, KEY_FAST_SCAN_CHANNEL);
    const CString slowChannel = m_pHeader->GetString(SECTION_3D_MODES_SETTINGS, KEY_SLOW_SCAN_CHANNEL);
    const bool bScanPositionsX =
        bHorizontal && (!ConvertsToAngstrom(GetXAmplitude()) || fastChannel == SCAN_CHANNEL_Z);
    const bool bScanPositionsY = !bScanPositionsX && bVertical &&
                                 (!ConvertsToAngstrom(GetYAmplitude()) || slowChannel == SCAN_CHANNEL_Z);
    int index = 0;
    double lfStart = 0.0;
    for (int k = 0; k < counts.GetSize() && k + 1 < points.GetSize(); ++k)
    {
        const int n = counts[k];
        const CPoint& a = points[k];
        const CPoint& b = points[k + 1];
        double lfStep = 0.0;
        if (!bScanPositionsX && !bScanPositionsY && n > 1)
        {
            const CMeasure& length = lengths[k];
            const bool bConverts = ConvertUnitFactor(length.GetUnit().GetString(), xUnit.GetString()) != -1.0;
            lfStep = length.GetValue(bConverts ? xUnit.GetString() : "") / (n - 1);
        }
        for (int j = 0; j < n && index < total; ++j, ++index)
        {
            if (bScanPositionsX)
                pX[index] = GetXPosition(a.x + j * Sign(b.x - a.x), false).GetValue("");
            else if (bScanPositionsY)
                pX[index] = GetYPosition(a.y + j * Sign(b.y - a.y), false).GetValue("");
            else
                pX[index] = lfStart + j * lfStep;
            pY[index] -= lfShift;
        }
        lfStart += (n - 1) * lfStep;
    }
    if (total > 1 && pX[total - 1] < pX[0])
    {
        pCurve->ReversePointOrder();
        std::reverse(points.begin(), points.end());
    }
    pCurve->UpdateLimits(false);
}
