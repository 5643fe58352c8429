#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveZV.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Rounding.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"

namespace
{
constexpr const char* SECTION_REPRESENTATION = "Representation Settings";
constexpr const char* KEY_USE_TOPOGRAPHY = "Use topography information when extracting FZ curves";
constexpr const char* CHANNEL_3 = "Channel 3";
constexpr const char* CHANNEL_4 = "Channel 4";
constexpr const char* CHANNEL_OF_CROSS_SECTION = "Channel 1";

enum class ECurveClass
{
    Generic,
    IV,
    FZ,
    IZ,
    ZV
};

// The class of a map's curves: the first row that fits decides.
ECurveClass CurveClassOf(const CString& mode, const CString& outputPrimary, const CString& acquisitionPrimary,
                         const CString& head)
{
    if (mode == CImageSpectroscopyImaging::SCANNING_MODE_CITS)
        return ECurveClass::IV;
    if (mode == CImageSpectroscopyImaging::SCANNING_MODE_FORCE_VOLUME)
        return ECurveClass::FZ;
    if (mode == CImageSpectroscopyImaging::SCANNING_MODE_CITM)
        return ECurveClass::IZ;
    if (outputPrimary == CHANNEL_4)
        return acquisitionPrimary == "Topography" ? ECurveClass::ZV : ECurveClass::IV;
    if (outputPrimary == CHANNEL_3)
        return head == "STM" ? ECurveClass::IZ : ECurveClass::FZ;
    return ECurveClass::Generic;
}

bool IsBackwardImage(const CString& type)
{
    return type == "Image Backward with Forward Ramps" || type == "Image Backward with Backward Ramps";
}
} // namespace

CCurve* CImageSpectroscopyImaging::CreateCurve() const
{
    CCurve* pCurve = nullptr;
    switch (CurveClassOf(GetScanningMode(), GetOutputPrimaryChannel(), GetAcquisitionPrimaryChannel(),
                         GetHeadType()))
    {
    case ECurveClass::IV:
        pCurve = new (std::nothrow) CCurveIV(CCurveIV::DEFAULT_X_UNIT, CCurveIV::DEFAULT_Y_UNIT, 0);
        break;
    case ECurveClass::FZ:
        pCurve = new (std::nothrow) CCurveFZ(CCurveFZ::DEFAULT_X_UNIT, CCurveFZ::DEFAULT_Y_UNIT, 0);
        break;
    case ECurveClass::IZ:
        pCurve = new (std::nothrow) CCurveIZ(CCurveIZ::DEFAULT_X_UNIT, CCurveIZ::DEFAULT_Y_UNIT, 0);
        break;
    case ECurveClass::ZV:
        pCurve = new (std::nothrow) CCurveZV(CCurveZV::DEFAULT_X_UNIT, CCurveZV::DEFAULT_Y_UNIT, 0);
        break;
    case ECurveClass::Generic:
        pCurve = new (std::nothrow) CCurve("", "", 0);
        break;
    }
    if (pCurve)
        SetCurveAxes(pCurve);
    return pCurve;
}

void CImageSpectroscopyImaging::SetCurveAxes(CCurve* pCurve) const
{
    if (!pCurve)
        return;
    CString text;
    pCurve->SetXUnit(GetRampValue(0).GetUnit(true));
    text.Format("%s[#x]", GetOutputChannel().GetString());
    pCurve->SetXAxisText(CFormattedString(text, true));
    pCurve->SetYUnit(GetSpectroscopyAmplitude().GetUnit(true));
    text.Format("%s[#y]", GetAcquisitionChannel().GetString());
    pCurve->SetYAxisText(CFormattedString(text, true));
}

double CImageSpectroscopyImaging::GetCurveZOffset(int iColumn, int iRow, int iLine) const
{
    const CIniFile* pIni = GetIniFile();
    const bool bUse =
        pIni && const_cast<CIniFile*>(pIni)->GetBool(SECTION_REPRESENTATION, KEY_USE_TOPOGRAPHY);
    if (!bUse || !m_pTopography)
        return 0.0;
    const bool bNextColumn = !IsBackwardImage(GetSpectroscopyType());
    const bool bShift = !GetHeader()->GetBool(SECTION_GENERAL_INFO, KEY_FEEDBACK_BETWEEN_POINTS);
    double lfFactor = ConvertUnitFactor(m_pTopography->GetZAmplitude().GetUnit(), GetRampValue(0).GetUnit());
    if (lfFactor == -1.0)
        lfFactor = 1.0;
    return GetTopographyDepth(iColumn, iRow, false, lfFactor, true, bNextColumn, bShift && iLine == 0);
}

bool CImageSpectroscopyImaging::FillProfileCurve(CGraph* pTarget, int n, int k, int x, int y, bool bReversed,
                                                 bool bImage) const
{
    if (!pTarget || n < 1 || k < 0 || k >= n || GetNumberOfColumns() < 1 || GetNumberOfRows() < 1)
        return false;
    // The edge pixel stands for any point beyond it; the walk's x runs against the data columns.
    ClampPixel(&x, &y);
    const int iColumn = GetNumberOfColumns() - x - 1;
    const int iPoints = ImageCount();
    if (bImage)
    {
        if (!pTarget->IsImageSTM())
            return false;
        auto* pImage = static_cast<CImageSTM*>(pTarget);
        if (pImage->GetRows() < iPoints || pImage->GetColumns() < n)
            return false;
        for (int i = 0; i < iPoints; ++i)
            pImage->m_mxData[i][n - k - 1] = GetDataValue(iColumn, y, i, true);
        return true;
    }
    if (!pTarget->IsCurve())
        return false;
    auto* pCurve = static_cast<CCurve*>(pTarget);
    const int iLine = bReversed ? n - k - 1 : k;
    if (iLine >= pCurve->GetNumberOfLines())
        return false;
    for (int i = 0; i < iPoints; ++i)
        pCurve->SetPoint(iLine, i, GetRampValue(i).GetValue(""), GetDataValue(iColumn, y, i, false));
    return true;
}

