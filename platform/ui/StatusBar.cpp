#include "platform/ui/StatusBar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>
#include <new>
#include <vector>

#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/QtText.h"

namespace
{
// What SB_GETBORDERS reports: no horizontal border, a vertical border and the space between panes.
constexpr int BORDER_HORIZONTAL = 0;
constexpr int BORDER_VERTICAL = 2;
constexpr int PANE_SPACING = 2;
// Between a pane's edge and its text.
constexpr int TEXT_MARGIN = 3;
// The most panes SB_SETPARTS takes, as the status control does.
constexpr WPARAM MAX_PARTS = 256;
} // namespace

struct CStatusBar::Panes
{
    struct Pane
    {
        UINT nID = ID_SEPARATOR;
        UINT nStyle = SBPS_NORMAL;
        int cxWidth = 0;
        CString strText;
    };
    std::vector<Pane> arrPanes;
    // Right edges given with SB_SETPARTS; empty while the widths decide.
    std::vector<int> arrEdges;
    int iMinHeight = 0;

    std::vector<QRect> Rects(int iWidth, int iHeight) const
    {
        std::vector<QRect> arrRects;
        const int iTop = BORDER_VERTICAL;
        const int iBottom = std::max(iTop, iHeight - BORDER_VERTICAL);
        if (!arrEdges.empty())
        {
            int iLeft = 0;
            for (std::size_t i = 0; i < arrPanes.size(); ++i)
            {
                const int iEdge = i < arrEdges.size() ? arrEdges[i] : iLeft;
                const int iRight = iEdge < 0 ? iWidth : std::max(iEdge, iLeft);
                arrRects.emplace_back(QPoint(iLeft, iTop), QPoint(iRight - 1, iBottom - 1));
                iLeft = iRight + PANE_SPACING;
            }
            return arrRects;
        }
        int iTotal = 0;
        for (const Pane& pane : arrPanes)
            iTotal += pane.cxWidth + 2 * TEXT_MARGIN + PANE_SPACING;
        int iExtra = std::max(0, iWidth - iTotal);
        int iLeft = 0;
        for (const Pane& pane : arrPanes)
        {
            int iPaneWidth = pane.cxWidth + 2 * TEXT_MARGIN;
            if ((pane.nStyle & SBPS_STRETCH) && iExtra > 0)
            {
                iPaneWidth += iExtra;
                iExtra = 0;
            }
            arrRects.emplace_back(QPoint(iLeft, iTop), QPoint(iLeft + iPaneWidth - 1, iBottom - 1));
            iLeft += iPaneWidth + PANE_SPACING;
        }
        return arrRects;
    }
};

namespace
{
class CStatusBarWidget : public QStatusBar
{
public:
    CStatusBarWidget(QWidget* pParent, std::shared_ptr<const CStatusBar::Panes> pPanes)
        : QStatusBar(pParent), m_pPanes(std::move(pPanes))
    {
        setSizeGripEnabled(false);
    }

    QSize sizeHint() const override
    {
        const int iHeight =
            std::max(m_pPanes->iMinHeight, fontMetrics().height() + 2 * (BORDER_VERTICAL + TEXT_MARGIN));
        return QSize(QStatusBar::sizeHint().width(), iHeight);
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const std::vector<QRect> arrRects = m_pPanes->Rects(width(), height());
        for (std::size_t i = 0; i < arrRects.size(); ++i)
        {
            const CStatusBar::Panes::Pane& pane = m_pPanes->arrPanes[i];
            const QRect& rect = arrRects[i];
            if (!(pane.nStyle & SBPS_NOBORDERS))
            {
                const bool bRaised = (pane.nStyle & SBPS_POPOUT) != 0;
                const QColor dark = palette().color(QPalette::Dark);
                const QColor light = palette().color(QPalette::Light);
                painter.setPen(bRaised ? light : dark);
                painter.drawLine(rect.topLeft(), rect.topRight());
                painter.drawLine(rect.topLeft(), rect.bottomLeft());
                painter.setPen(bRaised ? dark : light);
                painter.drawLine(rect.bottomLeft(), rect.bottomRight());
                painter.drawLine(rect.topRight(), rect.bottomRight());
            }
            if (pane.nStyle & SBPS_DISABLED)
                continue;
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(rect.adjusted(TEXT_MARGIN, 0, -TEXT_MARGIN, 0),
                             static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
                             ToQString(pane.strText));
        }
    }

private:
    std::shared_ptr<const CStatusBar::Panes> m_pPanes;
};

// The state an update handler gives to one pane.
class CStatusCmdUI : public CCmdUI
{
public:
    explicit CStatusCmdUI(CStatusBar* pBar) : m_pBar(pBar) {}

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        const UINT nStyle = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex),
                             bOn ? nStyle & ~SBPS_DISABLED : nStyle | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        const UINT nStyle = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex),
                             nCheck ? nStyle | SBPS_POPOUT : nStyle & ~SBPS_POPOUT);
    }
    void SetText(const char* lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }

