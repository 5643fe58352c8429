#include "controls/GridCtrl.h"

#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Pen.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CGridCtrl, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CGridCtrl::SetRowCount(int nRows)
{
    m_nRows = nRows > 0 ? nRows : 0;
    m_arrTexts.assign(static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nColumns), CString());
    m_focus = CCellID();
}

void CGridCtrl::SetColumnCount(int nColumns)
{
    m_nColumns = nColumns > 0 ? nColumns : 0;
    m_arrTexts.assign(static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nColumns), CString());
    m_focus = CCellID();
}

void CGridCtrl::SetItemText(int nRow, int nColumn, const CString& strText)
{
    if (IsInGrid(nRow, nColumn))
        m_arrTexts[static_cast<size_t>(nRow * m_nColumns + nColumn)] = strText;
}

CString CGridCtrl::GetItemText(int nRow, int nColumn) const
{
    return IsInGrid(nRow, nColumn) ? m_arrTexts[static_cast<size_t>(nRow * m_nColumns + nColumn)] : CString();
}

void CGridCtrl::SetFocusCell(int nRow, int nColumn)
{
    m_focus = IsInGrid(nRow, nColumn) ? CCellID{nRow, nColumn} : CCellID();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

CRect CGridCtrl::GetCellRect(int nRow, int nColumn) const
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    if (m_nRows == 0 || m_nColumns == 0)
        return CRect();
    const int left = client.left + client.Width() * nColumn / m_nColumns;
    const int top = client.top + client.Height() * nRow / m_nRows;
    return CRect(left, top, client.left + client.Width() * (nColumn + 1) / m_nColumns,
                 client.top + client.Height() * (nRow + 1) / m_nRows);
}

CCellID CGridCtrl::GetCellAt(CPoint point) const
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    if (!client.PtInRect(point) || m_nRows == 0 || m_nColumns == 0)
        return CCellID();
    const int nRow = (point.y - client.top) * m_nRows / client.Height();
    const int nColumn = (point.x - client.left) * m_nColumns / client.Width();
    return IsInGrid(nRow, nColumn) ? CCellID{nRow, nColumn} : CCellID();
}

void CGridCtrl::OnLButtonDown(UINT, CPoint point)
{
    const CCellID cell = GetCellAt(point);
    SetFocusCell(cell.row, cell.col);
}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    const CCellID cell = GetCellAt(point);
    SetFocusCell(cell.row, cell.col);
    CWnd* pParent = GetParent();
    if (!pParent || !cell.IsValid())
        return;
    NMHDR header{GetSafeHwnd(), static_cast<UINT_PTR>(GetDlgCtrlID()), NM_DBLCLK};
    pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
}

void CGridCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    pDC->FillSolidRect(&lpDrawItemStruct->rcItem, m_crBackground);
    CFont font;
    CFont* pOldFont = font.CreateFontIndirect(&m_font) ? pDC->SelectObject(&font) : nullptr;
    CPen lines(PS_SOLID, 1, RGB(192, 192, 192));
    CPen* pOldPen = pDC->SelectObject(&lines);
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c)
        {
            CRect cell = GetCellRect(r, c);
            pDC->MoveTo(cell.left, cell.bottom - 1);
            pDC->LineTo(cell.right - 1, cell.bottom - 1);
            pDC->LineTo(cell.right - 1, cell.top - 1);
            if (m_focus.row == r && m_focus.col == c)
                pDC->FillSolidRect(CRect(cell.left + 1, cell.top + 1, cell.right - 2, cell.bottom - 2),
                                   RGB(180, 200, 240));
            pDC->DrawText(GetItemText(r, c), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    pDC->SetBkMode(iOldMode);
    pDC->SelectObject(pOldPen);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}
