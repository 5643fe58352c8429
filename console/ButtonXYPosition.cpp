#include "console/ButtonXYPosition.h"

#include <algorithm>
#include <cmath>

#include "acquisition/AcquisitionStatusText.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/LayerPositionAxes.h"
#include "console/LayerPositionFigure.h"
#include "console/LayerPositionImage.h"
#include "console/PositionSettings.h"
#include "console/TopoDlgBar.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/WindowMessages.h"

namespace
{
constexpr double DEGREES_TO_RADIANS = 0.017453293;
constexpr double RADIANS_TO_DEGREES = 1.0 / DEGREES_TO_RADIANS;
constexpr double CONVERTER_VOLTS = 10.0;
constexpr int SIZE_ITERATIONS = 5;
constexpr int STATUS_PANE_PROMPT = 1;
constexpr int STATUS_PANE_VALUE = 3;
constexpr COLORREF BACKGROUND = RGB(255, 255, 255);

// The figures' layers in drawing order: their pen-table entries (first edge, other edges) and the
// figure whose bounds split a margin's outline into its two colours (0 for none).
struct FigureLines_t
{
    int iKind;
    int iFirstEdge;
    int iOtherEdges;
    int iSourceKind;
};
constexpr FigureLines_t FIGURE_LINES[] = {
    {CButtonXYPosition::FIGURE_CONVERTER, 4, 4, 0},
    {CButtonXYPosition::FIGURE_MARGIN, 3, 2, CButtonXYPosition::FIGURE_CONVERTER},
    {CButtonXYPosition::FIGURE_SQUARE, 1, 0, 0},
    {CButtonXYPosition::FIGURE_PENDING_CONVERTER, 9, 9, 0},
    {CButtonXYPosition::FIGURE_PENDING_MARGIN, 7, 7, CButtonXYPosition::FIGURE_PENDING_CONVERTER},
    {CButtonXYPosition::FIGURE_PENDING_SQUARE, 6, 5, 0},
};
constexpr int AXES_LINE = 10;
constexpr int IMAGE_LAYER = 0;
constexpr int AXES_LAYER = 1;

constexpr const char* PROMPTS[] = {"", "Move cursor to select center (Right button to cancel)",
                                   "Move cursor to select size (Right button to cancel)",
                                   "Move cursor to select angle (Right button to cancel)"};

bool Finite(double lfValue)
{
    return std::isfinite(lfValue);
}

bool IsAutomaticXYGain()
{
    const CGainsManager* pGains = GetGainsManager();
    return pGains && pGains->IsAutomatic();
}
} // namespace

BEGIN_MESSAGE_MAP(CButtonXYPosition, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_THREAD_UPDATE, &CButtonXYPosition::OnRefresh)
END_MESSAGE_MAP()

CButtonXYPosition::~CButtonXYPosition()
{
    if (m_iInteraction != PICK_NONE)
        ReleaseCapture();
}

bool CButtonXYPosition::Geometry_t::IsUsable() const
{
    for (const double lfValue : {lfHalfRange, lfXBase, lfYBase, lfXAtSize, lfYAtSize})
        if (!Finite(lfValue) || lfValue <= 0.0)
            return false;
    return Finite(lfMountingAngle);
}

bool CButtonXYPosition::GetGeometry(const CPosition& position, Geometry_t* pGeometry)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo || !pGeometry)
        return false;
    pGeometry->lfHalfRange = GetXYHalfRangeVolts();
    pGeometry->lfXBase = std::fabs(pPiezo->GetXCalibration(0.0));
    pGeometry->lfYBase = std::fabs(pPiezo->GetYCalibration(0.0));
    pGeometry->lfXAtSize = std::fabs(pPiezo->GetXCalibration(position.m_lfSize));
    pGeometry->lfYAtSize = std::fabs(pPiezo->GetYCalibration(position.m_lfSize));
    pGeometry->lfMountingAngle = pPiezo->GetAngle();
    return pGeometry->IsUsable();
}

CPoint CButtonXYPosition::ToPixel(const Geometry_t& geometry, SIZE client, double lfX0, double lfY0,
                                  double lfDx, double lfDy)
{
    const double s = geometry.PixelsPerVolt(client);
    const double lfX = s * (lfDx / geometry.lfXAtSize + lfX0 / geometry.lfXBase);
    const double lfY = s * (lfDy / geometry.lfYAtSize + lfY0 / geometry.lfYBase);
    return CPoint(client.cx / 2 + static_cast<int>(std::lround(lfX)),
                  client.cy / 2 - static_cast<int>(std::lround(lfY)));
}

