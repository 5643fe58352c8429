#pragma once

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/GdiTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// A cell of a grid; -1, -1 names none.
struct CCellID
{
    int row = -1;
    int col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
};

// A read-only grid of equal cells that fill the control, each showing a text centred on one line
// in the grid's font. A press focuses the cell under it; a double click also tells the parent
// (WM_NOTIFY, NM_DBLCLK). The dialog item must be owner-drawn (BS_OWNERDRAW). GUI thread only.
class CGridCtrl : public CButton
{
public:
    CGridCtrl() = default;

    // The cells' texts are emptied.
    void SetRowCount(int nRows);
    void SetColumnCount(int nColumns);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    // Outside the grid nothing is set, and an empty text read.
    void SetItemText(int nRow, int nColumn, const CString& strText);
    CString GetItemText(int nRow, int nColumn) const;
    void SetFocusCell(int nRow, int nColumn);
    CCellID GetFocusCell() const { return m_focus; }
    void SetBkColor(COLORREF color) { m_crBackground = color; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    const LOGFONT& GetFont() const { return m_font; }
    // The cell at the client point; none outside the grid.
    CCellID GetCellAt(CPoint point) const;
    // The cell's rectangle in client coordinates.
    CRect GetCellRect(int nRow, int nColumn) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    bool IsInGrid(int nRow, int nColumn) const
    {
        return nRow >= 0 && nRow < m_nRows && nColumn >= 0 && nColumn < m_nColumns;
    }

    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<CString> m_arrTexts;
    CCellID m_focus;
    COLORREF m_crBackground = RGB(255, 255, 255);
    LOGFONT m_font{};
};
