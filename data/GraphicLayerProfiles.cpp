#include "data/GraphicLayerProfiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Wnd.h"

CGraphicLayerProfiles::CGraphicLayerProfiles(const CGraphicLayerProfiles* pSource)
{
    if (!pSource)
        return;
    CopyFrom(*pSource);
    m_iGroupNumber = pSource->m_iGroupNumber;
}

void CGraphicLayerProfiles::CopyFrom(const CGraphicLayerProfiles& source)
{
    if (&source == this)
        return;
    m_pView = source.m_pView;
    m_pProfileWindow = source.m_pProfileWindow;
    m_bActive = source.m_bActive;
    m_bSelected = source.m_bSelected;
    m_arrPoints.Copy(source.m_arrPoints);
    m_lfMarkers[0] = source.m_lfMarkers[0];
    m_lfMarkers[1] = source.m_lfMarkers[1];
    m_strName = source.m_strName;
    m_pImage = source.m_pImage;
    m_bUseInfluenceRadius = source.m_bUseInfluenceRadius;
    m_iInfluenceRadius = source.m_iInfluenceRadius;
    m_iLookFor = source.m_iLookFor;
    m_arrSignificantPoints.Copy(source.m_arrSignificantPoints);
    m_iKind = source.m_iKind;
    m_bCurveWindowPending = source.m_bCurveWindowPending;
}

void CGraphicLayerProfiles::SetSelected(bool bSelected)
{
    m_bSelected = bSelected;
    if (m_pProfileWindow && m_pProfileWindow->GetSafeHwnd())
        m_pProfileWindow->SendMessage(WM_CURVE_SET_FRAME_ICON, 0, 0);
}

double CGraphicLayerProfiles::GetMarker(int iMarker) const
{
    if (iMarker < 0 || iMarker > 1)
    {
        LogMessage("[CGraphicLayerProfiles::GetMarker] No marker %d", iMarker);
        return 0.0;
    }
    return m_lfMarkers[iMarker];
}

void CGraphicLayerProfiles::SetMarker(int iMarker, double lfFraction)
{
    if (iMarker < 0 || iMarker > 1)
    {
        LogMessage("[CGraphicLayerProfiles::SetMarker] No marker %d", iMarker);
        return;
    }
    m_lfMarkers[iMarker] = lfFraction;
}

namespace
{
constexpr const char* KEY_X_UNIT = "XUnit";
constexpr const char* KEY_Y_UNIT = "YUnit";
constexpr const char* KEY_POINTS = "Number of points";
constexpr const char* KEY_INFLUENCE = "Using influence radius";
constexpr const char* KEY_RADIUS = "Number of influence radius points";
constexpr const char* KEY_LOOK_FOR = "Type of look for curve";
constexpr const char* KEY_PARENT = "Parent window";

// The length of a step of one pixel along an axis of count pixels over the amplitude.
double PixelStep(const CMeasure& amplitude, const CString& unit, int count)
{
    return count > 1 ? amplitude.GetValue(unit.GetString()) / (count - 1) : 0.0;
}

// The value after "key:" at the start of the line; false for another key.
bool ReadKey(const CString& line, const char* pszKey, CString* pValue)
{
    const CString key(pszKey);
    if (line.Left(key.GetLength()) != key)
        return false;
    CString rest = line.Mid(key.GetLength());
    rest.TrimLeft();
    if (rest.IsEmpty() || rest[0] != ':')
        return false;
    *pValue = rest.Mid(1);
    pValue->Trim();
    return true;
}
} // namespace

bool CGraphicLayerProfiles::IsInsideMatrix(const CPoint& point) const
{
    return m_pImage && point.x >= 0 && point.y >= 0 && point.x < m_pImage->GetColumns() &&
           point.y < m_pImage->GetRows();
}

void CGraphicLayerProfiles::ClampPoint(CPoint& point) const
{
    if (!m_pImage)
        return;
    point.x = std::clamp<LONG>(point.x, 0, std::max(m_pImage->GetColumns() - 1, 0));
    point.y = std::clamp<LONG>(point.y, 0, std::max(m_pImage->GetRows() - 1, 0));
}

bool CGraphicLayerProfiles::MoveBy(const CArray<CPoint>& startPoints, int dx, int dy)
{
    CArray<CPoint> moved;
    for (int i = 0; i < startPoints.GetSize(); ++i)
    {
        const CPoint point(startPoints[i].x + dx, startPoints[i].y + dy);
        if (!IsInsideMatrix(point))
            return false;
        moved.Add(point);
    }
    m_arrPoints.Copy(moved);
    return true;
}

void CGraphicLayerProfiles::FlipHorizontally()
{
    if (!m_pImage)
        return;
    // Mirrored about the middle column (integer half), the image's odd column counted to the right.
    const int c = m_pImage->GetColumns() / 2;
    for (int i = 0; i < m_arrPoints.GetSize(); ++i)
    {
        CPoint& point = m_arrPoints[i];
        point.x = point.x < c ? c + std::abs(c - point.x) : c - std::abs(c - point.x);
        ClampPoint(point);
    }
}

void CGraphicLayerProfiles::FlipVertically()
{
    if (!m_pImage)
        return;
    const int c = m_pImage->GetRows() / 2;
    for (int i = 0; i < m_arrPoints.GetSize(); ++i)
    {
        CPoint& point = m_arrPoints[i];
        point.y = point.y < c ? c + std::abs(c - point.y) : c - std::abs(c - point.y);
        ClampPoint(point);
    }
}

