#include "data/CurveFZ.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/SizeAlignment.h"
#include "foundation/ImageHeader.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "foundation/Units.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
// The slope searches look this far from each end of a line.
constexpr int SLOPE_MARGIN = 5;
constexpr int PEN_WIDTH = 2;
constexpr int SMALLEST_RADIUS = 4;
constexpr int RADIUS_DIVISOR = 200;

// The least-squares slope of the five points centred on i.
double FivePointSlope(const double* pX, const double* pY, int i)
{
    double sx = 0.0;
    double sy = 0.0;
    double sxy = 0.0;
    double sxx = 0.0;
    for (int j = i - 2; j <= i + 2; ++j)
    {
        sx += pX[j];
        sy += pY[j];
        sxy += pX[j] * pY[j];
        sxx += pX[j] * pX[j];
    }
    return (5.0 * sxy - sx * sy) / (5.0 * sxx - sx * sx);
}
} // namespace

CCurveFZ::CCurveFZ(CString xUnit, CString yUnit, int iDrawingKind) : CCurve(xUnit, yUnit, iDrawingKind)
{
    Reset();
}

CCurveFZ::CCurveFZ(const CCurve* pSource) : CCurve(pSource)
{
    Reset();
}

CCurveFZ::CCurveFZ(const CCurveFZ* pSource)
    : CCurve(pSource), m_bShowSignificantPoints(pSource->m_bShowSignificantPoints),
      m_bForceDistance(pSource->m_bForceDistance), m_lfForceConstant(pSource->m_lfForceConstant)
{
}

CGraph* CCurveFZ::CreateObject()
{
    return new CCurveFZ(DEFAULT_X_UNIT, DEFAULT_Y_UNIT, 0);
}

void CCurveFZ::Reset()
{
    SetDefaultAxisTexts("Z[#x]", "F[#y]");
    m_lfForceConstant = 0.0;
    m_bForceDistance = false;
    m_bShowSignificantPoints = false;
    SetFirstForward(false);
}

int CCurveFZ::FindForwardSignificantPoints(int iLine)
{
    m_iJumpToContactPoint = FindSlopeDecreaseIndex(iLine);
    m_iContactPoint = FindSlopeIncreaseIndex(iLine);
    m_iForwardZeroForcePoint = FindZeroForceIndex(iLine, m_iJumpToContactPoint, m_iContactPoint);
    return m_iForwardZeroForcePoint;
}

int CCurveFZ::FindBackwardSignificantPoints(int iLine)
{
    m_iAdhesionRupturePoint = FindSlopeIncreaseIndex(iLine);
    m_iStabilityPoint = FindSlopeDecreaseIndex(iLine);
    m_iBackwardZeroForcePoint = FindZeroForceIndex(iLine, m_iStabilityPoint, m_iAdhesionRupturePoint);
    return m_iBackwardZeroForcePoint;
}

int CCurveFZ::FindSlopeIncreaseIndex(int iLine) const
{
    return FindSlopeChangeIndex(iLine, false);
}

int CCurveFZ::FindSlopeDecreaseIndex(int iLine) const
{
    return FindSlopeChangeIndex(iLine, true);
}

int CCurveFZ::FindSlopeChangeIndex(int iLine, bool bLargest) const
{
    // Both lines of an acquired force curve have the matrix width of points.
    const int n = GetNumberOfPoints(-1);
    if (iLine < 0 || iLine >= GetNumberOfLines() || n - SLOPE_MARGIN <= SLOPE_MARGIN)
        return 0;
    const double* pX = GetXLine(iLine);
    const double* pY = GetYLine(iLine);
    std::vector<double> angles;
    try
    {
        angles.assign(static_cast<std::size_t>(n), 0.0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurveFZ::FindSlopeChangeIndex] No memory for %d slopes", n);
        return 0;
    }
    for (int i = 2; i < n - 2; ++i)
        angles[static_cast<std::size_t>(i)] = std::atan(FivePointSlope(pX, pY, i));
    auto change = [&angles](int i)
    { return angles[static_cast<std::size_t>(i - 2)] - angles[static_cast<std::size_t>(i + 2)]; };
    int best = SLOPE_MARGIN;
    double bestChange = change(best);
    for (int i = SLOPE_MARGIN + 1; i < n - SLOPE_MARGIN; ++i)
    {
        const double d = change(i);
        if (bLargest ? d > bestChange : d < bestChange)
        {
            best = i;
            bestChange = d;
        }
    }
    return best;
}

