#include "view/Button2dfft.h"

#include <algorithm>
#include <cmath>

#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/KeyboardInput.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/DialogFFT.h"

namespace
{
constexpr double PI_SINGLE = 3.1415927410125732;
constexpr double TWO_PI_SINGLE = 6.2831854820251465;
constexpr const char* TEXT_FIRST_POINT = "Press mouse left button to select 1st point";
constexpr const char* TEXT_SECOND_POINT = "Release mouse left button to select 2nd point";
constexpr const char* TEXT_MOVE = "Use mouse or Alt + arrow keys to move";
constexpr const char* TEXT_READY = "Ready";
// The wavelength's name by k convention.
constexpr const char* WAVELENGTH_NAMES[] = {"1/k", "2Pi/k", "Pi/k"};

void SetPane(int iPane, const CString& strText)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(strText, iPane, FALSE);
}

bool IsModeOfMeasuring(int iMode)
{
    return iMode == CButton2dfft::MODE_MEASURING_START || iMode == CButton2dfft::MODE_MEASURING;
}

bool IsModeOfMarking(int iMode)
{
    return iMode == CButton2dfft::MODE_MARKING_START || iMode == CButton2dfft::MODE_MARKING;
}

void Line(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

void Outline(CDC& dc, int left, int top, int right, int bottom, bool bEllipse)
{
    if (bEllipse)
    {
        dc.Arc(left, top, right, bottom, right, (top + bottom) / 2, right, (top + bottom) / 2);
        return;
    }
    Line(dc, left, top, right, top);
    Line(dc, right, top, right, bottom);
    Line(dc, right, bottom, left, bottom);
    Line(dc, left, bottom, left, top);
}
} // namespace

BEGIN_MESSAGE_MAP(CButton2dfft, CButtonPreviewWithTools)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CButton2dfft::CButton2dfft()
{
    m_bCentreLines = true;
}

CImageSTM* CButton2dfft::ShownImage() const
{
    CGraph* pGraph = GetGraph();
    return pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
}

int CButton2dfft::ToolMode() const
{
    const CImageSTM* pImage = ShownImage();
    return pImage ? pImage->m_iDrawState : MODE_IDLE;
}

void CButton2dfft::SetToolMode(int iMode)
{
    if (CImageSTM* pImage = ShownImage())
        pImage->m_iDrawState = iMode;
}

POINT& CButton2dfft::CurrentPoint()
{
    return ShownImage()->m_ptMarkers[0];
}

POINT& CButton2dfft::PreviousPoint()
{
    return ShownImage()->m_ptMarkers[1];
}

SIZE CButton2dfft::Drawn() const
{
    const CImageSTM* pImage = ShownImage();
    return pImage ? pImage->m_sizeDrawn : SIZE{0, 0};
}

void CButton2dfft::ControlToSpectrum(int x, int y, int* pX, int* pY)
{
    const CImageSTM* pImage = ShownImage();
    if (!pImage)
        return;
    const int M = pImage->GetColumns();
    const int R = pImage->GetRows();
    int c = 0;
    int r = 0;
    pImage->BitmapToMatrix(x, y, &c, &r, true);
    const double s = 1.0 / m_lfZoom;
    *pX = static_cast<int>(std::trunc(s * c + (1.0 - s) * (M / 2) + 0.5 + (s < 0.5 ? s : 0.0)));
    *pY = R - 1 - static_cast<int>(std::trunc(s * r + (1.0 - s) * (R / 2 - 1) + 0.5));
}

void CButton2dfft::SpectrumToControl(int X, int Y, int* pX, int* pY)
{
    const CImageSTM* pImage = ShownImage();
    if (!pImage || pImage->GetColumns() == 0 || pImage->GetRows() == 0)
        return;
    const int M = pImage->GetColumns();
    const int R = pImage->GetRows();
    const SIZE drawn = Drawn();
    const double z = m_lfZoom;
    const double s = 1.0 / z;
    *pX = static_cast<int>(std::trunc(drawn.cx * (z * (X - (1.0 - s) * (M / 2) + 0.5) - z / 2) / M));
    *pY = static_cast<int>(std::trunc(drawn.cy * (z * (Y - (1.0 - s) * (R / 2 - 1) - 0.5) - z / 2 + 1) / R));
}

