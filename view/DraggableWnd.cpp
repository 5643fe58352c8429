#include "view/DraggableWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/ParametersFile.h"
#include "foundation/Rounding.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"
#include "view/DialogTextProperties.h"

namespace
{
constexpr const char* AXIS_TEXTS = "Axis Texts";
constexpr const char* MINIMUM_FACE = "Times New Roman";
constexpr int MINIMUM_FONT_HEIGHT = 8;
constexpr COLORREF HATCH_GREY = RGB(140, 140, 140);

CRect Deflated(const CRect& rect, int d)
{
    return CRect(rect.left + d, rect.top + d, rect.right - d, rect.bottom - d);
}

bool IsVerticalAngle(int iAngle)
{
    return iAngle == 90 || iAngle == 270;
}
} // namespace

BEGIN_MESSAGE_MAP(CDraggableWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_PAINT()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_MESSAGE(WM_TEXT_KEY_DOWN, &CDraggableWnd::OnTextKeyDown)
ON_MESSAGE(WM_TEXT_KEY_UP, &CDraggableWnd::OnTextKeyUp)
END_MESSAGE_MAP()

CDraggableWnd::CDraggableWnd(const CString& name) : m_strName(name) {}

CDraggableWnd::~CDraggableWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

bool CDraggableWnd::IsVertical() const
{
    return IsVerticalAngle(m_textProperties.GetAngle());
}

CSize CDraggableWnd::GetParentSize() const
{
    CRect client(0, 0, 0, 0);
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->GetClientRect(&client);
    return CSize(client.Width(), client.Height());
}

BOOL CDraggableWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, int iTextAngle, UINT nID)
{
    if (GetSafeHwnd() || !pParent)
        return FALSE;
    m_pParent = pParent;
    const CSize parent = GetParentSize();
    CRect wanted(rect);
    if (m_rcRelative.GetLeft() != -1 || m_rcRelative.GetTop() != -1 || m_rcRelative.GetRight() != -1 ||
        m_rcRelative.GetBottom() != -1)
        wanted = CRect(RoundToNearestInt(m_rcRelative.GetLeft() * parent.cx),
                       RoundToNearestInt(m_rcRelative.GetTop() * parent.cy),
                       RoundToNearestInt(m_rcRelative.GetRight() * parent.cx),
                       RoundToNearestInt(m_rcRelative.GetBottom() * parent.cy));
    if (!CWnd::Create(nullptr, "DraggableWnd", WS_CHILD | WS_VISIBLE | dwStyle, wanted, pParent, nID))
        return FALSE;
    const CSize minimum = GetMinimumExtent();
    if (!IsInParent(wanted) || wanted.Width() < minimum.cx || wanted.Height() < minimum.cy)
        wanted = CRect(0, 0, 100, 100);
    if (m_textProperties.GetStoredOrientation() == -1)
        m_textProperties.SetAngle(iTextAngle);
    m_rcWindow = wanted;
    MoveWindow(&m_rcWindow, FALSE);
    RefreshRects();
    StoreAfterMove(true);
    LOGFONT font;
    m_textProperties.GetFont(font);
    const int iSmaller = std::min(parent.cx, parent.cy);
    if (iSmaller > 0)
        m_textProperties.SetRelativeSize(static_cast<double>(std::abs(font.lfHeight)) / iSmaller);
    return TRUE;
}

CSize CDraggableWnd::MeasureMinimumExtent(CWnd* pWnd)
{
    CClientDC dc(pWnd);
    CFont font;
    LOGFONT logFont{};
    logFont.lfHeight = MINIMUM_FONT_HEIGHT;
    std::snprintf(logFont.lfFaceName, sizeof(logFont.lfFaceName), "%s", MINIMUM_FACE);
    font.CreateFontIndirect(&logFont);
    CFont* pOld = dc.SelectObject(&font);
    const CSize extent = dc.GetTextExtent(CString("L"));
    dc.SelectObject(pOld);
    return extent;
}