CString CGraphicLayerProfiles::GetProfileText(unsigned long long hParentWindow) const
{
    if (!m_pImage)
        return CString();
    const CString xUnit = m_pImage->GetXAmplitude().GetUnit();
    const CString yUnit = m_pImage->GetYAmplitude().GetUnit();
    const double stepX = PixelStep(m_pImage->GetXAmplitude(), xUnit, m_pImage->GetColumns());
    const double stepY = PixelStep(m_pImage->GetYAmplitude(), yUnit, m_pImage->GetRows());
    CString text;
    CString line;
    line.Format("%s: %s\r\n%s: %s\r\n%s: %d\r\n", KEY_X_UNIT, xUnit.GetString(), KEY_Y_UNIT,
                yUnit.GetString(), KEY_POINTS, static_cast<int>(m_arrPoints.GetSize()));
    text += line;
    line.Format("%s: %s\r\n%s: %d\r\n%s: %d\r\n%s: %llx\r\n", KEY_INFLUENCE,
                m_bUseInfluenceRadius ? "Yes" : "No", KEY_RADIUS, m_iInfluenceRadius, KEY_LOOK_FOR,
                m_iLookFor, KEY_PARENT, hParentWindow);
    text += line;
    for (int i = 0; i < m_arrPoints.GetSize(); ++i)
    {
        line.Format("%.9g %.9g\r\n", m_arrPoints[i].x * stepX, m_arrPoints[i].y * stepY);
        text += line;
    }
    return text;
}

bool CGraphicLayerProfiles::ParseProfileText(const CString& text, ProfileText_t* pProfile)
{
    if (!pProfile)
        return false;
    ProfileText_t profile;
    CArray<double> numbers;
    int start = 0;
    while (start < text.GetLength())
    {
        int end = text.Find("\r\n", start);
        if (end < 0)
            end = text.GetLength();
        const CString line = text.Mid(start, end - start);
        start = end + 2;
        CString value;
        if (ReadKey(line, KEY_X_UNIT, &value))
            profile.strXUnit = value;
        else if (ReadKey(line, KEY_Y_UNIT, &value))
            profile.strYUnit = value;
        else if (ReadKey(line, KEY_POINTS, &value))
            continue;
        else if (ReadKey(line, KEY_INFLUENCE, &value))
            profile.bUseInfluenceRadius = value.CompareNoCase("Yes") == 0;
        else if (ReadKey(line, KEY_RADIUS, &value))
            profile.iInfluenceRadius = static_cast<int>(StringToDouble(value));
        else if (ReadKey(line, KEY_LOOK_FOR, &value))
            profile.iLookFor = static_cast<int>(StringToDouble(value));
        else if (ReadKey(line, KEY_PARENT, &value))
            profile.hParentWindow = std::strtoull(value.GetString(), nullptr, 16);
        else
            ExtractNumbers(line, false, &numbers);
    }
    if (numbers.IsEmpty() || numbers.GetSize() % 2 != 0)
        return false;
    for (int i = 0; i + 1 < numbers.GetSize(); i += 2)
        profile.points.Add(CRealPoint(numbers[i], numbers[i + 1]));
    pProfile->strXUnit = profile.strXUnit;
    pProfile->strYUnit = profile.strYUnit;
    pProfile->bUseInfluenceRadius = profile.bUseInfluenceRadius;
    pProfile->iInfluenceRadius = profile.iInfluenceRadius;
    pProfile->iLookFor = profile.iLookFor;
    pProfile->hParentWindow = profile.hParentWindow;
    pProfile->points.Copy(profile.points);
    return true;
}

bool CGraphicLayerProfiles::SetFromText(const ProfileText_t& profile, int dx, int dy)
{
    if (!m_pImage || profile.points.GetSize() < 2)
        return false;
    // Positions in units the image does not know are taken as its own.
    const auto unitOf = [](const CString& unit, const CString& own)
    { return ConvertUnitFactor(unit.GetString(), own.GetString()) == -1 ? own : unit; };
    const CString ownX = m_pImage->GetXAmplitude().GetUnit();
    const CString ownY = m_pImage->GetYAmplitude().GetUnit();
    const double stepX =
        PixelStep(m_pImage->GetXAmplitude(), unitOf(profile.strXUnit, ownX), m_pImage->GetColumns());
    const double stepY =
        PixelStep(m_pImage->GetYAmplitude(), unitOf(profile.strYUnit, ownY), m_pImage->GetRows());
    CArray<CPoint> points;
    for (int i = 0; i < profile.points.GetSize(); ++i)
    {
        const double x = stepX == 0.0 ? 0.0 : profile.points[i].x / stepX;
        const double y = stepY == 0.0 ? 0.0 : profile.points[i].y / stepY;
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        CPoint point(static_cast<LONG>(std::lround(std::clamp(x, -1e9, 1e9))) + dx,
                     static_cast<LONG>(std::lround(std::clamp(y, -1e9, 1e9))) + dy);
        ClampPoint(point);
        points.Add(point);
    }
    m_arrPoints.Copy(points);
    m_bUseInfluenceRadius = profile.bUseInfluenceRadius;
    m_iInfluenceRadius = profile.iInfluenceRadius;
    SetInfluenceRadiusLookFor(profile.iLookFor);
    return true;
}
