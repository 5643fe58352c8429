#include "platform/ui/SplitterWnd.h"

#include <algorithm>

#include "platform/ui/CreateContext.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/View.h"

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || nRows < 1 || nCols < 1)
        return FALSE;
    m_arrRows.assign(static_cast<std::size_t>(nRows), Track_t());
    m_arrColumns.assign(static_cast<std::size_t>(nCols), Track_t());
    const RECT rcNone = {0, 0, 0, 0};
    return CreateEx(0, "AfxSplitter", nullptr, dwStyle | WS_CHILD, rcNone, pParentWnd, nID, nullptr);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext)
{
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount() || !pViewClass ||
        GetPane(row, col))
        return FALSE;
    CCmdTarget* pObject = pViewClass->CreateObject();
    auto* pWnd = dynamic_cast<CWnd*>(pObject);
    if (!pWnd)
    {
        delete pObject;
        return FALSE;
    }
    Track_t& rowTrack = m_arrRows[static_cast<std::size_t>(row)];
    Track_t& columnTrack = m_arrColumns[static_cast<std::size_t>(col)];
    if (rowTrack.iIdeal == 0)
        rowTrack.iIdeal = sizeInit.cy;
    if (columnTrack.iIdeal == 0)
        columnTrack.iIdeal = sizeInit.cx;
    const RECT rect = {0, 0, sizeInit.cx, sizeInit.cy};
    // A view that cannot be made destroys itself with its window.
    if (!pWnd->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this,
                        static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    return 0xE900 + row * 16 + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount())
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    if (row < 0 || row >= GetRowCount())
        return;
    m_arrRows[static_cast<std::size_t>(row)].iIdeal = std::max(cyIdeal, 0);
    m_arrRows[static_cast<std::size_t>(row)].iMin = std::max(cyMin, 0);
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col < 0 || col >= GetColumnCount())
        return;
    m_arrColumns[static_cast<std::size_t>(col)].iIdeal = std::max(cxIdeal, 0);
    m_arrColumns[static_cast<std::size_t>(col)].iMin = std::max(cxMin, 0);
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    const bool bRow = row >= 0 && row < GetRowCount();
    cyCur = bRow ? m_arrRows[static_cast<std::size_t>(row)].iCurrent : 0;
    cyMin = bRow ? m_arrRows[static_cast<std::size_t>(row)].iMin : 0;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    const bool bColumn = col >= 0 && col < GetColumnCount();
    cxCur = bColumn ? m_arrColumns[static_cast<std::size_t>(col)].iCurrent : 0;
    cxMin = bColumn ? m_arrColumns[static_cast<std::size_t>(col)].iMin : 0;
}

void CSplitterWnd::Distribute(std::vector<Track_t>& arrTracks, int iExtent)
{
    int iLeft = iExtent - SPLITTER_BAR * static_cast<int>(arrTracks.size() - 1);
    for (std::size_t i = 0; i < arrTracks.size(); ++i)
    {
        Track_t& track = arrTracks[i];
        const bool bLast = i + 1 == arrTracks.size();
        track.iCurrent = std::max(0, bLast ? iLeft : std::min(std::max(track.iIdeal, track.iMin), iLeft));
        iLeft -= track.iCurrent;
    }
}

int CSplitterWnd::BarAt(const std::vector<Track_t>& arrTracks, int iPosition)
{
    int iStart = 0;
    for (std::size_t i = 0; i + 1 < arrTracks.size(); ++i)
    {
        iStart += arrTracks[i].iCurrent;
        if (iPosition >= iStart && iPosition < iStart + SPLITTER_BAR)
            return static_cast<int>(i);
        iStart += SPLITTER_BAR;
    }
    return -1;
}

void CSplitterWnd::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    Distribute(m_arrRows, client.Height());
    Distribute(m_arrColumns, client.Width());
    int y = 0;
    for (int row = 0; row < GetRowCount(); ++row)
    {
        int x = 0;
        const int cy = m_arrRows[static_cast<std::size_t>(row)].iCurrent;
        for (int col = 0; col < GetColumnCount(); ++col)
        {
            const int cx = m_arrColumns[static_cast<std::size_t>(col)].iCurrent;
            if (CWnd* pPane = GetPane(row, col))
                pPane->MoveWindow(x, y, cx, cy);
            x += cx + SPLITTER_BAR;
        }
        y += cy + SPLITTER_BAR;
    }
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_iDragRow = BarAt(m_arrRows, point.y);
    m_iDragColumn = m_iDragRow < 0 ? BarAt(m_arrColumns, point.x) : -1;
    if (m_iDragRow >= 0 || m_iDragColumn >= 0)
        SetCapture(m_hWnd);
    CWnd::OnLButtonDown(nFlags, point);
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // The track before the bar ends where the pointer is.
    const auto Drag = [](std::vector<Track_t>& arrTracks, int iTrack, int iPosition)
    {
        int iStart = 0;
        for (int i = 0; i < iTrack; ++i)
            iStart += arrTracks[static_cast<std::size_t>(i)].iCurrent + SPLITTER_BAR;
        arrTracks[static_cast<std::size_t>(iTrack)].iIdeal = std::max(iPosition - iStart, 0);
    };
    if (m_iDragRow >= 0)
        Drag(m_arrRows, m_iDragRow, point.y);
    else if (m_iDragColumn >= 0)
        Drag(m_arrColumns, m_iDragColumn, point.x);
    if (m_iDragRow >= 0 || m_iDragColumn >= 0)
        RecalcLayout();
    CWnd::OnMouseMove(nFlags, point);
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if ((m_iDragRow >= 0 || m_iDragColumn >= 0) && GetCapture() == m_hWnd)
        ReleaseCapture();
    m_iDragRow = -1;
    m_iDragColumn = -1;
    CWnd::OnLButtonUp(nFlags, point);
}