CPoint CButtonXYPosition::GetCentre(const Geometry_t& geometry, const CPosition& position, SIZE client)
{
    return ToPixel(geometry, client, position.m_lfXOffset, position.m_lfYOffset, 0.0, 0.0);
}

CButtonXYPosition::Quad_t CButtonXYPosition::GetScanSquare(const Geometry_t& geometry,
                                                           const CPosition& position, SIZE client)
{
    const double t = position.m_lfSize / 2.0;
    const double a = (geometry.lfMountingAngle + position.m_lfAngle) * DEGREES_TO_RADIANS;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double CORNERS[4][2] = {{-t, -t}, {t, -t}, {t, t}, {-t, t}};
    Quad_t square;
    for (int i = 0; i < 4; ++i)
    {
        const double x = CORNERS[i][0];
        const double y = CORNERS[i][1];
        square[i] = ToPixel(geometry, client, position.m_lfXOffset, position.m_lfYOffset, x * c + y * s,
                            -x * s + y * c);
    }
    return square;
}

CButtonXYPosition::Quad_t CButtonXYPosition::GetMargin(const Geometry_t& geometry, const CPosition& position,
                                                       SIZE client)
{
    Quad_t margin = GetScanSquare(geometry, position, client);
    const double s = geometry.PixelsPerVolt(client);
    const double a = (geometry.lfMountingAngle + position.m_lfAngle) * DEGREES_TO_RADIANS;
    const double lfReach = position.m_lfRoundFraction * position.m_lfSize / 4.0;
    const int dx = static_cast<int>(std::lround(lfReach / geometry.lfXAtSize * s * std::cos(a)));
    const int dy = static_cast<int>(std::lround(lfReach / geometry.lfYAtSize * s * std::sin(a)));
    // The first and fourth corners start the fast lines, the second and third end them.
    for (int i = 0; i < 4; ++i)
    {
        const int iSign = i == 0 || i == 3 ? -1 : 1;
        margin[i].x += iSign * dx;
        margin[i].y += iSign * dy;
    }
    return margin;
}

CButtonXYPosition::Quad_t CButtonXYPosition::GetConverterWindow(const Geometry_t& geometry,
                                                                const CPosition& position, SIZE client)
{
    const double s = geometry.PixelsPerVolt(client);
    const double lfHalf = CONVERTER_VOLTS * position.m_lfXYGain * s;
    const CPoint centre = GetCentre(geometry, position, client);
    const int iHalf = static_cast<int>(std::lround(lfHalf));
    return {CPoint(centre.x - iHalf, centre.y + iHalf), CPoint(centre.x + iHalf, centre.y + iHalf),
            CPoint(centre.x + iHalf, centre.y - iHalf), CPoint(centre.x - iHalf, centre.y - iHalf)};
}

void CButtonXYPosition::GetOffsetsAt(const Geometry_t& geometry, SIZE client, CPoint point, double* plfX,
                                     double* plfY)
{
    const double s = geometry.PixelsPerVolt(client);
    *plfX = (point.x - client.cx / 2.0) / s * geometry.lfXBase;
    *plfY = (client.cy / 2.0 - point.y) / s * geometry.lfYBase;
}

double CButtonXYPosition::GetSizeAt(const Geometry_t& geometry, const CPiezoSettings& piezo,
                                    const CPosition& position, SIZE client, CPoint point, double lfMaximum)
{
    const double s = geometry.PixelsPerVolt(client);
    const double u = (point.x - client.cx / 2.0) / s - position.m_lfXOffset / geometry.lfXBase;
    const double v = (client.cy / 2.0 - point.y) / s - position.m_lfYOffset / geometry.lfYBase;
    const double a = (geometry.lfMountingAngle + position.m_lfAngle) * DEGREES_TO_RADIANS;
    const double c = std::cos(a);
    const double sn = std::sin(a);
    // The calibration grows with the amplitude: the size and the amplitude it needs converge.
    double g = 2.0 * std::sqrt(u * u + v * v);
    double lfSize = 0.0;
    for (int i = 0; i < SIZE_ITERATIONS; ++i)
    {
        double lfU = 0.0;
        double lfV = 0.0;
        piezo.VoltsToNm(u, v, &lfU, &lfV, g);
        lfSize = 2.0 * std::max(std::fabs(lfU * c - lfV * sn), std::fabs(lfU * sn + lfV * c));
        const double lfMean =
            (std::fabs(piezo.GetXCalibration(lfSize)) + std::fabs(piezo.GetYCalibration(lfSize))) / 2.0;
        if (!(lfMean > 0.0) || !Finite(lfSize))
            break;
        g = lfSize / lfMean;
    }
    if (!Finite(lfSize))
        return 0.0;
    return std::clamp(lfSize, 0.0, std::max(0.0, lfMaximum));
}