CPoint CButton2dfft::FindMaximum(int x, int y)
{
    const CImageSTM* pImage = ShownImage();
    if (!pImage || !m_pOwner || !m_pOwner->IsMaximumSearch())
        return CPoint(x, y);
    const int M = pImage->GetColumns();
    const int R = pImage->GetRows();
    const int h = m_pOwner->GetSearchWindowSize() / 2;
    int X = 0;
    int Y = 0;
    ControlToSpectrum(x, y, &X, &Y);
    CPoint candidate(x, y);
    SpectrumToControl(X, Y, &candidate.x, &candidate.y);
    auto valueAt = [&](int px, int py, double* pValue)
    {
        int c = 0;
        int r = 0;
        pImage->BitmapToMatrix(px, py, &c, &r, true);
        if (c < 0 || c >= M || r < 0 || r >= R)
            return false;
        *pValue = pImage->m_mxData[r][M - 1 - c];
        return true;
    };
    double best = 0.0;
    if (!valueAt(candidate.x, candidate.y, &best))
        best = -HUGE_VAL;
    for (int i = x - h; i <= x + h; ++i)
        for (int j = y - h; j <= y + h; ++j)
        {
            double value = 0.0;
            if (valueAt(i, j, &value) && value > best)
            {
                best = value;
                candidate = CPoint(i, j);
            }
        }
    return candidate;
}

void CButton2dfft::DrawMark(int x, int y, int iKind)
{
    if (!ShownImage() || !m_hWnd)
        return;
    const SIZE drawn = Drawn();
    const int W = drawn.cx;
    const int H = drawn.cy;
    CClientDC dc(this);
    dc.IntersectClipRect(0, 0, W, H);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&pen);
    const int oldMode = dc.SetROP2(R2_NOT);
    HGDIOBJ hOldBrush = dc.SelectObject(GetStockObject(NULL_BRUSH));
    auto crosses = [&]()
    {
        Line(dc, 0, y, W, y);
        Line(dc, x, 0, x, H);
        Line(dc, 0, H - y, W, H - y);
        Line(dc, W - x, 0, W - x, H);
    };
    const int a = m_ptAnchor.x;
    const int b = m_ptAnchor.y;
    const int left = std::min(x, 2 * a - x);
    const int right = std::max(x, 2 * a - x);
    const int top = std::min(y, 2 * b - y);
    const int bottom = std::max(y, 2 * b - y);
    const bool bEllipse = m_bEllipticMarks != FALSE;
    switch (iKind)
    {
    case DRAW_CROSSHAIR:
        crosses();
        break;
    case DRAW_RUBBER_MARK:
        crosses();
        Line(dc, left, b, right, b);
        Line(dc, a, top, a, bottom);
        Line(dc, W - right + 1, H - b + 1, W - left + 1, H - b + 1);
        Line(dc, W - a + 1, H - bottom + 1, W - a + 1, H - top + 1);
        Outline(dc, left, top, right, bottom, bEllipse);
        Outline(dc, W - right, H - bottom, W - left, H - top, bEllipse);
        break;
    case DRAW_FINISHED_MARK:
    {
        crosses();
        dc.SetROP2(R2_COPYPEN);
        CPen markPen;
        markPen.CreatePen(PS_SOLID, 1, MARK_COLOR);
        CBrush brush;
        if (m_iFilterKind == 0)
            brush.CreateHatchBrush(HS_BDIAGONAL, MARK_COLOR);
        else
            brush.CreateSolidBrush(MARK_COLOR);
        dc.SelectObject(&markPen);
        dc.SelectObject(&brush);
        dc.SetBkMode(TRANSPARENT);
        dc.SetPolyFillMode(ALTERNATE);
        if (bEllipse)
        {
            dc.Ellipse(left, top, right, bottom);
            dc.Ellipse(W - right, H - bottom, W - left, H - top);
        }
        else
        {
            dc.Rectangle(left, top, right, bottom);
            dc.Rectangle(W - right, H - bottom, W - left, H - top);
        }
        dc.SelectObject(&pen);
        dc.SelectObject(GetStockObject(NULL_BRUSH));
        dc.SetROP2(R2_NOT);
        crosses();
        break;
    }
    case DRAW_SEARCH_WINDOW:
    {
        const int e = m_pOwner ? m_pOwner->GetSearchWindowSize() / 2 : 0;
        Outline(dc, x - e, y - e, x + e, y + e, false);
        Outline(dc, W - x - e + 1, H - y - e + 1, W - x + e + 1, H - y + e + 1, false);
        break;
    }
    default:
        break;
    }
    dc.SetROP2(oldMode);
    dc.SelectObject(hOldBrush);
    dc.SelectObject(pOldPen);
}

