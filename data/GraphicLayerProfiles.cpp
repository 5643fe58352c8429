#include "data/GraphicLayerProfiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/CommonSTMViewInterface.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/Rounding.h"
#include "foundation/TextHelpers.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "foundation/WindowPlacementText.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/win/CRuntime.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr const char* ITEM_NUMBER_OF_POINTS = "Number of Points: ";
constexpr const char* ITEM_POINTS = "Points";
constexpr const char* ITEM_USE_INFLUENCE = "Using Influence Radius: ";
constexpr const char* ITEM_RADIUS = "Number of Influence Radius Points: ";
// The blank stands before the colon in this key, as files have always written it.
constexpr const char* ITEM_LOOK_FOR = "Type of Look for Curve :";
constexpr const char* KEY_LINES_WIDTH = "Profile width lines on image";
constexpr const char* KEY_CROSS_WIDTH = "Profile Measuring Width Cross On Image";
constexpr const char* KEY_CROSS_SIZE = "Profile Measuring Size Cross On Image";
constexpr int PANE_SEGMENT = 2;
constexpr const char* COMPONENTS[] = {" Red component", " Green component", " Blue component"};

CString PointKey(int index)
{
    CString key;
    key.Format("%s %i: ", ITEM_POINTS, index);
    return key;
}

CString PlacementKey(int index)
{
    CString key;
    key.Format("%s %i %s", "Profile", index, "placement");
    return key;
}
} // namespace

CGraphicLayerProfiles::CGraphicLayerProfiles(CString name)
    : CGraphicLayer(name), m_crActive(ReadProfileColor(KEY_ACTIVE_COLOR, BUILT_IN_ACTIVE_COLOR)),
      m_crDefault(ReadProfileColor(KEY_DEFAULT_COLOR, BUILT_IN_DEFAULT_COLOR))
{
}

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
    m_bMeasuring = source.m_bMeasuring;
    m_strName = source.m_strName;
    m_pImage = source.m_pImage;
    m_bUseInfluenceRadius = source.m_bUseInfluenceRadius;
    m_iInfluenceRadius = source.m_iInfluenceRadius;
    m_iLookFor = source.m_iLookFor;
    m_arrSignificantPoints.Copy(source.m_arrSignificantPoints);
    m_iKind = source.m_iKind;
    m_bCurveWindowPending = source.m_bCurveWindowPending;
    m_bShowSignificantPoints = source.m_bShowSignificantPoints;
    m_crActive = source.m_crActive;
    m_crDefault = source.m_crDefault;
}

void CGraphicLayerProfiles::CopyState(const CGraphicLayerProfiles& source)
{
    const BOOL bActive = m_bActive;
    CopyFrom(source);
    m_bActive = bActive;
}

void CGraphicLayerProfiles::SetInfluenceRadiusLookFor(int iLookFor)
{
    // A type the sampling does not know would give a profile of zeros: it looks for the maximum.
    m_iLookFor = iLookFor >= LOOK_FOR_MAXIMUM && iLookFor <= LOOK_FOR_MEAN ? iLookFor : LOOK_FOR_MAXIMUM;
    if (iLookFor == LOOK_FOR_MEAN)
        m_bShowSignificantPoints = false;
}

COLORREF CGraphicLayerProfiles::ReadProfileColor(const char* pszKey, COLORREF builtIn)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return builtIn;
    if (pIni->HasKey(SECTION_SETTINGS, pszKey))
    {
        const double word = AtofC(pIni->GetString(SECTION_SETTINGS, pszKey, "Number", false).GetString());
        pIni->RemoveKey(SECTION_SETTINGS, pszKey);
        return word < 0 ? builtIn : static_cast<COLORREF>(word);
    }
    int components[3] = {GetRValue(builtIn), GetGValue(builtIn), GetBValue(builtIn)};
    for (int i = 0; i < 3; ++i)
    {
        const CString key = CString(pszKey) + COMPONENTS[i];
        if (pIni->HasKey(SECTION_SETTINGS, key))
            components[i] = std::clamp(
                static_cast<int>(AtofC(pIni->GetString(SECTION_SETTINGS, key).GetString())), 0, 255);
    }
    return RGB(components[0], components[1], components[2]);
}