double CButtonXYPosition::GetTurn(CPoint centre, CPoint corner, CPoint cursor)
{
    const double ax = corner.x - centre.x;
    const double ay = corner.y - centre.y;
    const double bx = cursor.x - centre.x;
    const double by = cursor.y - centre.y;
    const double lfLengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
    if (lfLengths == 0.0)
        return 0.0;
    const double lfCos = std::clamp((ax * bx + ay * by) / lfLengths, -1.0, 1.0);
    const double lfTurn = std::acos(lfCos) * RADIANS_TO_DEGREES;
    return ax * by - ay * bx < 0.0 ? -lfTurn : lfTurn;
}

CRect CButtonXYPosition::GetCentreBounds(const Quad_t& square, CPoint centre, SIZE client)
{
    int iMinX = square[0].x;
    int iMaxX = square[0].x;
    int iMinY = square[0].y;
    int iMaxY = square[0].y;
    for (const CPoint& corner : square)
    {
        iMinX = std::min<int>(iMinX, corner.x);
        iMaxX = std::max<int>(iMaxX, corner.x);
        iMinY = std::min<int>(iMinY, corner.y);
        iMaxY = std::max<int>(iMaxY, corner.y);
    }
    return CRect(std::abs(iMinX - centre.x) + 1, std::abs(iMinY - centre.y) + 1,
                 client.cx - std::abs(iMaxX - centre.x) - 1, client.cy - std::abs(iMaxY - centre.y) - 1);
}

void CButtonXYPosition::GetCurrentPosition(CPosition* pPosition)
{
    if (const CTopo* pTopo = GetTopo())
        pTopo->GetPosition(pPosition);
}

SIZE CButtonXYPosition::GetClientSize() const
{
    CRect rc;
    if (GetSafeHwnd())
        GetClientRect(&rc);
    return {rc.Width(), rc.Height()};
}

bool CButtonXYPosition::GetFigureCorners(int iKind, Quad_t* pCorners) const
{
    const bool bPending = iKind >= FIGURE_PENDING_MARGIN;
    CPosition position = m_pending;
    if (!bPending)
        GetCurrentPosition(&position);
    else if (!m_bPending)
    {
        // Without a pick the scan bar's typed values are the pending area.
        const CTopoDlgBar* pBar = GetTopoDlgBar();
        if (!pBar || !pBar->GetEditedPosition(&position))
            return false;
    }
    Geometry_t geometry;
    const SIZE client = GetClientSize();
    if (!GetGeometry(position, &geometry) || client.cx <= 0 || client.cy <= 0)
        return false;
    switch (iKind)
    {
    case FIGURE_SQUARE:
    case FIGURE_PENDING_SQUARE:
        *pCorners = GetScanSquare(geometry, position, client);
        return true;
    case FIGURE_MARGIN:
    case FIGURE_PENDING_MARGIN:
        *pCorners = GetMargin(geometry, position, client);
        return true;
    case FIGURE_CONVERTER:
        *pCorners = GetConverterWindow(geometry, position, client);
        return true;
    case FIGURE_PENDING_CONVERTER:
        // The automatic gain picks its own window.
        if (IsAutomaticXYGain())
            return false;
        *pCorners = GetConverterWindow(geometry, position, client);
        return true;
    default:
        return false;
    }
}

