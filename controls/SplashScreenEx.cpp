#include "controls/SplashScreenEx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "controls/ProgressInStatus.h"
#include "foundation/IniFile.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/MouseTracking.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowClass.h"

namespace
{
constexpr char SPLASH_CLASS_NAME[] = "SplashScreenExClass";
constexpr char PLACEMENTS_SECTION[] = "Window placements";
constexpr char PLACEMENT_PREFIX[] = "Splash screen ";
constexpr DWORD FADE_IN_MS = 500;
constexpr DWORD FADE_OUT_MS = 200;
constexpr UINT_PTR CLOSE_TIMER = 0;
constexpr int HOVER_SHIFT = 2;
constexpr int TEXT_TOP = 5;
// The progress bar of a long scan moves every this many rows.
constexpr int PROGRESS_ROWS = 30;
// Captions stand in a band above their items: its height and its gap to the item.
constexpr int CAPTION_HEIGHT = 13;
constexpr int CAPTION_GAP = 3;

constexpr int FONT_BOLD = 1;
constexpr int FONT_ITALIC = 2;
constexpr int FONT_UNDERLINE = 4;
} // namespace

BEGIN_MESSAGE_MAP(CSplashScreenEx, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYUP()
ON_WM_DESTROY()
ON_MESSAGE(WM_PRINTCLIENT, &CSplashScreenEx::OnPrintClient)
ON_MESSAGE(WM_MOUSELEAVE, &CSplashScreenEx::OnMouseLeave)
ON_MESSAGE(WM_SPLASH_CLOSE, &CSplashScreenEx::OnSplashClose)
END_MESSAGE_MAP()

CSplashScreenEx::CSplashScreenEx()
{
    InitFonts();
}

CSplashScreenEx::~CSplashScreenEx() = default;

void CSplashScreenEx::InitFonts()
{
    LOGFONT font{};
    ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    m_fontItems.CreateFontIndirect(&font);
    m_fontText.CreateFontIndirect(&font);
    m_fontCaptions.CreateFontIndirect(&font);
}

BOOL CSplashScreenEx::Create(CWnd* pWndNotify, LPCTSTR lpszText, int nTimeout, DWORD dwStyle, int xDefault,
                             int yDefault)
{
    m_pWndNotify = pWndNotify;
    m_strText = lpszText ? lpszText : "";
    m_nTimeout = nTimeout;
    m_dwStyle = dwStyle;
    m_ptDefault = CPoint(xDefault, yDefault);

    WNDCLASS windowClass = {CS_SAVEBITS | CS_DBLCLKS,
                            AfxGetInstanceHandle(),
                            nullptr,
                            LoadCursor(nullptr, IDC_ARROW),
                            GetStockObject(WHITE_BRUSH),
                            nullptr,
                            SPLASH_CLASS_NAME};
    if (!AfxRegisterClass(&windowClass))
    {
        if (!(dwStyle & SPLASH_SHARED_CLASS))
            return FALSE;
        AfxRegisterClass(&windowClass);
    }
    if (!CreateEx(WS_EX_TOOLWINDOW, SPLASH_CLASS_NAME, nullptr, WS_POPUP, CRect(0, 0, 0, 0), pWndNotify, 0))
        return FALSE;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

BOOL CSplashScreenEx::SetBitmap(UINT nBitmapID, int nAllocStep, const CString& strProgressText,
                                COLORREF crTransparent)
{
    m_bitmap.DeleteObject();
    if (!m_bitmap.LoadBitmap(nBitmapID))
        return FALSE;
    ApplyBitmap(nAllocStep, strProgressText, crTransparent);
    return TRUE;
}

void CSplashScreenEx::ApplyBitmap(int nAllocStep, const CString& strProgressText, COLORREF crTransparent)
{
    const CSize size = m_bitmap.GetBitmapDimension();
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    m_rcText = CRect(0, std::min(TEXT_TOP, m_nHeight), m_nWidth, m_nHeight);
    CalcPosition(m_nWidth, m_nHeight);
    m_hRegion = CreateRegionFromBitmap(&m_bitmap, crTransparent, nAllocStep, strProgressText);
    // The window owns its region from now on (and a window that does not exist deletes it).
    if (m_hRegion)
        SetWindowRgn(m_hRegion, TRUE);
}

bool CSplashScreenEx::IsOpaque(COLORREF crPixel, COLORREF crTransparent)
{
    const int arrDifferences[] = {std::abs(GetRValue(crPixel) - GetRValue(crTransparent)),
                                  std::abs(GetGValue(crPixel) - GetGValue(crTransparent)),
                                  std::abs(GetBValue(crPixel) - GetBValue(crTransparent))};
    const int iLargest = *std::max_element(std::begin(arrDifferences), std::end(arrDifferences));
    const int iSum = arrDifferences[0] + arrDifferences[1] + arrDifferences[2];
    return iLargest + (iSum - iLargest) / 4 > SPLASH_TRANSPARENT_DISTANCE;
}

HRGN CSplashScreenEx::CreateRegionFromBitmap(CBitmap* pBitmap, COLORREF crTransparent, int nAllocStep,
                                             const CString& strProgressText)
{
    if (!pBitmap || !pBitmap->GetSafeHandle())
        return nullptr;
    const CSize size = pBitmap->GetBitmapDimension();
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return nullptr;
    CBitmap* pOldBitmap = dc.SelectObject(pBitmap);
    std::unique_ptr<CProgressInStatus> pProgress;
    if (!strProgressText.IsEmpty())
        pProgress.reset(new (std::nothrow) CProgressInStatus(strProgressText, size.cy / PROGRESS_ROWS + 1));

    const std::size_t nStep =
        static_cast<std::size_t>(nAllocStep > 0 ? nAllocStep : std::max<LONG>(size.cy, 1));
    std::vector<CRect> arrRects;
    for (int i = 0; i < size.cy; ++i)
    {
        const int y = size.cy - 1 - i;
        int iRunStart = -1;
        for (int x = 0; x <= size.cx; ++x)
        {
            const bool bOpaque = x < size.cx && IsOpaque(dc.GetPixel(x, y), crTransparent);
            if (bOpaque && iRunStart < 0)
                iRunStart = x;
            else if (!bOpaque && iRunStart >= 0)
            {
                if (arrRects.size() == arrRects.capacity())
                    arrRects.reserve(arrRects.capacity() + nStep);
                arrRects.emplace_back(iRunStart, y, x, y + 1);
                iRunStart = -1;
            }
        }
        if (pProgress && i % PROGRESS_ROWS == 0)
            pProgress->StepIt();
    }
    dc.SelectObject(pOldBitmap);

    HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
    for (const CRect& rect : arrRects)
    {
        HRGN hRow = ::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
        CombineRgn(hRegion, hRegion, hRow, RGN_OR);
        DeleteObject(hRow);
    }
    return hRegion;
}

void CSplashScreenEx::CalcPosition(int cx, int cy)
{
    if (m_dwStyle & SPLASH_CENTER_SCREEN)
    {
        m_nX = (GetSystemMetrics(SM_CXFULLSCREEN) - cx) / 2;
        m_nY = (GetSystemMetrics(SM_CYFULLSCREEN) - cy) / 2;
    }
    else if ((m_dwStyle & SPLASH_CENTER_PARENT) && m_pWndNotify)
    {
        CRect rcNotify;
        m_pWndNotify->GetWindowRect(&rcNotify);
        m_nX = rcNotify.left + (rcNotify.Width() - cx) / 2;
        m_nY = rcNotify.top + (rcNotify.Height() - cy) / 3;
    }
    else if (m_dwStyle & SPLASH_RESTORE_PLACEMENT)
    {
        CIniFile* pIniFile = GetIniFile();
        WINDOWPLACEMENT placement{};
        CPoint ptPlaced = m_ptDefault;
        if (!m_strPlacementName.IsEmpty() && pIniFile &&
            ParseWindowPlacement(pIniFile->GetString(PLACEMENTS_SECTION, m_strPlacementName, "String", false),
                                 &placement))
        {
            ptPlaced = CPoint(placement.rcNormalPosition.left, placement.rcNormalPosition.top);
            if (m_hWnd)
                ClientToScreen(&ptPlaced);
        }
        m_nX = ptPlaced.x;
        m_nY = ptPlaced.y;
    }
}

void CSplashScreenEx::Show()
{
    SetWindowPos(nullptr, m_nX, m_nY, m_nWidth, m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if ((m_dwStyle & SPLASH_FADE_IN) && m_fnAnimateWindow)
        m_fnAnimateWindow(m_hWnd, FADE_IN_MS, AW_BLEND);
    else
    {
        ShowWindow(SW_SHOWNA);
        UpdateWindow();
    }
    if (m_nTimeout != 0)
        SetTimer(CLOSE_TIMER, static_cast<UINT>(m_nTimeout));
}

void CSplashScreenEx::Hide(BOOL bDestroy)
{
    if ((m_dwStyle & SPLASH_FADE_OUT) && m_fnAnimateWindow)
        m_fnAnimateWindow(m_hWnd, FADE_OUT_MS, AW_HIDE | AW_BLEND);
    else
        ShowWindow(SW_HIDE);
    if (bDestroy)
        DestroyWindow();
}

void CSplashScreenEx::SetTextFont(LPCTSTR lpszFace, int nPointSize, int nStyle, int nWhich)
{
    CFont& font = nWhich == 0 ? m_fontItems : nWhich == 1 ? m_fontText : m_fontCaptions;
    LOGFONT logFont{};
    logFont.lfHeight = nPointSize;
    logFont.lfWeight = (nStyle & FONT_BOLD) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (nStyle & FONT_ITALIC) ? TRUE : FALSE;
    logFont.lfUnderline = (nStyle & FONT_UNDERLINE) ? TRUE : FALSE;
    std::strncpy(logFont.lfFaceName, lpszFace ? lpszFace : "", LF_FACESIZE - 1);
    font.DeleteObject();
    font.CreatePointFontIndirect(&logFont);
}

void CSplashScreenEx::SetTextColor(COLORREF crColour, BOOL bMain)
{
    if (bMain)
        m_crText = crColour;
    else
    {
        m_crItems = crColour;
        std::fill(m_arrItemColors.begin(), m_arrItemColors.end(), crColour);
    }
    Redraw();
}

std::size_t CSplashScreenEx::ItemIndex(int nIndex)
{
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_arrItemRects.size())
        return static_cast<std::size_t>(nIndex);
    m_arrItemRects.emplace_back(0, 0, 0, 0);
    m_arrItemTexts.emplace_back();
    m_arrItemCaptions.emplace_back();
    m_arrItemColors.push_back(m_crItems);
    return m_arrItemRects.size() - 1;
}

void CSplashScreenEx::SetItemText(int nIndex, const CString& strText)
{
    m_arrItemTexts[ItemIndex(nIndex)] = strText;
    Redraw();
}

void CSplashScreenEx::SetItemCaption(int nIndex, const CString& strCaption)
{
    m_arrItemCaptions[ItemIndex(nIndex)] = strCaption;
    Redraw();
}

void CSplashScreenEx::SetItemRect(int nIndex, const RECT& rect)
{
    m_arrItemRects[ItemIndex(nIndex)] = rect;
    Redraw();
}

COLORREF CSplashScreenEx::GetItemColor(int nIndex) const
{
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_arrItemColors.size()
               ? m_arrItemColors[static_cast<std::size_t>(nIndex)]
               : m_crItems;
}

void CSplashScreenEx::Redraw()
{
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSplashScreenEx::SetPlacementName(const CString& strName)
{
    m_strPlacementName = PLACEMENT_PREFIX + strName;
}

int CSplashScreenEx::SetNotifyWindow(CWnd* pWndNotify)
{
    m_pWndNotify = pWndNotify;
    return 0;
}

int CSplashScreenEx::ItemFromPoint(int x, int y) const
{
    for (std::size_t i = 0; i < m_arrItemRects.size(); ++i)
        if (m_arrItemRects[i].PtInRect(CPoint(x, y)))
            return static_cast<int>(i);
    return -1;
}

void CSplashScreenEx::ResetItemHover()
{
    if (m_crItems == SPLASH_ITEM_HOVER_COLOUR)
        return;
    for (std::size_t i = 0; i < m_arrItemColors.size(); ++i)
        if (m_arrItemColors[i] == SPLASH_ITEM_HOVER_COLOUR)
        {
            m_arrItemColors[i] = m_crItems;
            if (m_hWnd)
                InvalidateRect(&m_arrItemRects[i]);
        }
}

void CSplashScreenEx::MoveBy(int dx, int dy)
{
    m_nX = m_ptDragStart.x + dx;
    m_nY = m_ptDragStart.y + dy;
    SetWindowPos(nullptr, m_nX, m_nY, m_nWidth, m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    Redraw();
}

CPoint CSplashScreenEx::PresentPosition() const
{
    CRect rect;
    GetWindowRect(&rect);
    return CPoint(rect.left, rect.top);
}

std::vector<CSplashScreenEx*> CSplashScreenEx::DragWindows()
{
    if (m_pDragGroup)
        return *m_pDragGroup;
    return {this};
}

void CSplashScreenEx::DrawWindow(CDC* pDC)
{
    CDC dcPicture;
    if (m_bitmap.GetSafeHandle() && dcPicture.CreateCompatibleDC(pDC))
    {
        CBitmap* pOld = dcPicture.SelectObject(&m_bitmap);
        pDC->BitBlt(0, 0, m_nWidth, m_nHeight, &dcPicture, 0, 0, SRCCOPY);
        dcPicture.SelectObject(pOld);
    }
    DrawTexts(pDC, CPoint(0, 0), CAPTION_HEIGHT, CAPTION_GAP);
}

void CSplashScreenEx::DrawTexts(CDC* pDC, CPoint ptOffset, int iCaptionHeight, int iCaptionGap)
{
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->GetTextColor();
    CFont* pOldFont = pDC->SelectObject(&m_fontItems);
    for (std::size_t i = 0; i < m_arrItemRects.size(); ++i)
    {
        CRect rect = m_arrItemRects[i];
        rect.OffsetRect(ptOffset.x, ptOffset.y);
        UINT nFormat = m_nTextFormat;
        // A text of several lines is drawn on them whatever the format asks.
        if (m_arrItemTexts[i].Find('\n') >= 0)
            nFormat &= ~DT_SINGLELINE;
        pDC->SetTextColor(m_arrItemColors[i]);
        pDC->SelectObject(&m_fontItems);
        pDC->DrawText(m_arrItemTexts[i], &rect, nFormat);
        pDC->SetTextColor(m_crText);
        pDC->SelectObject(&m_fontCaptions);
        CRect rcCaption(rect.left, rect.top - iCaptionGap - iCaptionHeight, rect.right,
                        rect.top - iCaptionGap);
        pDC->DrawText(m_arrItemCaptions[i], &rcCaption, DT_CENTER);
    }
    pDC->SelectObject(&m_fontText);
    pDC->SetTextColor(m_crText);
    CRect rcText = m_rcText;
    rcText.OffsetRect(ptOffset.x, ptOffset.y);
    pDC->DrawText(m_strText, &rcText, m_nTextFormat);
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(iOldMode);
}

BOOL CSplashScreenEx::EraseBackground(CDC*)
{
    // The picture covers the window.
    return TRUE;
}

void CSplashScreenEx::OnPaint()
{
    CPaintDC dc(this);
    DrawWindow(&dc);
}

LRESULT CSplashScreenEx::OnPrintClient(WPARAM wParam, LPARAM)
{
    if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam)))
        DrawWindow(pDC);
    return 1;
}

BOOL CSplashScreenEx::OnEraseBkgnd(CDC* pDC)
{
    return EraseBackground(pDC);
}

void CSplashScreenEx::OnTimer(UINT_PTR)
{
    KillTimer(CLOSE_TIMER);
    Hide(TRUE);
}

void CSplashScreenEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bDraggable)
    {
        m_ptMouseDown = point;
        ClientToScreen(&m_ptMouseDown);
        m_bDragging = true;
        for (CSplashScreenEx* pWindow : DragWindows())
            pWindow->m_ptDragStart = pWindow->PresentPosition();
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CSplashScreenEx::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking)
    {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        if (TrackMouseEvent(&track))
        {
            m_bTracking = true;
            if (m_bHoverShift)
            {
                m_ptDragStart = PresentPosition();
                MoveBy(HOVER_SHIFT, HOVER_SHIFT);
                point = CPoint(point.x + HOVER_SHIFT, point.y + HOVER_SHIFT);
            }
        }
    }
    if (m_bDragging && (nFlags & MK_LBUTTON))
    {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        for (CSplashScreenEx* pWindow : DragWindows())
            pWindow->MoveBy(ptScreen.x - m_ptMouseDown.x, ptScreen.y - m_ptMouseDown.y);
    }
    if (!m_rcClose.IsRectEmpty() && m_rcClose.PtInRect(point))
        SetCursor(LoadCursor(nullptr, IDC_HAND));
    if (m_pWndNotify && m_bItemsClickable)
    {
        const int nItem = ItemFromPoint(point.x, point.y);
        if (nItem < 0)
            ResetItemHover();
        else
        {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            if (m_arrItemColors[static_cast<std::size_t>(nItem)] != SPLASH_ITEM_HOVER_COLOUR)
            {
                m_arrItemColors[static_cast<std::size_t>(nItem)] = SPLASH_ITEM_HOVER_COLOUR;
                InvalidateRect(&m_arrItemRects[static_cast<std::size_t>(nItem)]);
            }
        }
    }
    CWnd::OnMouseMove(nFlags, point);
}