CString CGraphicLayerProfiles::GetDescription() const
{
    CString text = CString(ITEM_NAME) + m_strName + "; " + ITEM_ACTIVE + (m_bActive ? "Yes; " : "No; ");
    CString item;
    item.Format("%s%i; ", ITEM_NUMBER_OF_POINTS, static_cast<int>(m_arrPoints.GetSize()));
    text += item;
    for (int i = 0; i < m_arrPoints.GetSize(); ++i)
    {
        item.Format("%s^%i,%i.; ", PointKey(i).GetString(), static_cast<int>(m_arrPoints[i].x),
                    static_cast<int>(m_arrPoints[i].y));
        text += item;
    }
    text += ITEM_USE_INFLUENCE;
    if (!m_bUseInfluenceRadius)
        return text + "No; ";
    item.Format("Yes; %s%i; %s%i; ", ITEM_RADIUS, m_iInfluenceRadius, ITEM_LOOK_FOR, m_iLookFor);
    return text + item;
}

bool CGraphicLayerProfiles::SetFromDescription(const CString& description, int dx, int dy)
{
    m_bCurveWindowPending = true;
    const CString name = GetItem(description, ITEM_NAME);
    if (name.IsEmpty())
        return false;
    m_strName = name;
    const CString active = GetItem(description, ITEM_ACTIVE);
    if (active.Left(3) == "Yes")
        m_bActive = TRUE;
    else if (active.Left(2) == "No")
        m_bActive = FALSE;
    else
        return false;
    const CString count = GetItem(description, ITEM_NUMBER_OF_POINTS);
    if (count.IsEmpty())
        return false;
    const int n = SaturateToInt(StringToDouble(count));
    CArray<CPoint> points;
    CPoint point(0, 0);
    for (int i = 0; i < n; ++i)
    {
        const CString key = PointKey(i);
        if (description.Find(key) < 0)
        {
            LogMessage("[CGraphicLayerProfiles::SetFromDescription] %d points claimed, %d present", n, i);
            break;
        }
        const CString value = GetItem(description, key);
        const CString column = GetSubstringAfter(value, "^", ',');
        const CString row = GetSubstringAfter(value, ",", '.');
        if (!column.IsEmpty())
            point.x = SaturateToInt(static_cast<double>(dx) + StringToDouble(column));
        if (!row.IsEmpty())
            point.y = SaturateToInt(static_cast<double>(dy) + StringToDouble(row));
        ClampPoint(point);
        points.Add(point);
    }
    m_arrPoints.Copy(points);
    m_bUseInfluenceRadius = GetItem(description, ITEM_USE_INFLUENCE).Left(3) == "Yes";
    if (m_bUseInfluenceRadius)
    {
        SetInfluenceRadius(SaturateToInt(StringToDouble(GetItem(description, ITEM_RADIUS))));
        SetInfluenceRadiusLookFor(SaturateToInt(StringToDouble(GetItem(description, ITEM_LOOK_FOR))));
    }
    return true;
}

void CGraphicLayerProfiles::WriteToHeader(CImageHeader* pHeader, int index)
{
    if (!pHeader)
        return;
    pHeader->SetString(SECTION, GetLayerKey(index), GetDescription());
    CWnd* pFrame =
        m_pProfileWindow && m_pProfileWindow->GetSafeHwnd() ? m_pProfileWindow->GetParent() : nullptr;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (pFrame && pFrame->GetWindowPlacement(&placement))
        pHeader->SetString(SECTION_PLACEMENT, PlacementKey(index), FormatWindowPlacement(placement));
}