void CDraggableWnd::ScaleFont()
{
    const CSize parent = GetParentSize();
    const double lfRelative = m_textProperties.GetRelativeSize();
    int h = RoundToNearestInt(lfRelative * parent.cy);
    h = std::min(h, RoundToNearestInt(lfRelative * parent.cx));
    h = std::max(h, MINIMUM_FONT_HEIGHT);
    LOGFONT font;
    m_textProperties.GetFont(font);
    font.lfHeight = -h;
    std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", MINIMUM_FACE);
    m_textProperties.SetFont(font);
}

void CDraggableWnd::UpdateSize()
{
    if (!GetSafeHwnd())
        return;
    const CSize minimum = GetMinimumExtent();
    {
        CClientDC dc(this);
        int w = 0;
        int h = 0;
        m_textProperties.Draw(w, h, &dc, 0, 0, 0, 0, false);
        if (IsVertical())
            std::swap(w, h);
        m_sizeText =
            CSize(std::max(w, static_cast<int>(minimum.cx)), std::max(h, static_cast<int>(minimum.cy)));
    }
    const int w = m_sizeText.cx + 2 * BORDER;
    const int h = m_sizeText.cy + 2 * BORDER;
    CRect rect(m_rcWindow.left, m_rcWindow.top, m_rcWindow.left + w, m_rcWindow.top + h);
    if (m_nState == STATE_EDITING)
    {
        if (IsVertical())
        {
            const int cy = (m_rcDrag.top + m_rcDrag.bottom) / 2;
            rect = CRect(m_rcDrag.left, cy - h / 2, m_rcDrag.left + w, cy - h / 2 + h);
        }
        else
        {
            const int cx = (m_rcDrag.left + m_rcDrag.right) / 2;
            rect = CRect(cx - w / 2, m_rcDrag.top, cx - w / 2 + w, m_rcDrag.top + h);
        }
    }
    MoveTo(rect);
    if (m_nState == STATE_EDITING)
        StorePosition();
    StoreSize();
    RefreshRects();
}

void CDraggableWnd::RefreshRects()
{
    if (GetSafeHwnd())
        GetClientRect(&m_rcClient);
    m_rcInner = Deflated(m_rcClient, BORDER);
    const CRect& c = m_rcClient;
    m_arrGrips[0] = CRect(c.left, c.top, c.left + BORDER, c.top + BORDER);
    m_arrGrips[1] = CRect(c.right - BORDER, c.top, c.right, c.top + BORDER);
    m_arrGrips[2] = CRect(c.right - BORDER, c.bottom - BORDER, c.right, c.bottom);
    m_arrGrips[3] = CRect(c.left, c.bottom - BORDER, c.left + BORDER, c.bottom);
}

void CDraggableWnd::MoveTo(const CRect& rect)
{
    if (rect == m_rcWindow && GetSafeHwnd())
    {
        CRect now;
        GetWindowRect(&now);
        m_pParent->ScreenToClient(&now);
        if (now == rect)
            return;
    }
    m_rcWindow = rect;
    if (GetSafeHwnd())
        MoveWindow(&m_rcWindow, TRUE);
}

void CDraggableWnd::PaintText(CDC* pDC)
{
    if (m_textProperties.GetBackgroundMode() == OPAQUE)
    {
        CBrush background;
        background.CreateSolidBrush(m_textProperties.GetBackgroundColor());
        pDC->FillRect(&m_rcClient, &background);
    }
    if (m_nState == STATE_IDLE || m_nState == STATE_SELECTED || m_nState == STATE_EDITING)
    {
        int w = 0;
        int h = 0;
        m_textProperties.Draw(w, h, pDC, m_rcInner.left, m_rcInner.top, m_rcInner.right, m_rcInner.bottom,
                              true);
        if (IsVertical())
            std::swap(w, h);
        const CSize minimum = GetMinimumExtent();
        m_sizeText =
            CSize(std::max(w, static_cast<int>(minimum.cx)), std::max(h, static_cast<int>(minimum.cy)));
    }
    if (m_nState != STATE_SELECTED && m_nState != STATE_EDITING)
        return;
    CBrush hatch;
    hatch.CreateHatchBrush(HS_BDIAGONAL, HATCH_GREY);
    const CRect& c = m_rcClient;
    const CRect bands[] = {{c.left, c.top, c.right, c.top + BORDER},
                           {c.left, c.bottom - BORDER, c.right, c.bottom},
                           {c.left, c.top + BORDER, c.left + BORDER, c.bottom - BORDER},
                           {c.right - BORDER, c.top + BORDER, c.right, c.bottom - BORDER}};
    for (const CRect& band : bands)
        pDC->FillRect(&band, &hatch);
    CBrush grey;
    grey.CreateSolidBrush(HATCH_GREY);
    for (const CRect& grip : m_arrGrips)
        pDC->FillRect(&grip, &grey);
}