LRESULT CSplashScreenEx::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTracking = false;
    if (m_bHoverShift)
    {
        m_ptDragStart = PresentPosition();
        MoveBy(-HOVER_SHIFT, -HOVER_SHIFT);
    }
    if (m_pWndNotify && m_bItemsClickable)
        ResetItemHover();
    return 1;
}

void CSplashScreenEx::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bDragging = false;
    if (!m_rcClose.IsRectEmpty() && m_rcClose.PtInRect(point))
    {
        if (m_pWndNotify)
            m_pWndNotify->PostMessage(WM_SPLASH_CLOSE, reinterpret_cast<WPARAM>(m_hWnd), 0);
        else
            Hide(FALSE);
    }
    else if (m_pWndNotify && m_bItemsClickable)
    {
        const int nItem = ItemFromPoint(point.x, point.y);
        if (nItem >= 0)
            m_pWndNotify->PostMessage(WM_SPLASH_ITEM_CLICKED, static_cast<WPARAM>(nItem), 0);
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CSplashScreenEx::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pWndNotify)
        m_pWndNotify->PostMessage(WM_KEYUP, nChar, nRepCnt);
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

LRESULT CSplashScreenEx::OnSplashClose(WPARAM wParam, LPARAM)
{
    if (CWnd* pWindow = CWnd::FromHandle(reinterpret_cast<HWND>(wParam)))
        pWindow->ShowWindow(SW_HIDE);
    return 0;
}

void CSplashScreenEx::OnDestroy()
{
    CWnd::OnDestroy();
    CIniFile* pIniFile = GetIniFile();
    if (!m_bSavePlacement || m_strPlacementName.IsEmpty() || !pIniFile)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(&placement))
        pIniFile->SetString(PLACEMENTS_SECTION, m_strPlacementName, FormatWindowPlacement(placement));
}

void CSplashScreenEx::PostNcDestroy()
{
    // The group must not move a window that is gone.
    if (m_pDragGroup)
        m_pDragGroup->erase(std::remove(m_pDragGroup->begin(), m_pDragGroup->end(), this),
                            m_pDragGroup->end());
    CWnd::PostNcDestroy();
    delete this;
}