void CGraphicLayerProfiles::ReadFromHeader(CImageHeader* pHeader, CString description)
{
    SetFromDescription(description, 0, 0);
    if (!pHeader || m_iHeaderIndex < 0 || !pHeader->HasKey(SECTION_PLACEMENT, PlacementKey(m_iHeaderIndex)))
        return;
    WINDOWPLACEMENT placement{};
    if (ParseWindowPlacement(pHeader->GetString(SECTION_PLACEMENT, PlacementKey(m_iHeaderIndex)), &placement))
    {
        placement.length = sizeof(placement);
        m_placement = placement;
        m_bHasPlacement = true;
    }
}

bool CGraphicLayerProfiles::GetPlacement(WINDOWPLACEMENT* pPlacement) const
{
    if (!m_bHasPlacement || !pPlacement)
        return false;
    *pPlacement = m_placement;
    return true;
}

CGraphicLayerProfiles::PenSizes_t CGraphicLayerProfiles::GetPenSizes() const
{
    CIniFile* pIni = GetIniFile();
    // With an influence radius the line covers the pixels it looks at: 2r + 1 image pixels.
    int width = pIni ? SaturateToInt(pIni->GetNumber(SECTION_SETTINGS, KEY_LINES_WIDTH)) : 1;
    if (m_pImage && m_bUseInfluenceRadius && m_pImage->GetColumns() > 1)
        width = SaturateToInt(static_cast<double>(2 * m_iInfluenceRadius + 1) * m_pImage->m_sizeDrawn.cx /
                              m_pImage->GetColumns());
    const int crossWidth =
        pIni ? std::clamp(SaturateToInt(pIni->GetNumber(SECTION_SETTINGS, KEY_CROSS_WIDTH)), 1, 100) : 1;
    const double percent = pIni ? pIni->GetNumber(SECTION_SETTINGS, KEY_CROSS_SIZE) : 5.0;
    const int half =
        m_pImage
            ? SaturateToInt(percent * std::max(m_pImage->m_sizeDrawn.cx, m_pImage->m_sizeDrawn.cy) / 100.0) /
                  2
            : 0;
    return {std::clamp(width, 1, 1000), crossWidth, half};
}

CPoint CGraphicLayerProfiles::ToDevice(const CPoint& point) const
{
    int x = 0;
    int y = 0;
    m_pImage->MatrixToBitmap(point.x, point.y, &x, &y, true);
    return CPoint(x + m_ptDrawOrigin.x, y + m_ptDrawOrigin.y);
}

CRect CGraphicLayerProfiles::GetDeviceBounds() const
{
    if (!m_bDrawn || !m_bActive || !m_pImage || m_arrPoints.IsEmpty())
        return CRect(0, 0, 0, 0);
    const CPoint first = ToDevice(m_arrPoints[0]);
    CRect bounds(first.x, first.y, first.x + 1, first.y + 1);
    for (const CPoint& point : m_arrPoints)
    {
        const CPoint device = ToDevice(point);
        bounds = CRect(std::min(bounds.left, device.x), std::min(bounds.top, device.y),
                       std::max(bounds.right, device.x + 1), std::max(bounds.bottom, device.y + 1));
    }
    // The wide pen's ends and sides, the significant points' circles within it and the crosses
    // on the line.
    const PenSizes_t sizes = GetPenSizes();
    int margin = sizes.iLine / 2 + 3;
    if (m_bMeasuring)
        margin = std::max(margin, sizes.iCrossHalf + sizes.iCross + 1);
    return CRect(bounds.left - margin, bounds.top - margin, bounds.right + margin, bounds.bottom + margin);
}