CButton2dfft::~CButton2dfft()
{
    if (m_bCursorCaught)
        ReleaseCursor();
}

void CButton2dfft::CatchCursor(const POINT& point)
{
    if (!m_hWnd)
        return;
    CPoint screen(point);
    ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    RECT client;
    GetClientRect(&client);
    ClientToScreen(&client);
    ClipCursor(&client);
    m_bCursorCaught = true;
}

void CButton2dfft::ReleaseCursor()
{
    ClipCursor(nullptr);
    m_bCursorCaught = false;
}

void CButton2dfft::ShowIndices(const POINT& point)
{
    int X = 0;
    int Y = 0;
    ControlToSpectrum(point.x, point.y, &X, &Y);
    CString strText;
    strText.Format("\t(%d , %d)", X, Y);
    SetPane(1, strText);
}

void CButton2dfft::ShowKReadouts()
{
    if (!m_pOwner)
        return;
    int X = 0;
    int Y = 0;
    ControlToSpectrum(m_ptMeasure.x, m_ptMeasure.y, &X, &Y);
    SpectrumToControl(X, Y, &m_ptMeasure.x, &m_ptMeasure.y);
    const double M = m_pOwner->GetSpectrumColumns();
    const double R = m_pOwner->GetSpectrumRows();
    const double sizeX = m_pOwner->GetSpectrumSizeX();
    const double sizeY = m_pOwner->GetSpectrumSizeY();
    double kx = sizeX != 0.0 ? (X - M * 0.5) / sizeX : 0.0;
    double ky = sizeY != 0.0 ? (Y - R * 0.5) / sizeY : 0.0;
    const double factor = m_iKConvention == 1 ? TWO_PI_SINGLE : m_iKConvention == 2 ? PI_SINGLE : 1.0;
    kx *= factor;
    ky *= factor;
    double k = std::sqrt(kx * kx + ky * ky);
    if (m_iFFTType == 1 || m_iFFTType == 3)
        k = kx;
    else if (m_iFFTType == 2 || m_iFFTType == 4)
        k = ky;
    const int iConvention = std::clamp(m_iKConvention, 0, 2);
    CString strWavelength;
    CString strK;
    if (k == 0.0)
    {
        strWavelength.Format("%s = DC", WAVELENGTH_NAMES[iConvention]);
        strK.Format("k = %s 1/%s", "0", UNIT_TEXT_ANGSTROM);
    }
    else
    {
        const CMeasure wavelength = CMeasure(factor / k, UNIT_TEXT_ANGSTROM).GetNormalized();
        strWavelength.Format("%s = %s %s", WAVELENGTH_NAMES[iConvention],
                             FormatNumber(wavelength.GetValue(""), 3).GetString(),
                             wavelength.GetUnit().GetString());
        const double kNormalized = wavelength.GetValue("") != 0.0 ? factor / wavelength.GetValue("") : 0.0;
        strK.Format("k = %s 1/%s", FormatNumber(kNormalized, 3).GetString(),
                    wavelength.GetUnit().GetString());
    }
    SetPane(2, strWavelength);
    SetPane(1, strK);
    const double duration = m_pOwner->GetLineDuration();
    if ((m_iFFTType == 1 || m_iFFTType == 3) && duration != 0.0)
    {
        CString strFrequency;
        strFrequency.Format("f = %s Hz", FormatNumber((X - M * 0.5) / duration, 3).GetString());
        SetPane(3, strFrequency);
    }
    SetPane(0, TEXT_MOVE);
}