int CCurveFZ::FindZeroForceIndex(int iLine, int a, int b) const
{
    const int n = GetNumberOfPoints(-1);
    if (iLine < 0 || iLine >= GetNumberOfLines() || n == 0)
        return 0;
    a = std::clamp(a, 0, n - 1);
    b = std::clamp(b, 0, n - 1);
    const double* pY = GetYLine(iLine);
    auto mean = [pY](int first, int end)
    {
        double sum = 0.0;
        for (int j = first; j < end; ++j)
            sum += pY[j];
        return sum / (end - first);
    };
    if (a < b)
    {
        // The baseline before the jump to contact; the line comes back to it after the contact.
        if (a / 2 == 0)
            return b;
        const double baseline = mean(0, a / 2);
        for (int j = b; j < n; ++j)
            if (pY[j] >= baseline)
                return j;
        return n - 1;
    }
    const double baseline = mean((n - a) / 2, n);
    for (int j = 0; j < b; ++j)
        if (!(pY[j] > baseline))
            return j;
    return 0;
}

int* CCurveFZ::SignificantPoint(int iMarker, int iDirection)
{
    const bool bForward = iDirection == DIRECTION_FORWARD || iDirection == DIRECTION_FORWARD_ONE_LINE;
    const bool bBackward = iDirection == DIRECTION_BACKWARD || iDirection == DIRECTION_BACKWARD_ONE_LINE;
    if (!bForward && !bBackward)
        return nullptr;
    switch (iMarker)
    {
    case MARKER_JUMP_OR_STABILITY:
        return bForward ? &m_iJumpToContactPoint : &m_iStabilityPoint;
    case MARKER_CONTACT_OR_ADHESION:
        return bForward ? &m_iContactPoint : &m_iAdhesionRupturePoint;
    case MARKER_ZERO_FORCE:
        return bForward ? &m_iForwardZeroForcePoint : &m_iBackwardZeroForcePoint;
    default:
        return nullptr;
    }
}

void CCurveFZ::PlaceSignificantPoint(int x, int iWidth, int iHeight, int iMarker, int iLine, int iDirection)
{
    AlignSizeToFour(&iWidth, &iHeight);
    const int left = GetLeftMargin(iWidth, iHeight);
    const int right = GetRightMargin(iWidth, iHeight);
    const int plotWidth = iWidth - left - right;
    int* pPoint = SignificantPoint(iMarker, iDirection);
    if (!pPoint || x > iWidth - right || x < left || plotWidth <= 0 || iLine < 0 ||
        iLine >= GetNumberOfLines())
        return;
    const int count = GetNumberOfPoints(iLine);
    if (count == 0)
        return;
    const double minX = GetMinX(SCALE_LINEAR, SCALE_LINEAR);
    const double extent = GetMaxX(SCALE_LINEAR, SCALE_LINEAR) - minX;
    const double xUnderMouse = minX + (x - left) * extent / plotWidth;
    const double* pX = GetXLine(iLine);
    // A line that ends before the mouse's X (another line reaching further) gives its last point.
    int index = 0;
    while (index < count - 1 && pX[index] < xUnderMouse)
        ++index;
    *pPoint = index;
}