void CGraphicLayerProfiles::Draw(CDC* pDC, SIZE, int, int x0, int y0)
{
    if (!m_bActive || !pDC)
        return;
    if (m_bCurveWindowPending && m_pView)
        m_pView->RestoreProfile(this);
    if (!m_pImage || m_arrPoints.GetSize() < 1)
        return;
    m_ptDrawOrigin = CPoint(x0, y0);
    m_bDrawn = true;
    const PenSizes_t sizes = GetPenSizes();
    const int saved = pDC->SaveDC();
    CPen line(PS_SOLID, sizes.iLine, m_bSelected ? m_crActive : m_crDefault);
    CPen narrow(PS_SOLID, std::max(sizes.iLine - 2, 1), m_crActive);
    for (int i = 0; i + 1 < m_arrPoints.GetSize(); ++i)
    {
        const CPoint from = ToDevice(m_arrPoints[i]);
        const CPoint to = ToDevice(m_arrPoints[i + 1]);
        pDC->SelectObject(&line);
        pDC->MoveTo(from);
        pDC->LineTo(to);
        if (m_bShowSignificantPoints)
        {
            // An inverted core keeps the line visible over the circles of its points.
            const int rop = pDC->SetROP2(R2_NOT);
            pDC->SelectObject(&narrow);
            pDC->MoveTo(from);
            pDC->LineTo(to);
            pDC->SetROP2(rop);
        }
    }
    if (m_bMeasuring && m_arrPoints.GetSize() > 1)
    {
        const int half = sizes.iCrossHalf;
        CPen cross(PS_SOLID, sizes.iCross, RGB(255, 255, 255));
        pDC->SelectObject(&cross);
        for (int i = 0; i < CProfileCross::CROSS_COUNT; ++i)
        {
            PlaceMarker(i);
            const int segment = m_crosses.GetSegmentIndex(i);
            const double length = m_crosses.GetSegmentLength(i);
            const CPoint from = ToDevice(m_arrPoints[segment]);
            const CPoint to = ToDevice(m_arrPoints[segment + 1]);
            const double t = length > 0.0 ? m_crosses.GetOffsetInSegment(i) / length : 0.0;
            const CPoint centre(RoundToNearestInt(from.x + t * (to.x - from.x)),
                                RoundToNearestInt(from.y + t * (to.y - from.y)));
            pDC->MoveTo(centre.x - half, centre.y);
            pDC->LineTo(centre.x + half + 1, centre.y);
            pDC->MoveTo(centre.x, centre.y - half);
            pDC->LineTo(centre.x, centre.y + half + 1);
            m_crosses.SetWindowPoint(i, centre);
        }
    }
    if (m_bShowSignificantPoints)
    {
        CPen dot(PS_SOLID, 1, m_bSelected ? m_crActive : m_crDefault);
        pDC->SelectObject(&dot);
        const int columns = m_pImage->GetColumns();
        for (int i = 0; i < m_arrSignificantPoints.GetSize(); ++i)
        {
            // Stored counted from the right edge.
            const CPoint centre =
                ToDevice(CPoint(columns - 1 - m_arrSignificantPoints[i].x, m_arrSignificantPoints[i].y));
            pDC->Ellipse(centre.x - 2, centre.y - 2, centre.x + 3, centre.y + 3);
        }
    }
    pDC->RestoreDC(saved);
    m_rectDrawn = GetDeviceBounds();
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
// The point of the segment a-b nearest to p.
CRealPoint NearestOnSegment(const CRealPoint& p, const CRealPoint& a, const CRealPoint& b)
{
    const CRealPoint d = b - a;
    const double length2 = d.x * d.x + d.y * d.y;
    const double t =
        length2 == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2, 0.0, 1.0);
    return a + d * t;
}
} // namespace

bool CGraphicLayerProfiles::HasRealLengths() const
{
    return m_pImage && m_pImage->GetColumns() > 0 && m_pImage->GetRows() > 0 &&
           ConvertUnitFactor(m_pImage->GetYAmplitude().GetUnit().GetString(),
                             m_pImage->GetXAmplitude().GetUnit().GetString()) != -1.0;
}

