#pragma once

#include <vector>

#include "platform/ui/Wnd.h"
#include "platform/win/Point.h"
#include "platform/win/Size.h"
#include "platform/win/Types.h"

struct CCreateContext;
struct CRuntimeClass;

// A static splitter: a grid of panes, one window each, with bars between them that the user drags.
// Every row and column but the last takes its ideal size (at least its minimum); the last takes
// what is left. A pane is the child whose id is IdFromRowCol of its place; a pane may itself be a
// splitter. GUI thread.
class CSplitterWnd : public CWnd
{
public:
    // The width of the bars between the panes.
    static constexpr int SPLITTER_BAR = 6;

    CSplitterWnd() = default;

    // rows x columns panes, none made yet.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = 0xE900);
    // A new view of the class in the pane, with the context's document; sizeInit becomes the
    // ideal size of its row and column when they have none yet.
    BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                    CCreateContext* pContext);
    int GetRowCount() const { return static_cast<int>(m_arrRows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_arrColumns.size()); }
    int IdFromRowCol(int row, int col) const;
    // Null for a pane without a window.
    CWnd* GetPane(int row, int col) const;

    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    // The size the row (column) has now, and its minimum.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    // Places the panes within the window as the sizes say.
    void RecalcLayout();

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    struct Track_t
    {
        int iIdeal = 0;
        int iMin = 0;
        int iCurrent = 0;
    };
    // The sizes of the tracks within the extent: the ideal ones, the last the rest.
    static void Distribute(std::vector<Track_t>& arrTracks, int iExtent);
    // The bar under the point: the index of the row (column) before it, or -1.
    static int BarAt(const std::vector<Track_t>& arrTracks, int iPosition);

    std::vector<Track_t> m_arrRows;
    std::vector<Track_t> m_arrColumns;
    // The bar being dragged: a row bar, a column bar, or none (-1).
    int m_iDragRow = -1;
    int m_iDragColumn = -1;
};