void CButton2dfft::UpdateReadouts()
{
    if (!ShownImage())
        return;
    const SIZE drawn = Drawn();
    const POINT centre = {drawn.cx / 2, drawn.cy / 2};
    switch (ToolMode())
    {
    case MODE_MARKING_START:
        Refresh(1, 1);
        CurrentPoint() = centre;
        PreviousPoint() = centre;
        CatchCursor(centre);
        ShowIndices(centre);
        SetPane(0, TEXT_FIRST_POINT);
        DrawMark(centre.x, centre.y, DRAW_CROSSHAIR);
        break;
    case MODE_MARKING:
        ShowIndices(CurrentPoint());
        SetPane(0, TEXT_FIRST_POINT);
        DrawMark(PreviousPoint().x, PreviousPoint().y, DRAW_CROSSHAIR);
        DrawMark(CurrentPoint().x, CurrentPoint().y, DRAW_CROSSHAIR);
        break;
    case MODE_MARKING_DRAG:
        ShowIndices(CurrentPoint());
        SetPane(0, TEXT_SECOND_POINT);
        DrawMark(PreviousPoint().x, PreviousPoint().y, DRAW_RUBBER_MARK);
        DrawMark(CurrentPoint().x, CurrentPoint().y, DRAW_RUBBER_MARK);
        break;
    case MODE_MEASURING_START:
        Refresh(1, 1);
        m_ptMeasure = FindMaximum(centre.x, centre.y);
        CurrentPoint() = centre;
        PreviousPoint() = centre;
        CatchCursor(centre);
        ShowKReadouts();
        DrawMark(m_ptMeasure.x, m_ptMeasure.y, DRAW_CROSSHAIR);
        m_ptLastMeasure = m_ptMeasure;
        if (m_pOwner && m_pOwner->IsMaximumSearch())
            DrawMark(CurrentPoint().x, CurrentPoint().y, DRAW_SEARCH_WINDOW);
        break;
    case MODE_MEASURING:
        ShowKReadouts();
        DrawMark(m_ptLastMeasure.x, m_ptLastMeasure.y, DRAW_CROSSHAIR);
        DrawMark(m_ptMeasure.x, m_ptMeasure.y, DRAW_CROSSHAIR);
        m_ptLastMeasure = m_ptMeasure;
        if (m_pOwner && m_pOwner->IsMaximumSearch())
        {
            DrawMark(PreviousPoint().x, PreviousPoint().y, DRAW_SEARCH_WINDOW);
            DrawMark(CurrentPoint().x, CurrentPoint().y, DRAW_SEARCH_WINDOW);
        }
        break;
    default:
        break;
    }
}

void CButton2dfft::EndRun(bool bApply)
{
    SetToolMode(MODE_IDLE);
    SetPane(0, TEXT_READY);
    SetPane(1, "");
    if (!bApply)
    {
        SetPane(2, "");
        SetPane(3, "");
    }
    ReleaseCursor();
    if (m_pOwner)
    {
        if (bApply)
            m_pOwner->ApplySelection();
        else
            m_pOwner->EndMeasuring();
    }
}

void CButton2dfft::OnMouseMove(UINT nFlags, CPoint point)
{
    const int iMode = ToolMode();
    if (ShownImage() && iMode != MODE_IDLE)
    {
        PreviousPoint() = CurrentPoint();
        m_ptMeasure = IsModeOfMeasuring(iMode) ? FindMaximum(point.x, point.y) : point;
        CurrentPoint() = point;
        UpdateReadouts();
    }
    CButtonPreview::Default();
    (void)nFlags;
}