void CDraggableWnd::DrawInto(CDC* pDC, const RECT& rect)
{
    CRect target(rect);
    if (m_textProperties.GetBackgroundMode() == OPAQUE)
    {
        CBrush background;
        background.CreateSolidBrush(m_textProperties.GetBackgroundColor());
        pDC->FillRect(&target, &background);
    }
    if (m_nState != STATE_IDLE && m_nState != STATE_SELECTED)
        return;
    target = Deflated(target, BORDER);
    int w = 0;
    int h = 0;
    m_textProperties.Draw(w, h, pDC, target.left, target.top, target.right, target.bottom, true);
}

void CDraggableWnd::Deselect()
{
    if (m_nState != STATE_SELECTED)
        return;
    m_nState = STATE_IDLE;
    if (GetSafeHwnd())
        Invalidate();
}

bool CDraggableWnd::IsInParent(const RECT& rect) const
{
    const CSize parent = GetParentSize();
    const CRect client(0, 0, parent.cx, parent.cy);
    for (const CPoint corner : {CPoint(rect.left, rect.top), CPoint(rect.right, rect.top),
                                CPoint(rect.right, rect.bottom), CPoint(rect.left, rect.bottom)})
        if (client.PtInRect(corner))
            return true;
    return false;
}

int CDraggableWnd::HitTest(CPoint point)
{
    if (m_rcInner.PtInRect(point))
        return HIT_TEXT;
    if (!m_rcClient.PtInRect(point))
        return HIT_OUTSIDE;
    for (int i = 0; i < 4; ++i)
        if (m_arrGrips[i].PtInRect(point))
        {
            m_nGrip = i;
            return HIT_GRIP;
        }
    return HIT_FRAME;
}

CPoint CDraggableWnd::ToParent(CPoint point) const
{
    return CPoint(point.x + m_rcWindow.left, point.y + m_rcWindow.top);
}

void CDraggableWnd::InvertOutline(const CRect* pPrevious, const CRect& current)
{
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return;
    CClientDC dc(m_pParent);
    CPen pen;
    pen.CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* pOldPen = dc.SelectObject(&pen);
    CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
    const int iOldRop = dc.SetROP2(R2_NOT);
    if (pPrevious)
        dc.Rectangle(pPrevious);
    dc.Rectangle(&current);
    dc.SetROP2(iOldRop);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}

void CDraggableWnd::DrawOutline()
{
    InvertOutline(m_bFirstOutline ? nullptr : &m_rcPreviousDrag, m_rcDrag);
    m_bFirstOutline = false;
}

void CDraggableWnd::OnLButtonDown(UINT, CPoint point)
{
    const int hit = HitTest(point);
    if (m_nState == STATE_IDLE)
    {
        if (hit != HIT_TEXT)
            return;
        m_nState = STATE_SELECTED;
        SetFocus();
        Invalidate();
    }
    if (m_nState != STATE_SELECTED)
        return;
    if (hit == HIT_OUTSIDE)
    {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        m_nState = STATE_IDLE;
        if (m_pParent)
        {
            m_pParent->SetFocus();
            m_pParent->Invalidate();
        }
        return;
    }
    m_rcDrag = m_rcWindow;
    m_rcPreviousDrag = m_rcWindow;
    const CPoint grab = ToParent(point);
    m_nGrabX = grab.x;
    m_nGrabY = grab.y;
    SetCapture(GetSafeHwnd());
    m_bFirstOutline = true;
    // The cursor says what the drag does until the button goes up.
    if (hit == HIT_GRIP)
    {
        SetCursor(LoadCursor(nullptr, m_nGrip == 0 || m_nGrip == 2 ? IDC_SIZENWSE : IDC_SIZENESW));
        m_nState = STATE_RESIZING;
        m_bAutoSize = false;
    }
    else
    {
        SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
        m_nState = STATE_MOVING;
    }
}