private:
    CStatusBar* m_pBar;
};
} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CStatusBar::OnIdleUpdateCmdUI)
ON_MESSAGE(SB_SETPARTS, &CStatusBar::OnSetParts)
ON_MESSAGE(SB_GETBORDERS, &CStatusBar::OnGetBorders)
ON_MESSAGE(SB_SETMINHEIGHT, &CStatusBar::OnSetMinHeight)
ON_MESSAGE(SB_GETRECT, &CStatusBar::OnGetRect)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() : m_pPanes(std::make_shared<Panes>()) {}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd))
        pFrame->RecalcLayout();
    return TRUE;
}

QWidget* CStatusBar::CreateWidget(QWidget* pParentWidget, DWORD)
{
    return new CStatusBarWidget(pParentWidget, m_pPanes);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0)
        return FALSE;
    try
    {
        std::vector<Panes::Pane> arrPanes(static_cast<std::size_t>(nIDCount));
        for (int i = 0; i < nIDCount; ++i)
        {
            Panes::Pane& pane = arrPanes[static_cast<std::size_t>(i)];
            pane.nID = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
            pane.cxWidth = pane.nID == ID_SEPARATOR ? 0 : STATUS_PANE_DEFAULT_WIDTH;
        }
        if (!arrPanes.empty() && arrPanes.front().nID == ID_SEPARATOR)
            arrPanes.front().nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        m_pPanes->arrPanes = std::move(arrPanes);
        m_pPanes->arrEdges.clear();
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
    UpdatePanes();
    return TRUE;
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(m_pPanes->arrPanes.size());
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_pPanes->arrPanes[static_cast<std::size_t>(i)].nID == nIDFind)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_pPanes->arrPanes[static_cast<std::size_t>(nIndex)].nID
                                              : ID_SEPARATOR;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect)
        return;
    *lpRect = {0, 0, 0, 0};
    const QWidget* pWidget = GetWidget();
    if (!pWidget || nIndex < 0 || nIndex >= GetCount())
        return;
    const QRect rect = m_pPanes->Rects(pWidget->width(), pWidget->height())[static_cast<std::size_t>(nIndex)];
    *lpRect = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    CString& strText = m_pPanes->arrPanes[static_cast<std::size_t>(nIndex)].strText;
    const CString strNew = lpszNewText ? lpszNewText : "";
    if (strText == strNew)
        return TRUE;
    strText = strNew;
    if (bUpdate)
        UpdatePanes();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_pPanes->arrPanes[static_cast<std::size_t>(nIndex)].strText
                                              : CString();
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = GetPaneText(nIndex);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= GetCount())
    {
        nID = ID_SEPARATOR;
        nStyle = SBPS_NORMAL;
        cxWidth = 0;
        return;
    }
    const Panes::Pane& pane = m_pPanes->arrPanes[static_cast<std::size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxWidth;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Panes::Pane& pane = m_pPanes->arrPanes[static_cast<std::size_t>(nIndex)];
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxWidth = std::max(cxWidth, 0);
    m_pPanes->arrEdges.clear();
    UpdatePanes();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_pPanes->arrPanes[static_cast<std::size_t>(nIndex)].nStyle
                                              : SBPS_NORMAL;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    UINT& nPaneStyle = m_pPanes->arrPanes[static_cast<std::size_t>(nIndex)].nStyle;
    if (nPaneStyle == nStyle)
        return;
    nPaneStyle = nStyle;
    UpdatePanes();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
        // The bar's own handlers first; the panes are indicators, not commands, so a pane
        // without a handler keeps its state.
        if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        state.DoUpdate(pTarget, FALSE);
    }
}

LRESULT CStatusBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsWindowVisible())
        return 0;
    if (CFrameWnd* pTarget = CFrameWnd::GetParentFrameOf(this))
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CStatusBar::OnSetParts(WPARAM wParam, LPARAM lParam)
{
    const int* pEdges = reinterpret_cast<const int*>(lParam);
    if (!pEdges || wParam == 0 || wParam > MAX_PARTS || wParam > m_pPanes->arrPanes.size())
        return FALSE;
    m_pPanes->arrEdges.assign(pEdges, pEdges + wParam);
    UpdatePanes();
    return TRUE;
}

LRESULT CStatusBar::OnGetBorders(WPARAM, LPARAM lParam)
{
    int* pBorders = reinterpret_cast<int*>(lParam);
    if (!pBorders)
        return FALSE;
    pBorders[0] = BORDER_HORIZONTAL;
    pBorders[1] = BORDER_VERTICAL;
    pBorders[2] = PANE_SPACING;
    return TRUE;
}

LRESULT CStatusBar::OnSetMinHeight(WPARAM wParam, LPARAM)
{
    m_pPanes->iMinHeight = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFF));
    if (QWidget* pWidget = GetWidget())
        pWidget->updateGeometry();
    return 0;
}

LRESULT CStatusBar::OnGetRect(WPARAM wParam, LPARAM lParam)
{
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    if (!pRect || wParam >= m_pPanes->arrPanes.size())
        return FALSE;
    GetItemRect(static_cast<int>(wParam), pRect);
    return TRUE;
}

void CStatusBar::UpdatePanes()
{
    if (QWidget* pWidget = GetWidget())
        pWidget->update();
}