void CButton2dfft::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    CImageSTM* pImage = ShownImage();
    if (!pImage)
        return;
    const int iMode = ToolMode();
    if (IsModeOfMarking(iMode))
    {
        PreviousPoint() = CurrentPoint();
        CurrentPoint() = point;
        m_ptAnchor = point;
        if (m_iMarks < MAX_MARKS)
            pImage->BitmapToMatrix(point.x, point.y, &m_arrFirstColumn[m_iMarks], &m_arrFirstRow[m_iMarks],
                                   true);
        SetToolMode(MODE_MARKING_DRAG);
        UpdateReadouts();
    }
    else if (IsModeOfMeasuring(iMode))
        EndRun(false);
}

void CButton2dfft::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    CImageSTM* pImage = ShownImage();
    if (!pImage || ToolMode() != MODE_MARKING_DRAG || m_iMarks >= MAX_MARKS)
        return;
    PreviousPoint() = CurrentPoint();
    CurrentPoint() = point;
    const int n = m_iMarks;
    pImage->BitmapToMatrix(point.x, point.y, &m_arrSecondColumn[n], &m_arrSecondRow[n], true);
    // The press point is the mark's centre.
    m_arrFirstColumn[n] = 2 * m_arrFirstColumn[n] - m_arrSecondColumn[n];
    m_arrFirstRow[n] = 2 * m_arrFirstRow[n] - m_arrSecondRow[n];
    DrawMark(PreviousPoint().x, PreviousPoint().y, DRAW_RUBBER_MARK);
    DrawMark(point.x, point.y, DRAW_FINISHED_MARK);
    ++m_iMarks;
    if (m_iMarks >= MAX_MARKS)
    {
        EndRun(true);
        return;
    }
    SetToolMode(MODE_MARKING);
    UpdateReadouts();
}

void CButton2dfft::OnRButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    const int iMode = ToolMode();
    if (ShownImage() && IsModeOfMarking(iMode))
        EndRun(true);
    else if (ShownImage() && IsModeOfMeasuring(iMode))
        EndRun(false);
    CButtonPreview::Default();
}

void CButton2dfft::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    if (!ShownImage() || !IsModeOfMeasuring(ToolMode()) || GetKeyState(VK_MENU) >= 0)
    {
        CButtonPreview::Default();
        return;
    }
    if (nChar == VK_RETURN)
    {
        OnLButtonDown(0, CurrentPoint());
        return;
    }
    const SIZE drawn = Drawn();
    const int step = GetKeyState(VK_SHIFT) < 0 ? 10 : 1;
    POINT point = CurrentPoint();
    switch (nChar)
    {
    case VK_LEFT:
        if (point.x > 0)
            point.x = std::max<LONG>(0, point.x - step);
        break;
    case VK_UP:
        if (point.y > 0)
            point.y = std::max<LONG>(0, point.y - step);
        break;
    case VK_RIGHT:
        if (point.x < drawn.cx - 1)
            point.x = std::min<LONG>(drawn.cx - 1, point.x + step);
        break;
    case VK_DOWN:
        if (point.y < drawn.cy - 1)
            point.y = std::min<LONG>(drawn.cy - 1, point.y + step);
        break;
    default:
        CButtonPreview::Default();
        return;
    }
    // Moving the cursor brings the mouse move that follows the point.
    CPoint screen(point);
    ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}

void CButton2dfft::OnKillFocus(CWnd* pNewWnd)
{
    if (ShownImage() && ToolMode() != MODE_IDLE)
        m_cursorState.Save();
    CButtonPreviewWithTools::OnKillFocus(pNewWnd);
}

void CButton2dfft::OnSetFocus(CWnd* pOldWnd)
{
    CButtonPreviewWithTools::OnSetFocus(pOldWnd);
    if (m_cursorState.Restore())
        Invalidate();
}