CRealPoint CGraphicLayerProfiles::ToLengthUnits(const CRealPoint& point) const
{
    if (!HasRealLengths())
        return point;
    // The pitch of the profile curve's axis: the amplitude over the count of points.
    const CMeasure x = m_pImage->GetXAmplitude();
    const CMeasure y = m_pImage->GetYAmplitude();
    return CRealPoint(point.x * x.GetValue("") / m_pImage->GetColumns(),
                      point.y * y.GetValue(x.GetUnit().GetString()) / m_pImage->GetRows());
}

double CGraphicLayerProfiles::GetLengthTo(const CRealPoint& point, int iSegment) const
{
    double length = 0.0;
    for (int i = 0; i < iSegment && i + 1 < m_arrPoints.GetSize(); ++i)
        length += ToLengthUnits(m_arrPoints[i]).Distance(ToLengthUnits(m_arrPoints[i + 1]));
    if (iSegment >= 0 && iSegment < m_arrPoints.GetSize())
        length += ToLengthUnits(m_arrPoints[iSegment]).Distance(ToLengthUnits(point));
    return length;
}

double CGraphicLayerProfiles::GetLength() const
{
    const int last = static_cast<int>(m_arrPoints.GetSize()) - 1;
    return last < 1 ? 0.0 : GetLengthTo(m_arrPoints[last], last);
}

CRealPoint CGraphicLayerProfiles::PlaceMarker(int iMarker)
{
    const int segments = static_cast<int>(m_arrPoints.GetSize()) - 1;
    if (segments < 1 || iMarker < 0 || iMarker >= CProfileCross::CROSS_COUNT)
        return m_arrPoints.IsEmpty() ? CRealPoint() : CRealPoint(m_arrPoints[0]);
    const double target = std::clamp(m_lfMarkers[iMarker], 0.0, 1.0) * GetLength();
    double walked = 0.0;
    int segment = 0;
    double length = 0.0;
    for (; segment < segments; ++segment)
    {
        length = ToLengthUnits(m_arrPoints[segment]).Distance(ToLengthUnits(m_arrPoints[segment + 1]));
        if (target <= walked + length || segment == segments - 1)
            break;
        walked += length;
    }
    const double offset = std::clamp(target - walked, 0.0, length);
    m_crosses.SetSegmentIndex(iMarker, segment);
    m_crosses.SetSegmentLength(iMarker, length);
    m_crosses.SetOffsetInSegment(iMarker, offset);
    const CRealPoint a(m_arrPoints[segment]);
    const CRealPoint b(m_arrPoints[segment + 1]);
    return length > 0.0 ? a + (b - a) * (offset / length) : a;
}

double CGraphicLayerProfiles::GetDistanceTo(const CPoint& point) const
{
    const CRealPoint p(point);
    double nearest = 1e10;
    for (int i = 0; i + 1 < m_arrPoints.GetSize(); ++i)
        nearest = std::min(nearest, p.Distance(NearestOnSegment(p, m_arrPoints[i], m_arrPoints[i + 1])));
    return nearest;
}

CPoint CGraphicLayerProfiles::ProjectPoint(const CPoint& point, int* pSegment) const
{
    const int count = static_cast<int>(m_arrPoints.GetSize());
    if (count < 2)
    {
        if (pSegment)
            *pSegment = -1;
        return point;
    }
    const CRealPoint p(point);
    int best = 0;
    CRealPoint nearest;
    double bestDistance = -1.0;
    for (int i = 0; i + 1 < count; ++i)
    {
        const CRealPoint candidate = NearestOnSegment(p, m_arrPoints[i], m_arrPoints[i + 1]);
        // The earlier segment wins a tie.
        if (const double d = p.Distance(candidate); bestDistance < 0.0 || d < bestDistance)
        {
            best = i;
            nearest = candidate;
            bestDistance = d;
        }
    }
    CPoint result = nearest.ToPoint();
    const CPoint& end = m_arrPoints[count - 1];
    if (p.Distance(CRealPoint(end)) <= p.Distance(CRealPoint(result)))
    {
        result = end;
        best = count - 1;
    }
    if (pSegment)
        *pSegment = best;
    return result;
}

