#include "platform/ui/ListBox.h"

#include <QFocusEvent>
#include <QListWidget>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/QtText.h"
#include "platform/ui/SortedTexts.h"
#include "platform/win/LogSink.h"

namespace
{
// The list keeps what the style decided at creation, its extent and its font in the widget, so
// that they stay with the window when another object takes it over.
class CListWidget : public QListWidget
{
public:
    CListWidget(QWidget* pParent, DWORD dwStyle) : QListWidget(pParent), m_dwStyle(dwStyle)
    {
        setSelectionMode((dwStyle & LBS_MULTIPLESEL)   ? QAbstractItemView::MultiSelection
                         : (dwStyle & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy((dwStyle & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        QObject::connect(this, &QListWidget::itemSelectionChanged, this,
                         [this]
                         {
                             if (m_nSilent == 0 && (m_dwStyle & LBS_NOTIFY))
                                 NotifyParent(LBN_SELCHANGE);
                         });
        QObject::connect(this, &QListWidget::itemDoubleClicked, this,
                         [this]
                         {
                             if (m_dwStyle & LBS_NOTIFY)
                                 NotifyParent(LBN_DBLCLK);
                         });
    }

    bool IsMultipleSelection() const { return (m_dwStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool IsSorted() const { return (m_dwStyle & LBS_SORT) != 0; }

    void ApplyExtent()
    {
        QScrollBar* pBar = horizontalScrollBar();
        pBar->setRange(0, std::max(0, m_nExtent - viewport()->width()));
        pBar->setPageStep(viewport()->width());
    }

    const DWORD m_dwStyle;
    int m_nExtent = 0;
    HFONT m_hFont = nullptr;
    // Above 0 while the program changes the selection.
    int m_nSilent = 0;

protected:
    void focusOutEvent(QFocusEvent* pEvent) override
    {
        QListWidget::focusOutEvent(pEvent);
        if (m_dwStyle & LBS_NOTIFY)
            NotifyParent(LBN_KILLFOCUS);
    }

    // The list scrolls across its horizontal extent, not across its items' widths.
    void updateGeometries() override
    {
        QListWidget::updateGeometries();
        ApplyExtent();
    }

private:
    void NotifyParent(UINT nCode)
    {
        CWnd* pWnd = CWnd::FromWidget(this);
        CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
        if (pParent)
            pParent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(pWnd->GetDlgCtrlID()), nCode),
                                 reinterpret_cast<LPARAM>(pWnd->m_hWnd));
    }
};

class CSilentSelection
{
public:
    explicit CSilentSelection(CListWidget* pList) : m_pList(pList) { ++m_pList->m_nSilent; }
    ~CSilentSelection() { --m_pList->m_nSilent; }
    CSilentSelection(const CSilentSelection&) = delete;
    CSilentSelection& operator=(const CSilentSelection&) = delete;

private:
    CListWidget* m_pList;
};

CListWidget* List(const CWnd* pWnd)
{
    return dynamic_cast<CListWidget*>(pWnd->GetWidget());
}

QListWidgetItem* Item(const CWnd* pWnd, int nIndex)
{
    const CListWidget* pList = List(pWnd);
    return pList && nIndex >= 0 && nIndex < pList->count() ? pList->item(nIndex) : nullptr;
}

int InsertItem(CListWidget* pList, int nIndex, LPCTSTR lpszItem)
{
    try
    {
        const CSilentSelection silent(pList);
        auto* pItem = new QListWidgetItem(ToQString(lpszItem ? lpszItem : ""));
        pItem->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
        if (nIndex < 0)
            nIndex = pList->IsSorted() ? SortedTextIndex(
                                             pList->count(),
                                             [pList](int i) { return pList->item(i)->text(); }, pItem->text())
                                       : pList->count();
        pList->insertItem(nIndex, pItem);
        return nIndex;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CListBox::InsertString] Out of memory");
        return LB_ERRSPACE;
    }
}
} // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, dwStyle, rect, pParentWnd, nID, nullptr);
}

BOOL CListBox::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                        LPVOID lpParam)
{
    return CWnd::CreateEx(dwExStyle, "LISTBOX", "", dwStyle | WS_CHILD, rect, pParentWnd, nID, lpParam);
}

QWidget* CListBox::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    return new CListWidget(pParentWidget, dwStyle);
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    CListWidget* pList = List(this);
    return pList ? InsertItem(pList, -1, lpszItem) : LB_ERR;
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    CListWidget* pList = List(this);
    if (!pList || nIndex < -1 || nIndex > pList->count())
        return LB_ERR;
    return InsertItem(pList, nIndex < 0 ? pList->count() : nIndex, lpszItem);
}