void CCurveFZ::DrawSignificantPoints(CDC* pDC, SIZE size, POINT origin, int iDirection,
                                     int iBackwardLine) const
{
    const bool bForward = iDirection == DIRECTION_FORWARD || iDirection == DIRECTION_FORWARD_ONE_LINE;
    const bool bBackward = iDirection == DIRECTION_BACKWARD || iDirection == DIRECTION_BACKWARD_ONE_LINE;
    int line = 0;
    if (iDirection == DIRECTION_FORWARD)
        line = 1 - iBackwardLine;
    else if (iDirection == DIRECTION_BACKWARD)
        line = iBackwardLine;
    if (!pDC || (!bForward && !bBackward) || line < 0 || line >= GetNumberOfLines())
        return;
    AlignSizeToFour(&size);
    const int width = static_cast<int>(size.cx);
    const int height = static_cast<int>(size.cy);
    const int left = GetLeftMargin(width, height);
    const int bottom = GetBottomMargin(width, height);
    const int plotWidth = width - left - GetRightMargin(width, height);
    const int plotHeight = height - GetTopMargin(width, height) - bottom;
    const double minX = GetMinX(SCALE_LINEAR, SCALE_LINEAR);
    const double xExtent = GetMaxX(SCALE_LINEAR, SCALE_LINEAR) - minX;
    const double minY = GetMinY(SCALE_LINEAR, SCALE_LINEAR);
    const double yExtent = GetMaxY(SCALE_LINEAR, SCALE_LINEAR) - minY;
    int radius = std::max(width / RADIUS_DIVISOR, height / RADIUS_DIVISOR);
    if (radius < SMALLEST_RADIUS)
        radius = SMALLEST_RADIUS;
    const struct
    {
        int iIndex;
        COLORREF color;
        bool bForwardPoint;
    } points[] = {
        {m_iContactPoint, RGB(200, 200, 254), true},
        {m_iJumpToContactPoint, RGB(0, 160, 252), true},
        {m_iAdhesionRupturePoint, RGB(252, 252, 40), false},
        {m_iStabilityPoint, RGB(255, 153, 0), false},
        {m_iForwardZeroForcePoint, RGB(225, 0, 225), true},
        {m_iBackwardZeroForcePoint, RGB(43, 211, 255), false},
    };
    const int count = GetNumberOfPoints(line);
    for (const auto& point : points)
    {
        if (point.bForwardPoint != bForward || point.iIndex < 0 || point.iIndex >= count)
            continue;
        const CRealPoint value = GetPoint(line, point.iIndex);
        int x = left + static_cast<int>(origin.x);
        if (xExtent != 0.0)
            x += RoundToNearestInt((value.x - minX) * plotWidth / xExtent);
        int y = static_cast<int>(origin.y) + height - bottom;
        if (yExtent != 0.0)
            y += RoundToNearestInt(-(value.y - minY) * plotHeight / yExtent);
        CPen pen(PS_SOLID, PEN_WIDTH, point.color);
        CPen* pPrevious = pDC->SelectObject(&pen);
        pDC->Arc(x - radius, y - radius, x + radius, y + radius, x + radius, y, x + radius, y);
        pDC->SelectObject(pPrevious);
    }
}

double CCurveFZ::FitSlope(bool bUseLimits, double* pLower, double* pUpper, double* pBuffer) const
{
    const int n = GetNumberOfPoints(-1);
    if (GetNumberOfLines() < 1 || n == 0 || (bUseLimits && (!pLower || !pUpper)))
        return 0.0;
    const double* pX = GetXLine(0);
    const double* pY = GetYLine(0);
    const double extent = std::fabs(pX[n - 1] - pX[0]);
    if (!(extent > 0.0))
        return 0.0;
    const bool bGrowing = pX[n - 1] > pX[0];
    const double lowest = std::min(pX[0], pX[n - 1]);
    int first = 0;
    int count = 0;
    if (bUseLimits)
    {
        const int g = GetNearestPointIndex(lowest + extent * *pLower, 0);
        const int l = GetNearestPointIndex(lowest + extent * *pUpper, 0);
        first = bGrowing ? g : l;
        count = bGrowing ? l - g + 1 : g - l + 1;
    }
    else
    {
        const int lowest = static_cast<int>(std::min_element(pY, pY + n) - pY);
        first = bGrowing ? lowest : lowest / 3;
        count = bGrowing ? n - (n - lowest) / 3 - lowest : lowest - lowest / 3;
    }
    // Reversed limits, or a lowest point with nothing before it to fit.
    if (count < 1)
        return 0.0;
    std::vector<double> owned;
    if (!pBuffer)
    {
        try
        {
            owned.assign(2 * static_cast<std::size_t>(n), 0.0);
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CCurveFZ::FitSlope] No memory for %d points", n);
            return 0.0;
        }
        pBuffer = owned.data();
    }
    std::copy(pX + first, pX + first + count, pBuffer);
    std::copy(pY + first, pY + first + count, pBuffer + n);
    double slope = 0.0;
    double intercept = 0.0;
    LinearRegression(pBuffer, pBuffer + n, count, &slope, &intercept);
    if (!bUseLimits && pLower && pUpper)
    {
        const double a = pX[first];
        const double b = pX[first + count - 1];
        *pLower = (std::min(a, b) - lowest) / extent;
        *pUpper = (std::max(a, b) - lowest) / extent;
    }
    return std::fabs(slope);
}

double CCurveFZ::GetAdhesion() const
{
    const int n = GetNumberOfPoints(-1);
    if (GetNumberOfLines() < 1 || n == 0)
        return 0.0;
    const double* pY = GetYLine(0);
    return pY[0] - *std::min_element(pY, pY + n);
}