CCurve* CImageSpectroscopyImaging::CreateAverageCurve() const
{
    CCurve* pCurve = CreateCurve();
    if (!pCurve)
        return nullptr;
    const int n = ImageCount();
    pCurve->SetSize(1, n, true);
    const CString rampUnit = GetRampValue(0).GetUnit();
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    const double lfPixels = static_cast<double>(iRows) * iColumns;
    for (int i = 0; i < n; ++i)
    {
        double lfSum = 0.0;
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
                lfSum += GetDataValue(c, r, i, true);
        pCurve->SetPoint(0, i, GetRampValueInUnit(i, rampUnit), lfPixels > 0 ? lfSum / lfPixels : 0.0);
    }
    pCurve->SetXUnit(GetRampValue(0).GetUnit(true));
    pCurve->SetYUnit(GetSpectroscopyAmplitude().GetUnit(true));
    pCurve->SetYAxisText(CFormattedString(pCurve->GetYAxisText(false).GetText() + " (Average)", false));
    pCurve->UpdateLimits(false);
    return pCurve;
}

bool CImageSpectroscopyImaging::TraceLine(CGraph* pTarget, int n, int x1, int y1, int x2, int y2,
                                          bool bImage) const
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    bool bResult = false;
    if (std::abs(dy) < std::abs(dx))
    {
        const double lfSlope = static_cast<double>(dy) / dx;
        const int iStep = dx > 0 ? 1 : -1;
        for (int i = 0; i <= std::abs(dx); ++i)
        {
            const int x = x1 + i * iStep;
            const int y = RoundToNearestInt((x - x1) * lfSlope + y1);
            bResult = FillProfileCurve(pTarget, n, i, x, y, dx < 0, bImage);
        }
        return bResult;
    }
    if (dy == 0)
        return FillProfileCurve(pTarget, n, 0, x1, y1, false, bImage);
    const double lfSlope = static_cast<double>(dx) / dy;
    const int iStep = dy > 0 ? 1 : -1;
    for (int i = 0; i <= std::abs(dy); ++i)
    {
        const int y = y1 + i * iStep;
        const int x = RoundToNearestInt((y - y1) * lfSlope + x1);
        bResult = FillProfileCurve(pTarget, n, i, x, y, dy < 0, bImage);
    }
    return bResult;
}

bool CImageSpectroscopyImaging::MakeCrossSection(const CGraphicLayerProfiles* pLayer, CImageSTM* pImage,
                                                 CCurve* pCurve, bool* pbResult, bool bFillImage)
{
    if (!pLayer || !pImage || !pCurve || pLayer->GetPoints().GetSize() < 2)
        return false;
    const CPoint start = pLayer->GetPoints()[0];
    const CPoint end = pLayer->GetPoints()[1];
    if (start.x == end.x && start.y == end.y)
        return false;
    const int C = GetNumberOfColumns();
    const int x1 = C - 1 - start.x;
    const int x2 = C - 1 - end.x;
    const int y1 = start.y;
    const int y2 = end.y;
    const int L = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
    const int N = ImageCount();
    pImage->SetSize(N, L);
    pCurve->SetSize(L, N, true);
    FillCrossSectionImage(pImage, x1, y1, x2, y2, bFillImage);
    const bool bResult = FillCrossSectionCurves(pCurve, x1, y1, x2, y2);
    if (pbResult)
        *pbResult = bResult;
    return true;
}

bool CImageSpectroscopyImaging::FillCrossSectionCurves(CCurve* pCurve, int x1, int y1, int x2, int y2)
{
    if (!pCurve)
        return false;
    const bool bResult = TraceLine(pCurve, pCurve->GetNumberOfLines(), x1, y1, x2, y2, false);
    pCurve->SetTitle("Curves from profile " + GetTitle());
    pCurve->UpdateLimits(false);
    return bResult;
}

void CImageSpectroscopyImaging::FillCrossSectionImage(CImageSTM* pImage, int x1, int y1, int x2, int y2,
                                                      bool bFillImage)
{
    if (!pImage)
        return;
    const int L = pImage->GetColumns();
    const int N = ImageCount();
    const double lfLength = std::hypot(static_cast<double>(x2 - x1), static_cast<double>(y2 - y1));
    if (bFillImage)
        TraceLine(pImage, L, x1, y1, x2, y2, true);
    StampTakenImage(pImage, CHANNEL_OF_CROSS_SECTION, CHANNEL_OF_CROSS_SECTION);
    pImage->UpdateZAmplitude();
    if (GetPalette())
        pImage->SetPalette(GetPalette());
    const CMeasure x = GetXAmplitude();
    const int C = std::max(GetNumberOfColumns(), 1);
    pImage->SetXAmplitude(CMeasure(lfLength * (x.GetValue("") / C), x.GetUnit()));
    const CMeasure first = GetRampValue(0);
    const double lfFirst = first.GetValue("");
    const double lfLast = GetRampValue(std::max(N - 1, 0)).GetValue(first.GetUnit());
    pImage->SetYAmplitude(CMeasure(std::fabs(lfLast - lfFirst), first.GetUnit()));
    pImage->SetSlowScanOffset(CMeasure(std::min(lfFirst, lfLast), first.GetUnit()));
    pImage->SetNumberOfColumns(L);
    pImage->SetNumberOfRows(N);
}