void CDraggableWnd::OnMouseMove(UINT, CPoint point)
{
    const CPoint mouse = ToParent(point);
    if (m_nState == STATE_MOVING)
    {
        m_rcPreviousDrag = m_rcDrag;
        m_rcDrag = m_rcWindow;
        m_rcDrag.OffsetRect(mouse.x - m_nGrabX, mouse.y - m_nGrabY);
        DrawOutline();
    }
    else if (m_nState == STATE_RESIZING)
    {
        m_rcPreviousDrag = m_rcDrag;
        const int dx = mouse.x - m_nGrabX;
        const int dy = mouse.y - m_nGrabY;
        switch (m_nGrip)
        {
        case 0:
            m_rcDrag.top += dy;
            m_rcDrag.left += dx;
            break;
        case 1:
            m_rcDrag.top += dy;
            m_rcDrag.right += dx;
            break;
        case 2:
            m_rcDrag.right += dx;
            m_rcDrag.bottom += dy;
            break;
        default:
            m_rcDrag.bottom += dy;
            m_rcDrag.left += dx;
            break;
        }
        m_nGrabX = mouse.x;
        m_nGrabY = mouse.y;
        DrawOutline();
    }
}

void CDraggableWnd::OnLButtonUp(UINT, CPoint)
{
    if (m_nState != STATE_MOVING && m_nState != STATE_RESIZING)
        return;
    const bool bResized = m_nState == STATE_RESIZING;
    // The last outline is erased: inverting it again restores the parent's pixels.
    if (!m_bFirstOutline)
        InvertOutline(nullptr, m_rcDrag);
    CRect outline = m_rcDrag;
    if (bResized)
    {
        outline = CRect(std::min(outline.left, outline.right), std::min(outline.top, outline.bottom),
                        std::max(outline.left, outline.right), std::max(outline.top, outline.bottom));
        const CSize minimum = GetMinimumExtent();
        outline.right = std::max(outline.right, outline.left + static_cast<int>(minimum.cx));
        outline.bottom = std::max(outline.bottom, outline.top + static_cast<int>(minimum.cy));
    }
    ReleaseCapture();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (IsInParent(outline))
    {
        MoveTo(outline);
        RefreshRects();
        StoreAfterMove(bResized);
    }
    RefreshRects();
    m_nState = STATE_SELECTED;
    Invalidate();
    if (m_pParent)
        m_pParent->Invalidate();
}

void CDraggableWnd::StoreAfterMove(bool bResized)
{
    StorePosition();
    if (bResized)
        StoreSize();
}

void CDraggableWnd::OnLButtonDblClk(UINT, CPoint)
{
    if (m_nState != STATE_SELECTED)
        return;
    CDialogTextProperties dialog(&m_textProperties, this);
    if (dialog.DoModal() != IDOK)
        return;
    OnTextEdited();
    if (m_bAutoSize)
        UpdateSize();
    Invalidate();
}

void CDraggableWnd::Restore()
{
    MoveTo(m_rcRestore);
    RefreshRects();
    StorePosition();
    StoreSize();
}

void CDraggableWnd::OnPaint()
{
    // Always painted by the window itself: asking the parent to repaint under a transparent text
    // would make the two windows repaint each other without end.
    CPaintDC dc(this);
    PaintText(&dc);
}

void CDraggableWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CDraggableWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->SendMessage(WM_KEYUP, nChar, MAKELPARAM(nRepCnt, nFlags));
}