void CButtonXYPosition::SetMouseMode(int iMode)
{
    if (iMode < PICK_CENTRE || iMode > PICK_ANGLE || !GetSafeHwnd())
        return;
    CPosition position;
    GetCurrentPosition(&position);
    Geometry_t geometry;
    const SIZE client = GetClientSize();
    if (!GetTopo() || !GetGeometry(position, &geometry) || client.cx <= 0 || client.cy <= 0)
        return;
    m_pending = position;
    m_bPending = true;
    m_iInteraction = iMode;
    PostAcquisitionStatusText(STATUS_PANE_PROMPT, PROMPTS[iMode]);
    const Quad_t square = GetScanSquare(geometry, position, client);
    const CPoint centre = GetCentre(geometry, position, client);
    m_rcConfine = CRect(0, 0, client.cx - 1, client.cy - 1);
    if (iMode == PICK_CENTRE)
        m_rcConfine = GetCentreBounds(square, centre, client);
    else if (iMode == PICK_SIZE)
    {
        const CElectronics* pUnit = GetElectronics();
        const double lfGain = IsAutomaticXYGain() && pUnit ? pUnit->GetMaxXGainValue() : position.m_lfXYGain;
        m_lfMaximumSize =
            GetMaximumSizeForOffsets(position.m_lfXOffset, position.m_lfYOffset, position.m_lfAngle, lfGain);
    }
    else
    {
        m_lfPickedAngle = position.m_lfAngle;
        m_ptAngleHandle = square[2];
        m_ptAngleCentre = centre;
    }
    // The cursor cannot be confined on every display: the pick clamps the points it is given.
    SetCapture(GetSafeHwnd());
    SetFocus();
    Invalidate(FALSE);
}

void CButtonXYPosition::TrackTo(CPoint point)
{
    if (m_iInteraction == PICK_NONE)
        return;
    point.x = std::clamp<int>(point.x, m_rcConfine.left, std::max<int>(m_rcConfine.left, m_rcConfine.right));
    point.y = std::clamp<int>(point.y, m_rcConfine.top, std::max<int>(m_rcConfine.top, m_rcConfine.bottom));
    CPosition position;
    GetCurrentPosition(&position);
    Geometry_t geometry;
    const SIZE client = GetClientSize();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo || !GetGeometry(position, &geometry))
        return;
    CString strValue;
    switch (m_iInteraction)
    {
    case PICK_CENTRE:
        GetOffsetsAt(geometry, client, point, &m_pending.m_lfXOffset, &m_pending.m_lfYOffset);
        strValue.Format("X offset: %.3lf, Y offset: %.3lf", m_pending.m_lfXOffset, m_pending.m_lfYOffset);
        break;
    case PICK_SIZE:
        m_pending.m_lfSize = GetSizeAt(geometry, *pPiezo, position, client, point, m_lfMaximumSize);
        strValue.Format("Size: %.3lf", m_pending.m_lfSize);
        break;
    default:
    {
        const double lfAngle = position.m_lfAngle + GetTurn(m_ptAngleCentre, m_ptAngleHandle, point);
        const double lfRadians = (geometry.lfMountingAngle + position.m_lfAngle) * DEGREES_TO_RADIANS;
        // A refused angle keeps the last one allowed.
        if (CTopo::IsChangeAllowed("Angle", lfAngle, position.m_lfSize, position.m_lfXYGain,
                                   position.m_lfXOffset, position.m_lfYOffset, lfRadians))
            m_lfPickedAngle = lfAngle;
        m_pending.m_lfAngle = m_lfPickedAngle;
        strValue.Format("Angle: %.3lf \xBA", m_lfPickedAngle);
        break;
    }
    }
    PostAcquisitionStatusText(STATUS_PANE_VALUE, strValue);
    Invalidate(FALSE);
}

void CButtonXYPosition::EndInteraction()
{
    m_iInteraction = PICK_NONE;
    PostAcquisitionStatusText(STATUS_PANE_VALUE, "");
    PostAcquisitionStatusText(STATUS_PANE_PROMPT, "");
    ReleaseCapture();
    Invalidate(FALSE);
}

bool CButtonXYPosition::Commit()
{
    const int iMode = m_iInteraction;
    if (iMode == PICK_NONE)
        return false;
    const CPosition picked = m_pending;
    EndInteraction();
    CTopoDlgBar* pBar = GetTopoDlgBar();
    bool bTaken = false;
    if (pBar)
    {
        m_bSuspendRedraw = true;
        if (iMode == PICK_CENTRE)
            bTaken = pBar->SetXYOffsetsAndApply(picked.m_lfXOffset, picked.m_lfYOffset, true);
        else if (iMode == PICK_SIZE)
            bTaken = pBar->SetSizeAndApply(picked.m_lfSize, true);
        else
            bTaken = pBar->SetAngleAndApply(picked.m_lfAngle, true);
        m_bSuspendRedraw = false;
    }
    m_bPending = false;
    OnPositionChanged();
    return bTaken;
}

