#include <algorithm>
#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/GeneralScreenView.h"
#include "console/Layer.h"
#include "console/MainDAFrame.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MouseCapture.h"
#include "platform/win/Module.h"
#include "resources/Resource.h"

namespace
{
// The marker reaches a twentieth of the cell each way from the tip.
constexpr int MARKER_FRACTION = 20;

// A move at the manipulation's speed longer than this asks first.
constexpr int LONG_MOVE_SECONDS = 10;
constexpr const char* LONG_MOVE_CAPTION = "Nanomanipulation";

bool IsPausedWithAScan()
{
    const CMicro* pMicro = GetMicro();
    return pMicro && pMicro->IsPaused() && !pMicro->IsFastAmplitudeNull();
}

// A lithography program or a manipulation running on the board drives the tip itself.
bool IsLithographyMovingTheTip()
{
    const CLithoThread* pThread = GetLithoThread();
    return pThread && pThread->IsRunningOnBoard();
}
} // namespace

CPoint CGeneralScreenView::ClientToCell(CPoint point) const
{
    const RECT cell = GetLayerRect(0);
    return CPoint(point.x - cell.left, point.y - cell.top);
}

BOOL CGeneralScreenView::CellToScanNm(CPoint point, double* plfX, double* plfY) const
{
    const CTopo* pTopo = GetTopo();
    const double lfSize = pTopo ? pTopo->GetSize() : 0.0;
    const RECT cell = GetLayerRect(0);
    const int m = GetMargin();
    const double lfWidth = (cell.right - cell.left) - 2.0 * m;
    const double lfHeight = (cell.bottom - cell.top) - 2.0 * m;
    if (!plfX || !plfY || !(lfSize > 0.0) || lfWidth <= 0.0 || lfHeight <= 0.0)
        return FALSE;
    *plfX = ((point.x - m) / lfWidth - 0.5) * lfSize;
    *plfY = (0.5 - (point.y - m) / lfHeight) * lfSize;
    return TRUE;
}

void CGeneralScreenView::SetTipMarker(CPoint tip)
{
    const RECT cell = GetLayerRect(0);
    const int dx = (cell.right - cell.left) / MARKER_FRACTION;
    const int dy = (cell.bottom - cell.top) / MARKER_FRACTION;
    m_ptTip = tip;
    m_rcTipMarker = {tip.x - dx, tip.y - dy, tip.x + dx, tip.y + dy};
    m_bTipMarked = true;
}

LRESULT CGeneralScreenView::OnTipMoved(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const CMicro* pMicro = GetMicro();
    POINT tip{};
    if (!m_bTipDragging)
    {
        m_bTipMarked = false;
        if (pMicro && !pMicro->IsFastAmplitudeNull())
        {
            const POINT dac = pMicro->GetCurrentPoint();
            if (ScanNmToCell(0, pMicro->XDACToNanometers(dac.x), pMicro->YDACToNanometers(dac.y), &tip))
                SetTipMarker(tip);
        }
    }
    UpdateLayerVisibility();
    if (GetSafeHwnd())
        Invalidate(FALSE);
    return 0;
}

BOOL CGeneralScreenView::GetTipRect(int iWindow, RECT* pRect) const
{
    if (iWindow != 0 || !pRect || !m_bTipMarked)
        return FALSE;
    *pRect = m_rcTipMarker;
    return TRUE;
}

void CGeneralScreenView::UpdateLayerVisibility()
{
    const CViewerSettings* pSettings = GetWindowSettings(0);
    const CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pSettings || pSettings->IsOsci() || pSettings->Is3DRepresentation() ||
        (pFrame && pFrame->m_bIsWizardDAFrame))
        return;
    const bool bTip = IsPausedWithAScan();
    SetLayerActive(LAYER_KIND_TIP, bTip, 0);
    SetLayerActive(LAYER_KIND_ARROW, !bTip, 0);
}