LRESULT CDraggableWnd::OnTextKeyDown(WPARAM wParam, LPARAM)
{
    const UINT nKey = static_cast<UINT>(wParam);
    if (nKey == VK_CONTROL)
    {
        m_bCtrlDown = true;
        return 0;
    }
    if (m_nState != STATE_SELECTED || nKey < VK_LEFT || nKey > VK_LEFT + 3)
        return 0;
    static constexpr int STEPS[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    CRect moved = m_rcWindow;
    moved.OffsetRect(STEPS[nKey - VK_LEFT][0], STEPS[nKey - VK_LEFT][1]);
    if (IsInParent(moved))
    {
        MoveTo(moved);
        StoreAfterMove(false);
        if (m_pParent)
            m_pParent->Invalidate();
    }
    return 0;
}

LRESULT CDraggableWnd::OnTextKeyUp(WPARAM wParam, LPARAM)
{
    if (static_cast<UINT>(wParam) == VK_CONTROL)
        m_bCtrlDown = false;
    return 0;
}

void CDraggableWnd::StorePosition()
{
    const CSize parent = GetParentSize();
    if (parent.cx <= 0 || parent.cy <= 0)
        return;
    const CRect& r = m_rcWindow;
    if (IsVertical())
        m_ptPosition =
            CRealPoint(static_cast<double>(r.left) / parent.cx, (r.top + r.Height() / 2.0) / parent.cy);
    else
        m_ptPosition =
            CRealPoint((r.left + r.Width() / 2.0) / parent.cx, static_cast<double>(r.top) / parent.cy);
}

void CDraggableWnd::StoreSize()
{
    const CSize parent = GetParentSize();
    if (parent.cx <= 0 || parent.cy <= 0)
        return;
    m_lfWidthFraction = static_cast<double>(m_rcInner.Width()) / parent.cx;
    m_lfHeightFraction = static_cast<double>(m_rcInner.Height()) / parent.cy;
}

void CDraggableWnd::Reposition()
{
    const CSize parent = GetParentSize();
    const int a = RoundToNearestInt(parent.cx * m_ptPosition.x);
    const int b = RoundToNearestInt(parent.cy * m_ptPosition.y);
    const int w = m_rcWindow.Width();
    const int h = m_rcWindow.Height();
    const CRect rect =
        IsVertical() ? CRect(a, b - h / 2, a + w, b + h / 2) : CRect(a - w / 2, b, a + w / 2, b + h);
    MoveTo(rect);
    RefreshRects();
}

BOOL CDraggableWnd::WriteToHeader(CParametersFile* pFile) const
{
    if (!pFile || !m_pParent || !m_pParent->GetSafeHwnd())
        return FALSE;
    const CSize parent = GetParentSize();
    if (parent.cx <= 0 || parent.cy <= 0)
        return FALSE;
    const double w = parent.cx;
    const double h = parent.cy;
    pFile->SetRealRect(
        AXIS_TEXTS, m_strName + " position",
        CRealRect(m_rcWindow.left / w, m_rcWindow.top / h, m_rcWindow.right / w, m_rcWindow.bottom / h));
    m_textProperties.SaveOrientation(*pFile, m_strName);
    return TRUE;
}

void CDraggableWnd::ReadFromHeader(CParametersFile* pFile)
{
    if (!pFile)
        return;
    const CString key = m_strName + " position";
    if (pFile->HasKey(AXIS_TEXTS, key))
    {
        const CRealRect rect = pFile->GetRealRect(AXIS_TEXTS, key);
        if (rect.GetLeft() != -1 || rect.GetTop() != -1 || rect.GetRight() != -1 || rect.GetBottom() != -1)
            m_rcRelative = rect;
    }
    if (pFile->HasKey(AXIS_TEXTS, m_strName + " orientation"))
        m_textProperties.LoadOrientation(*pFile, m_strName);
}

void CDraggableWnd::RemoveFromHeader(CParametersFile* pFile) const
{
    if (!pFile)
        return;
    pFile->RemoveKey(AXIS_TEXTS, m_strName + " position");
    m_textProperties.RemoveOrientation(*pFile, m_strName);
}