bool CGraphicLayerProfiles::RotateAbout(const CArray<CPoint>& startPoints, CArray<CPoint>* pRotated,
                                        const CPoint& cursor, const CPoint& context, const CPoint& centre)
{
    const double angle = std::atan2(cursor.y - centre.y, cursor.x - centre.x) -
                         std::atan2(context.y - centre.y, context.x - centre.x);
    if (angle == 0.0)
        return true;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    CArray<CPoint> rotated;
    for (const CPoint& p : startPoints)
    {
        const double x = p.x - centre.x;
        const double y = p.y - centre.y;
        const CPoint turned(RoundToNearestInt(centre.x + x * cosine - y * sine),
                            RoundToNearestInt(centre.y + x * sine + y * cosine));
        if (!IsInsideMatrix(turned))
            return false;
        rotated.Add(turned);
    }
    if (pRotated)
        pRotated->Copy(rotated);
    m_arrPoints.Copy(rotated);
    return true;
}

bool CGraphicLayerProfiles::SelectAt(int column, int row)
{
    if (m_bSelected)
    {
        if (m_pView)
            m_pView->StartProfileDrag(CPoint(column, row), m_arrPoints);
        return true;
    }
    if (m_pView)
        for (int i = 0; i < m_pView->GetLayerCount(); ++i)
            if (auto* pOther = dynamic_cast<CGraphicLayerProfiles*>(m_pView->GetLayer(i)))
                pOther->SetSelected(false);
    SetSelected(true);
    auto* pViewWindow = dynamic_cast<CWnd*>(m_pView);
    if (pViewWindow && pViewWindow->GetSafeHwnd() && m_pProfileWindow)
        pViewWindow->SendMessage(WM_PROFILE_CHANGED,
                                 reinterpret_cast<WPARAM>(m_pProfileWindow->GetSafeHwnd()),
                                 reinterpret_cast<LPARAM>(this));
    return false;
}