double CCurveFZ::DeflectionToVolts(const CString& unit)
{
    return ConvertUnitFactorOrOne(unit, "V");
}

bool CCurveFZ::HasLimitValue() const
{
    return GetHeader()->HasKey(SECTION_LIMIT_SETTINGS, KEY_LIMIT_VALUE);
}

CCurveFZ* CCurveFZ::CreateIndentationCurve(const CCurve* pReference) const
{
    if (!pReference)
        return nullptr;
    const int lines = pReference->GetNumberOfLines();
    const int points = pReference->GetNumberOfPoints(-1);
    // Point i of the sample is compared with point i of the reference: both must hold the same.
    bool bSameShape = GetNumberOfLines() == lines && GetNumberOfPoints(-1) == points;
    for (int j = 0; bSameShape && j < lines; ++j)
        bSameShape = GetNumberOfPoints(j) == pReference->GetNumberOfPoints(j);
    if (!bSameShape)
    {
        LogMessage(
            "[CCurveFZ::CreateIndentationCurve] \"%s\" and the reference \"%s\" differ in lines or points",
            GetTitle().GetString(), pReference->GetTitle().GetString());
        return nullptr;
    }
    CImageHeader* pSampleHeader = GetHeader();
    CImageHeader* pReferenceHeader = pReference->GetHeader();
    auto either = [&](const char* key)
    {
        const double value = pSampleHeader->GetNumber(SECTION_MISCELLANEOUS, key);
        return value != 0.0 ? value : pReferenceHeader->GetNumber(SECTION_MISCELLANEOUS, key);
    };
    const double k = either(KEY_LEVER_K);
    if (k == 0.0)
    {
        LogMessage("[CCurveFZ::CreateIndentationCurve] Neither \"%s\" nor \"%s\" has a lever constant",
                   GetTitle().GetString(), pReference->GetTitle().GetString());
        return nullptr;
    }
    const bool bForce = IsForceUnit(GetYRange().GetUnit()) != FALSE;
    const double c = bForce ? 0.0 : either(KEY_CALIBRATION_CONSTANT);
    // Both forces are taken in nN, so that their difference over the lever's constant (N/m) is in nm;
    // a deflection becomes force as the calibration turns it, k c per volt. The result keeps the
    // reference's units.
    const double sampleToNanonewtons =
        bForce ? ConvertUnitFactorOrOne(GetYUnit(), "nN") : DeflectionToVolts(GetYUnit()) * k * c;
    const double referenceToNanonewtons = ConvertUnitFactorOrOne(pReference->GetYUnit(), "nN");
    const double nanonewtonsToY = ConvertUnitFactorOrOne("nN", pReference->GetYUnit().GetString());
    const double nanometresToX = ConvertUnitFactorOrOne("nm", pReference->GetXUnit().GetString());
    std::unique_ptr<CCurveFZ> pIndentation;
    try
    {
        pIndentation = std::make_unique<CCurveFZ>(pReference->GetXUnit(), pReference->GetYUnit(), 0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurveFZ::CreateIndentationCurve] No memory for the indentation curve");
        return nullptr;
    }
    pIndentation->SetTitle(INDENTATION_TITLE);
    pIndentation->SetXAxisText(pReference->GetXAxisText(false));
    pIndentation->SetYAxisText(pReference->GetYAxisText(false));
    if (!pIndentation->SetSize(lines, points, true))
        return nullptr;
    for (int j = 0; j < lines; ++j)
    {
        pIndentation->SetNumberOfPoints(j, GetNumberOfPoints(j));
        for (int i = 0; i < GetNumberOfPoints(j); ++i)
        {
            const double f = GetY(j, i) * sampleToNanonewtons;
            const double fReference = pReference->GetY(j, i) * referenceToNanonewtons;
            pIndentation->SetPoint(j, i, (f - fReference) / k * nanometresToX, f * nanonewtonsToY);
        }
    }
    pIndentation->SortLinesByX(true);
    pIndentation->UpdateLimits(false);
    pIndentation->GetHeader()->SetNumber(SECTION_MISCELLANEOUS, KEY_LEVER_K, k);
    pIndentation->GetHeader()->SetNumber(SECTION_MISCELLANEOUS, KEY_CALIBRATION_CONSTANT, c);
    pIndentation->AddProcessToHeader("Calibrate");
    return pIndentation.release();
}