int CListBox::DeleteString(UINT nIndex)
{
    CListWidget* pList = List(this);
    if (!pList || nIndex >= static_cast<UINT>(pList->count()))
        return LB_ERR;
    const CSilentSelection silent(pList);
    // Qt would select a neighbour of a deleted current item; the other items keep their selection.
    std::vector<QListWidgetItem*> arrSelected;
    for (QListWidgetItem* pItem : pList->selectedItems())
        if (pList->row(pItem) != static_cast<int>(nIndex))
            arrSelected.push_back(pItem);
    delete pList->takeItem(static_cast<int>(nIndex));
    pList->clearSelection();
    for (QListWidgetItem* pItem : arrSelected)
        pItem->setSelected(true);
    return pList->count();
}

void CListBox::ResetContent()
{
    if (CListWidget* pList = List(this))
    {
        const CSilentSelection silent(pList);
        pList->clear();
    }
}

int CListBox::GetCount() const
{
    const CListWidget* pList = List(this);
    return pList ? pList->count() : LB_ERR;
}

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    const QListWidgetItem* pItem = Item(this, nIndex);
    if (!pItem || !lpszBuffer)
        return LB_ERR;
    const CString strText = FromQString(pItem->text());
    std::memcpy(lpszBuffer, strText.GetString(), static_cast<size_t>(strText.GetLength()) + 1);
    return strText.GetLength();
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    const QListWidgetItem* pItem = Item(this, nIndex);
    rString = pItem ? FromQString(pItem->text()) : CString();
}

int CListBox::GetTextLen(int nIndex) const
{
    const QListWidgetItem* pItem = Item(this, nIndex);
    return pItem ? FromQString(pItem->text()).GetLength() : LB_ERR;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    const QListWidgetItem* pItem = Item(this, nIndex);
    return pItem ? static_cast<DWORD_PTR>(pItem->data(Qt::UserRole).toULongLong())
                 : static_cast<DWORD_PTR>(LB_ERR);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidgetItem* pItem = Item(this, nIndex);
    if (!pItem)
        return LB_ERR;
    pItem->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(dwItemData));
    return 0;
}

int CListBox::GetCurSel() const
{
    const CListWidget* pList = List(this);
    if (!pList)
        return LB_ERR;
    if (pList->IsMultipleSelection())
        return pList->currentRow() >= 0 ? pList->currentRow() : LB_ERR;
    const QList<QListWidgetItem*> arrSelected = pList->selectedItems();
    return arrSelected.isEmpty() ? LB_ERR : pList->row(arrSelected.front());
}

int CListBox::SetCurSel(int nSelect)
{
    CListWidget* pList = List(this);
    if (!pList || pList->IsMultipleSelection() || nSelect < -1 || nSelect >= pList->count())
        return LB_ERR;
    const CSilentSelection silent(pList);
    if (nSelect < 0)
    {
        pList->clearSelection();
        pList->setCurrentRow(-1);
        return LB_ERR;
    }
    pList->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    return nSelect;
}