void CGraphicLayerProfiles::ShowSegmentReadout(int iVertex) const
{
    const int count = static_cast<int>(m_arrPoints.GetSize());
    if (!m_pImage || count < 2 || (iVertex != 0 && iVertex != count - 1))
        return;
    // The end segment and the next one, both pointing along the line.
    const bool bFirst = iVertex == 0;
    const CPoint& end = m_arrPoints[iVertex];
    const CPoint& neighbour = m_arrPoints[bFirst ? 1 : count - 2];
    const double dc = bFirst ? neighbour.x - end.x : end.x - neighbour.x;
    const double dr = bFirst ? neighbour.y - end.y : end.y - neighbour.y;
    const CMeasure xAmplitude = m_pImage->GetXAmplitude();
    const CMeasure yAmplitude = m_pImage->GetYAmplitude();
    const int columns = m_pImage->GetColumns();
    const int rows = m_pImage->GetRows();
    // Relative positions: the amplitude over the steps between the first and the last point.
    const double ex = columns > 1 ? dc * xAmplitude.GetValue("") / (columns - 1) : 0.0;
    double ey = rows > 1 ? dr * yAmplitude.GetValue("") / (rows - 1) : 0.0;
    CString unit = xAmplitude.GetUnit();
    const double toX = ConvertUnitFactor(yAmplitude.GetUnit().GetString(), unit.GetString());
    if (toX != -1.0)
        ey *= toX;
    else if (ex != 0.0 && ey != 0.0)
        unit = UNIT_TEXT_ARBITRARY;
    else if (ey != 0.0)
        unit = yAmplitude.GetUnit();
    const CMeasure module = CMeasure(std::hypot(ex, ey), unit).GetNormalized();
    CString text;
    text.Format("Module: %.3f %s ", module.GetValue(module.GetUnit().GetString()),
                module.GetUnit().GetString());
    CString angle;
    if (count > 2)
    {
        const CPoint& far = m_arrPoints[bFirst ? 2 : count - 3];
        const double nc = bFirst ? far.x - neighbour.x : neighbour.x - far.x;
        const double nr = bFirst ? far.y - neighbour.y : neighbour.y - far.y;
        const double fx = columns > 1 ? nc * xAmplitude.GetValue("") / (columns - 1) : 0.0;
        double fy = rows > 1 ? nr * yAmplitude.GetValue("") / (rows - 1) : 0.0;
        if (toX != -1.0)
            fy *= toX;
        const double norms = std::hypot(ex, ey) * std::hypot(fx, fy);
        if (norms > 0.0)
            angle.Format("Angle: %i Degrees",
                         RoundToNearestInt(std::acos(std::clamp((ex * fx + ey * fy) / norms, -1.0, 1.0)) *
                                           180.0 / 3.14159265358979323846));
    }
    CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(text + angle, PANE_SEGMENT, FALSE);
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

void CGraphicLayerProfiles::AlignWith(const CPoint& reference, CPoint& point)
{
    if (std::abs(point.y - reference.y) <= std::abs(point.x - reference.x))
        point.y = reference.y;
    else
        point.x = reference.x;
}

bool CGraphicLayerProfiles::MovePoint(const CArray<CPoint>& startPoints, int dx, int dy, int iVertex,
                                      bool bShift)
{
    const int last = static_cast<int>(startPoints.GetSize()) - 1;
    if (iVertex < 0 || iVertex > last)
        return false;
    CArray<CPoint> points;
    points.Copy(startPoints);
    CPoint moved(points[iVertex].x + dx, points[iVertex].y + dy);
    ClampPoint(moved);
    const bool bEnd = (iVertex == 0 || iVertex == last) && last > 0;
    if (bEnd && bShift)
        AlignWith(points[iVertex == 0 ? 1 : last - 1], moved);
    points[iVertex] = moved;
    m_arrPoints.Copy(points);
    if (bEnd)
        ShowSegmentReadout(iVertex);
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

CString CGraphicLayerProfiles::GetXYZText(const CCurve* pProfileCurve) const
{
    if (!m_pImage || !pProfileCurve || pProfileCurve->GetNumberOfLines() < 1)
        return CString();
    const int columns = m_pImage->GetColumns();
    const double* pValues = pProfileCurve->GetYLine(0);
    const int samples =
        std::min(static_cast<int>(m_arrSignificantPoints.GetSize()), pProfileCurve->GetNumberOfPoints(0));
    CString text;
    CString line;
    for (int i = 0; i < samples; ++i)
    {
        // The points are kept counted from the right edge; the positions are of the data column.
        const CPoint& point = m_arrSignificantPoints[i];
        line.Format("%s%lf\t%lf\t%lf\r", i > 0 ? "\n" : "",
                    m_pImage->GetXPosition(columns - 1 - point.x, false).GetValue(""),
                    m_pImage->GetYPosition(point.y, false).GetValue(""), pValues[i]);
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
            profile.iInfluenceRadius = SaturateToInt(StringToDouble(value));
        else if (ReadKey(line, KEY_LOOK_FOR, &value))
            profile.iLookFor = SaturateToInt(StringToDouble(value));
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
    // An image without a width or a height gives real positions no place.
    const double lfWidth = m_pImage->GetXAmplitude().GetValue("");
    const double lfHeight = m_pImage->GetYAmplitude().GetValue("");
    if (lfWidth == 0.0 || lfHeight == 0.0 || !std::isfinite(lfWidth) || !std::isfinite(lfHeight))
        return false;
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
    SetInfluenceRadius(profile.iInfluenceRadius);
    SetInfluenceRadiusLookFor(profile.iLookFor);
    return true;
}