void CButtonXYPosition::Cancel()
{
    if (m_iInteraction == PICK_NONE)
        return;
    EndInteraction();
    m_bPending = false;
}

void CButtonXYPosition::OnPositionChanged()
{
    if (!m_bSuspendRedraw && GetSafeHwnd())
        Invalidate(FALSE);
}

void CButtonXYPosition::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    TrackTo(point);
}

void CButtonXYPosition::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    if (m_iInteraction == PICK_NONE)
        return;
    TrackTo(point);
    Commit();
}

void CButtonXYPosition::OnRButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    Cancel();
}

void CButtonXYPosition::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    // The discrete drift correction keeps Enter and Escape for itself.
    const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    if (pDrift && pDrift->m_bDiscrete)
        return;
    if (nChar == VK_RETURN)
        Commit();
    else if (nChar == VK_ESCAPE)
        Cancel();
}

LRESULT CButtonXYPosition::OnRefresh(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnPositionChanged();
    return 0;
}

void CButtonXYPosition::SetSettings(const CPositionSettings* pSettings)
{
    m_pSettings = pSettings;
    CreateLayers();
}

void CButtonXYPosition::CreateLayers()
{
    m_arrLayers.clear();
    if (!m_pSettings)
        return;
    m_arrLayers.push_back(std::make_unique<CLayerPositionImage>(IMAGE_LAYER, this));
    auto pAxes = std::make_unique<CLayerPositionAxes>(AXES_LAYER, this);
    pAxes->SetStyle(m_pSettings->GetLineSettings(AXES_LINE));
    m_arrLayers.push_back(std::move(pAxes));
    for (const FigureLines_t& figure : FIGURE_LINES)
    {
        const auto* pSource = figure.iSourceKind
                                  ? dynamic_cast<const CLayerPositionFigure*>(FindLayer(figure.iSourceKind))
                                  : nullptr;
        auto pFigure = std::make_unique<CLayerPositionFigure>(figure.iKind, this, pSource);
        pFigure->SetStyles(m_pSettings->GetLineSettings(figure.iFirstEdge),
                           m_pSettings->GetLineSettings(figure.iOtherEdges));
        m_arrLayers.push_back(std::move(pFigure));
    }
    for (const auto& pLayer : m_arrLayers)
        pLayer->SetActive(pLayer->GetKind() != IMAGE_LAYER || m_bShowBackgroundImage);
}

void CButtonXYPosition::SetShowBackgroundImage(bool bShow)
{
    m_bShowBackgroundImage = bShow;
    for (const auto& pLayer : m_arrLayers)
        if (pLayer->GetKind() == IMAGE_LAYER)
            pLayer->SetActive(bShow);
    OnPositionChanged();
}

const CLayerPosition* CButtonXYPosition::FindLayer(int iKind) const
{
    for (const auto& pLayer : m_arrLayers)
        if (pLayer->GetKind() == iKind)
            return pLayer.get();
    return nullptr;
}

void CButtonXYPosition::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/)
{
    const SIZE client = GetClientSize();
    if (!GetSafeHwnd() || !m_pSettings || client.cx <= 0 || client.cy <= 0)
        return;
    std::vector<std::uint32_t> arrPicture(static_cast<std::size_t>(client.cx) * client.cy,
                                          CLayerPosition::OpaquePixel(BACKGROUND));
    // The figures let an image below them show through.
    BYTE byAlpha = 255;
    for (const auto& pLayer : m_arrLayers)
    {
        if (!pLayer->Prepare())
            continue;
        if (const auto* pImage = dynamic_cast<const CLayerPositionImage*>(pLayer.get()))
        {
            pImage->LayOver(arrPicture);
            byAlpha = m_pSettings->GetAlpha(pImage->HasPainted());
        }
        else
            pLayer->LayOver(arrPicture, byAlpha);
    }
    CBitmap bitmap;
    CDC memory;
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    if (bitmap.CreateBitmap(client.cx, client.cy, 1, 32, arrPicture.data()) && memory.CreateCompatibleDC(pDC))
    {
        CBitmap* pOld = memory.SelectObject(&bitmap);
        pDC->BitBlt(0, 0, client.cx, client.cy, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(pOld);
    }
    ReleaseDC(pDC);
}