bool CGeneralScreenView::IsOnDraggableTip(CPoint point) const
{
    const CViewerSettings* pSettings = GetWindowSettings(0);
    if (!m_bTipMarked || !IsPausedWithAScan() || !pSettings || pSettings->IsOsci() || !GetSafeHwnd() ||
        IsLithographyMovingTheTip())
        return false;
    const CPoint cell = ClientToCell(point);
    return cell.x >= m_rcTipMarker.left && cell.x < m_rcTipMarker.right && cell.y >= m_rcTipMarker.top &&
           cell.y < m_rcTipMarker.bottom;
}

bool CGeneralScreenView::BeginTipDrag(CPoint point)
{
    if (!IsOnDraggableTip(point))
        return false;
    m_bTipDragging = true;
    ::SetCapture(GetSafeHwnd());
    ShowHandCursor(point);
    Invalidate(FALSE);
    return true;
}

void CGeneralScreenView::ShowHandCursor(CPoint point)
{
    const UINT nShape = m_bTipDragging || IsScanLineToolActive() ? IDC_CURSOR_HAND_CROSS
                        : IsOnDraggableTip(point)                ? IDC_CURSOR_HAND_OPENED
                                                                 : 0;
    // The window's own cursor is given back only after a hand showed.
    if (!nShape && !m_bHandCursorShown)
        return;
    m_bHandCursorShown = nShape != 0;
    SetWindowCursor(GetSafeHwnd(),
                    nShape ? LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCEA(static_cast<int>(nShape)))
                           : nullptr);
}

void CGeneralScreenView::DragTipTo(CPoint point)
{
    // The cursor cannot be confined on every display: the marker stays inside the image.
    const RECT cell = GetLayerRect(0);
    const int m = GetMargin();
    CPoint tip = ClientToCell(point);
    tip.x = std::clamp<LONG>(tip.x, m, std::max<LONG>(m, cell.right - cell.left - m - 1));
    tip.y = std::clamp<LONG>(tip.y, m, std::max<LONG>(m, cell.bottom - cell.top - m - 1));
    SetTipMarker(tip);
    Invalidate(FALSE);
}

void CGeneralScreenView::EndTipDrag(CPoint point)
{
    DragTipTo(point);
    m_bTipDragging = false;
    ::ReleaseCapture();
    ShowHandCursor(point);
    CMicro* pMicro = GetMicro();
    double lfX = 0.0;
    double lfY = 0.0;
    if (pMicro && pMicro->IsPaused() && CellToScanNm(m_ptTip, &lfX, &lfY))
    {
        CMicro::XYMove_t move;
        move.x = RoundToNearestInt(pMicro->XNanometersToDAC(lfX));
        move.y = RoundToNearestInt(pMicro->YNanometersToDAC(lfY));
        const CManipulationSettings* pManipulation = GetManipulationSettings();
        move.lfSpeed = pManipulation && pManipulation->m_bActive ? pManipulation->m_lfSpeed : 0.0;
        if (IsMoveConfirmed(lfX, lfY, move.lfSpeed))
        {
            if (!pMicro->MoveXYToPoint(move))
                LogMessage("[CGeneralScreenView::EndTipDrag] The tip did not go to (%d, %d)", move.x, move.y);
            const CScanOptions* pOptions = GetScanOptions();
            if (pOptions && pOptions->m_bJumpingMode)
                pMicro->SleepDSP();
        }
    }
    // The marker goes back to where the tip is, moved or not.
    OnTipMoved(0, 0);
}

bool CGeneralScreenView::IsMoveConfirmed(double lfX, double lfY, double lfSpeed)
{
    const CMicro* pMicro = GetMicro();
    // Speed 0 is the board's own, quick move.
    if (!pMicro || !(lfSpeed > 0.0) || m_bDoNotAskLongMove)
        return true;
    const POINT from = pMicro->GetCurrentPoint();
    const double lfDistance =
        std::hypot(lfX - pMicro->XDACToNanometers(from.x), lfY - pMicro->YDACToNanometers(from.y));
    if (!(lfDistance / lfSpeed > LONG_MOVE_SECONDS))
        return true;
    CString strQuestion;
    strQuestion.Format(LONG_MOVE_TEXT, LONG_MOVE_SECONDS);
    return ShowMessageBoxEx(strQuestion, MB_YESNO | MB_ICONQUESTION, LONG_MOVE_CAPTION, &m_bDoNotAskLongMove,
                            0) == IDYES;
}