int CListBox::GetSel(int nIndex) const
{
    const QListWidgetItem* pItem = Item(this, nIndex);
    return pItem ? (pItem->isSelected() ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    CListWidget* pList = List(this);
    if (!pList || !pList->IsMultipleSelection() || nIndex < -1 || nIndex >= pList->count())
        return LB_ERR;
    const CSilentSelection silent(pList);
    for (int i = nIndex < 0 ? 0 : nIndex; i < (nIndex < 0 ? pList->count() : nIndex + 1); ++i)
        pList->item(i)->setSelected(bSelect != FALSE);
    return 0;
}

int CListBox::GetSelCount() const
{
    const CListWidget* pList = List(this);
    if (!pList || !pList->IsMultipleSelection())
        return LB_ERR;
    return static_cast<int>(pList->selectedItems().size());
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const
{
    const CListWidget* pList = List(this);
    if (!pList || !pList->IsMultipleSelection() || (!rgIndex && nMaxItems > 0))
        return LB_ERR;
    int nWritten = 0;
    for (int i = 0; i < pList->count() && nWritten < nMaxItems; ++i)
        if (pList->item(i)->isSelected())
            rgIndex[nWritten++] = i;
    return nWritten;
}

int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem)
{
    CListWidget* pList = List(this);
    if (!pList || !pList->IsMultipleSelection() || nFirstItem < 0 || nLastItem < nFirstItem)
        return LB_ERR;
    const CSilentSelection silent(pList);
    for (int i = nFirstItem; i <= nLastItem && i < pList->count(); ++i)
        pList->item(i)->setSelected(bSelect != FALSE);
    return 0;
}

int CListBox::FindStringExact(int nStartAfter, LPCTSTR lpszFind) const
{
    const CListWidget* pList = List(this);
    if (!pList || pList->count() == 0)
        return LB_ERR;
    const QString find = ToQString(lpszFind ? lpszFind : "");
    const int nCount = pList->count();
    const int nFirst = nStartAfter >= 0 && nStartAfter < nCount ? nStartAfter + 1 : 0;
    for (int i = 0; i < nCount; ++i)
    {
        const int nIndex = (nFirst + i) % nCount;
        if (QString::compare(pList->item(nIndex)->text(), find, Qt::CaseInsensitive) == 0)
            return nIndex;
    }
    return LB_ERR;
}

int CListBox::GetHorizontalExtent() const
{
    const CListWidget* pList = List(this);
    return pList ? pList->m_nExtent : 0;
}

void CListBox::SetHorizontalExtent(int cxExtent)
{
    if (CListWidget* pList = List(this))
    {
        pList->m_nExtent = std::max(0, cxExtent);
        pList->ApplyExtent();
    }
}

void CListBox::SetFont(CFont* pFont, BOOL bRedraw)
{
    CListWidget* pList = List(this);
    if (!pList)
        return;
    pList->m_hFont = pFont ? pFont->m_hObject : nullptr;
    LOGFONT font{};
    if (pFont && pFont->GetLogFont(&font))
        pList->setFont(MakeQFont(font));
    else
        pList->setFont(QFont());
    if (bRedraw)
        pList->viewport()->update();
}

CFont* CListBox::GetFont() const
{
    const CListWidget* pList = List(this);
    return pList && pList->m_hFont ? CFont::FromHandle(pList->m_hFont) : nullptr;
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int nIndex = static_cast<int>(wParam);
    switch (message)
    {
    case LB_ADDSTRING:
        return AddString(reinterpret_cast<LPCTSTR>(lParam));
    case LB_INSERTSTRING:
        return InsertString(nIndex, reinterpret_cast<LPCTSTR>(lParam));
    case LB_DELETESTRING:
        return DeleteString(static_cast<UINT>(wParam));
    case LB_RESETCONTENT:
        ResetContent();
        return 0;
    case LB_GETCOUNT:
        return GetCount();
    case LB_GETTEXT:
        return GetText(nIndex, reinterpret_cast<LPTSTR>(lParam));
    case LB_GETTEXTLEN:
        return GetTextLen(nIndex);
    case LB_GETITEMDATA:
        return static_cast<LRESULT>(GetItemData(nIndex));
    case LB_SETITEMDATA:
        return SetItemData(nIndex, static_cast<DWORD_PTR>(lParam));
    case LB_GETCURSEL:
        return GetCurSel();
    case LB_SETCURSEL:
        return SetCurSel(nIndex);
    case LB_GETSEL:
        return GetSel(nIndex);
    case LB_SETSEL:
        return SetSel(static_cast<int>(lParam), static_cast<BOOL>(wParam));
    case LB_GETSELCOUNT:
        return GetSelCount();
    case LB_GETSELITEMS:
        return GetSelItems(nIndex, reinterpret_cast<int*>(lParam));
    case LB_SELITEMRANGE:
        return SelItemRange(static_cast<BOOL>(wParam), LOWORD(lParam), HIWORD(lParam));
    case LB_FINDSTRINGEXACT:
        return FindStringExact(nIndex, reinterpret_cast<LPCTSTR>(lParam));
    case LB_GETHORIZONTALEXTENT:
        return GetHorizontalExtent();
    case LB_SETHORIZONTALEXTENT:
        SetHorizontalExtent(nIndex);
        return 0;
    case WM_SETFONT:
        SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)), static_cast<BOOL>(lParam));
        return 0;
    case WM_GETFONT:
    {
        const CListWidget* pList = List(this);
        return pList ? reinterpret_cast<LRESULT>(pList->m_hFont) : 0;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
