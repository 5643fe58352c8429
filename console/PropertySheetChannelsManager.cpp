#include "console/PropertySheetChannelsManager.h"

#include <algorithm>
#include <map>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManager.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "console/DialogChannelsManager.h"
#include "console/PropertyPageChannelsManager.h"
#include "console/PropertySheetChannelsManagerInput.h"
#include "console/PropertySheetChannelsManagerOutput.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CPropertySheetChannelsManager, CWnd)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_CHANNELS_MANAGER_PAGE_SAVED, &CPropertySheetChannelsManager::OnPageSaved)
END_MESSAGE_MAP()

namespace
{
// The tree's levels of a caption.
std::vector<CString> CaptionLevels(const CString& strCaption)
{
    std::vector<CString> arrLevels;
    int iStart = 0;
    for (int iAt = strCaption.Find("::"); iAt >= 0; iAt = strCaption.Find("::", iStart))
    {
        arrLevels.push_back(strCaption.Mid(iStart, iAt - iStart));
        iStart = iAt + 2;
    }
    arrLevels.push_back(strCaption.Mid(iStart));
    return arrLevels;
}
} // namespace

CPropertySheetChannelsManager::CPropertySheetChannelsManager() = default;

CPropertySheetChannelsManager::~CPropertySheetChannelsManager()
{
    // The pages' windows are the sheet's children: they go before it.
    m_arrRemovedPages.clear();
    m_arrPages.clear();
    if (GetSafeHwnd())
        DestroyWindow();
}

CWnd* CPropertySheetChannelsManager::Make(int iKind)
{
    std::unique_ptr<CPropertySheetChannelsManager> pSheet;
    switch (iKind)
    {
    case CHANNELS_MANAGER_SHEET_STANDARD:
    case CHANNELS_MANAGER_SHEET_JUMPING_PLUS:
    case CHANNELS_MANAGER_SHEET_RETRACE:
        pSheet = std::make_unique<CPropertySheetChannelsManagerInput>(iKind);
        break;
    case CHANNELS_MANAGER_SHEET_OUTPUT:
        pSheet = std::make_unique<CPropertySheetChannelsManagerOutput>();
        break;
    default:
        LogMessage("[CPropertySheetChannelsManager::Make] No sheet of kind %d", iKind);
        return nullptr;
    }
    pSheet->BuildPages();
    return pSheet.release();
}

BOOL CPropertySheetChannelsManager::CreateSheet(CWnd* pParent)
{
    CRect rcParent;
    pParent->GetClientRect(&rcParent);
    if (!Create(nullptr, "", WS_CHILD, rcParent, pParent, 0))
        return FALSE;
    const CRect rcTree(0, 0, TREE_WIDTH, rcParent.Height());
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                           TVS_LINESATROOT,
                       rcTree, this, IDC_TREE_CHANNELS_MANAGER) ||
        !m_emptyNode.Create("", WS_CHILD, CRect(TREE_WIDTH + 8, 8, rcParent.Width(), 40), this,
                            IDC_STATIC_CHANNELS_MANAGER_EMPTY_NODE))
        return FALSE;
    // Without its pictures the tree keeps the folder icons.
    if (MakeTreeImages())
        m_tree.SetImageList(&m_treeImages, TVSIL_NORMAL);
    RefreshTree();
    if (!m_arrPages.empty())
        ShowActivePage(m_pActivePage ? m_pActivePage : m_arrPages.front().get());
    return TRUE;
}

bool CPropertySheetChannelsManager::MakeTreeImages()
{
    constexpr int SIZE = 16;
    constexpr COLORREF MASK = RGB(0, 128, 128);
    CDC dc;
    CBitmap strip;
    if (!dc.CreateCompatibleDC(nullptr) || !strip.CreateBitmap(2 * SIZE, SIZE, 1, 32, nullptr))
        return false;
    CBitmap* pOld = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 2 * SIZE, SIZE, MASK);
    // The folder: its tab, then its body.
    dc.FillSolidRect(1, 3, 6, 2, RGB(0xC8, 0x96, 0x28));
    dc.FillSolidRect(1, 5, 14, 9, RGB(0xF0, 0xC8, 0x50));
    // The channel: a trace on a dark screen.
    dc.FillSolidRect(SIZE + 1, 2, 14, 12, RGB(0x1E, 0x28, 0x5A));
    CPen trace(PS_SOLID, 1, RGB(0x50, 0xF0, 0x50));
    CPen* pOldPen = dc.SelectObject(&trace);
    constexpr POINT TRACE[] = {{2, 10}, {4, 5}, {6, 10}, {8, 5}, {10, 10}, {12, 5}, {14, 10}};
    dc.MoveTo(SIZE + TRACE[0].x, TRACE[0].y);
    for (const POINT& point : TRACE)
        dc.LineTo(SIZE + point.x, point.y);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOld);
    return m_treeImages.Create(SIZE, SIZE, ILC_COLOR16 | ILC_MASK, 2, 0) &&
           m_treeImages.Add(&strip, MASK) == 0;
}

CChannelsManagerPageInterface* CPropertySheetChannelsManager::GetActiveManagerPage()
{
    return m_pActivePage;
}

void CPropertySheetChannelsManager::ReactivateActivePage()
{
    if (m_pActivePage && !m_pActivePage->IsModified())
        m_pActivePage->UpdateControls();
}

void CPropertySheetChannelsManager::StoreAllPages()
{
    // The dialog's OK reaches every page; the sheet applies once, through its active page.
    if (m_pActivePage)
        Apply(m_pActivePage);
}

void CPropertySheetChannelsManager::RefreshPages(CChannelsManagerPageInterface* pPage)
{
    if (auto* pManagerPage = dynamic_cast<CPropertyPageChannelsManager*>(pPage))
        AfterPageSaved(pManagerPage);
}

CPropertyPageChannelsManager* CPropertySheetChannelsManager::GetPage(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetPageCount() ? m_arrPages[static_cast<size_t>(iIndex)].get() : nullptr;
}

int CPropertySheetChannelsManager::FindPageByName(const CString& strName, int iStart) const
{
    for (int i = std::max(iStart, 0); i < GetPageCount(); ++i)
        if (m_arrPages[static_cast<size_t>(i)]->GetChannelName() == strName)
            return i;
    return -1;
}

std::vector<CPropertyPageChannelsManager*>
CPropertySheetChannelsManager::GetPagesByName(const CString& strName) const
{
    std::vector<CPropertyPageChannelsManager*> arrPages;
    for (const auto& pPage : m_arrPages)
        if (pPage->GetChannelName() == strName)
            arrPages.push_back(pPage.get());
    return arrPages;
}

std::vector<CPropertyPageChannelsManager*>
CPropertySheetChannelsManager::GetPagesOfChannel(const CChannel* pChannel) const
{
    std::vector<CPropertyPageChannelsManager*> arrPages;
    for (const auto& pPage : m_arrPages)
        if (pChannel && pPage->GetManagerChannel() == pChannel)
            arrPages.push_back(pPage.get());
    return arrPages;
}

CPropertyPageChannelsManager* CPropertySheetChannelsManager::AddChannelPage(CChannel* pChannel, int iUnit)
{
    std::unique_ptr<CPropertyPageChannelsManager> pNew = CreatePage(pChannel, iUnit);
    if (!pNew)
        return nullptr;
    CPropertyPageChannelsManager* pPage = pNew.get();
    pPage->UpdateCaption();
    pPage->SetDefaultUnit(pChannel && iUnit >= 0 && iUnit == pChannel->GetUnitIndex());
    m_arrPages.push_back(std::move(pNew));
    return pPage;
}

void CPropertySheetChannelsManager::SetDefaultUnitPage(CPropertyPageChannelsManager* pPage)
{
    for (CPropertyPageChannelsManager* pOther : GetPagesByName(pPage->GetChannelName()))
        pOther->SetDefaultUnit(pOther == pPage);
}

int CPropertySheetChannelsManager::Validate() const
{
    for (size_t i = 0; i < m_arrPages.size(); ++i)
        for (size_t j = i + 1; j < m_arrPages.size(); ++j)
        {
            const CPropertyPageChannelsManager& first = *m_arrPages[i];
            const CPropertyPageChannelsManager& second = *m_arrPages[j];
            if (first.GetChannelName() != second.GetChannelName())
                continue;
            if (first.GetPrimaryName() != second.GetPrimaryName())
                return NAME_OF_OTHER_PRIMARY;
            if (first.GetUnitName() == second.GetUnitName())
                return CHANNEL_EXISTS;
        }
    return 0;
}

void CPropertySheetChannelsManager::ShowValidationError(int iCode)
{
    const char* pszText = iCode == NAME_OF_OTHER_PRIMARY ? NAME_OF_OTHER_PRIMARY_TEXT
                          : iCode == CHANNEL_EXISTS      ? CHANNEL_EXISTS_TEXT
                          : iCode == UNCOVERED_PRIMARY   ? UNCOVERED_PRIMARY_TEXT
                                                         : nullptr;
    if (!pszText || m_bShowingError)
        return;
    m_bShowingError = true;
    ShowMessageBox(pszText, MB_OK | MB_ICONERROR);
    m_bShowingError = false;
}

bool CPropertySheetChannelsManager::QueryLeavePage()
{
    if (!m_pActivePage || !m_pActivePage->IsModified())
        return true;
    if (!m_pActivePage->AskSaveChanges())
        return false;
    if (GetSafeHwnd())
        PostMessage(WM_CHANNELS_MANAGER_PAGE_SAVED, reinterpret_cast<WPARAM>(m_pActivePage), 0);
    return true;
}

LRESULT CPropertySheetChannelsManager::OnPageSaved(WPARAM wParam, LPARAM /*lParam*/)
{
    auto* pPage = reinterpret_cast<CPropertyPageChannelsManager*>(wParam);
    // Only a page the sheet still holds.
    const bool bHeld = std::any_of(m_arrPages.begin(), m_arrPages.end(),
                                   [pPage](const auto& pHeld) { return pHeld.get() == pPage; });
    if (bHeld)
        AfterPageSaved(pPage);
    return 0;
}

void CPropertySheetChannelsManager::AfterPageSaved(CPropertyPageChannelsManager* /*pPage*/)
{
    RefreshTree();
}

bool CPropertySheetChannelsManager::Apply(CPropertyPageChannelsManager* pPage)
{
    if (pPage != m_pActivePage)
        return true;
    const CThreadDSP* pThread = GetThreadDSP();
    if (IsAnyCurveAcquisitionRunning() || (pThread && pThread->GetAction() == THREAD_DO_FORCE_CLAMP))
    {
        ShowMessageBox(RUNNING_TEXT, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CDADoc* pDoc = GetDADoc();
    if (!pDoc || !GetManager())
        return false;
    const int iWait = pDoc->WaitMutex(DADOC_MUTEX_LINE_COPY, LOCK_BOUND_MS);
    if (iWait != static_cast<int>(WAIT_OBJECT_0) && iWait != static_cast<int>(WAIT_ABANDONED))
    {
        LogMessage("[CPropertySheetChannelsManager::Apply] The channel lists stayed locked for %lu ms",
                   static_cast<unsigned long>(LOCK_BOUND_MS));
        ShowMessageBox(CDialogChannelsManager::LOCK_TEXT, MB_ICONEXCLAMATION);
        return false;
    }
    ApplyPages();
    pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    return true;
}

void CPropertySheetChannelsManager::AppendUnit(CChannel* pChannel, const CPropertyPageChannelsManager* pPage)
{
    pChannel->SetUnit(pPage->GetUnitName(), pPage->GetFactor(), pPage->GetOffset(), -1);
    if (pPage->IsDefaultUnit())
        pChannel->SetUnitIndex(pChannel->GetUnitCount() - 1);
}

void CPropertySheetChannelsManager::ApplyPages()
{
    CChannelsManager* pManager = GetManager();
    for (const auto& pOwned : m_arrPages)
    {
        CPropertyPageChannelsManager* pPage = pOwned.get();
        CChannel* pChannel = pPage->GetManagerChannel();
        if (!pChannel)
        {
            AttachNewChannel(pPage);
            continue;
        }
        // A renamed page whose channel keeps its old name on another page splits off.
        if (pPage->GetChannelName() != pChannel->GetName())
        {
            const std::vector<CPropertyPageChannelsManager*> arrSiblings = GetPagesOfChannel(pChannel);
            const bool bOldNameKept =
                std::any_of(arrSiblings.begin(), arrSiblings.end(),
                            [pPage, pChannel](const auto* pSibling) {
                                return pSibling != pPage && pSibling->GetChannelName() == pChannel->GetName();
                            });
            if (bOldNameKept)
            {
                AttachNewChannel(pPage);
                continue;
            }
        }
        CPropertyPageChannelsManager* pFirst = GetPage(FindPageByName(pPage->GetChannelName()));
        if (pFirst != pPage && pFirst && pFirst->GetManagerChannel())
        {
            CChannel* pTarget = pFirst->GetManagerChannel();
            pTarget->SetUnit(pPage->GetUnitName(), pPage->GetFactor(), pPage->GetOffset(), -1);
            if (pChannel != pTarget)
            {
                // The page joins the channel of its name; its own channel leaves the list.
                pPage->SetManagerChannel(pTarget);
                if (GetPagesOfChannel(pChannel).empty())
                    pManager->RetireChannel(pChannel);
            }
            continue;
        }
        // The first page of its name rebuilds the channel's units from its pages.
        pChannel->RemoveAllUnits();
        pChannel->SetNameAndPrimary(pPage->GetChannelName(),
                                    pManager->GetPrimaryChannel(pPage->GetPrimaryName()));
        pChannel->SetUnitName(pPage->GetUnitName(), -1);
        pChannel->SetFactor(pPage->GetFactor(), 0);
        pChannel->SetOffset(pPage->GetOffset(), 0);
    }
    for (const auto& pPage : m_arrPages)
        if (pPage->IsDefaultUnit() && pPage->GetManagerChannel())
            pPage->GetManagerChannel()->SetUnitIndex(pPage->FindUnitInManagerChannel());
    for (const auto& pRemoved : m_arrRemovedPages)
        if (CChannel* pChannel = pRemoved->GetManagerChannel();
            pChannel && GetPagesOfChannel(pChannel).empty())
        {
            pManager->RetireChannel(pChannel);
            pRemoved->SetManagerChannel(nullptr);
        }
}

bool CPropertySheetChannelsManager::AttachNewChannel(CPropertyPageChannelsManager* pPage)
{
    CPropertyPageChannelsManager* pFirst = GetPage(FindPageByName(pPage->GetChannelName()));
    if (pFirst && pFirst != pPage && pFirst->GetManagerChannel())
    {
        AppendUnit(pFirst->GetManagerChannel(), pPage);
        pPage->SetManagerChannel(pFirst->GetManagerChannel());
        return true;
    }
    CChannelsManager* pManager = GetManager();
    std::unique_ptr<CChannel> pChannel = pManager ? pManager->NewChannel() : nullptr;
    if (!pChannel)
        return false;
    pChannel->CopyFrom(*pPage->GetEditedChannel());
    pChannel->SetUnitIndex(0);
    pPage->SetManagerChannel(pChannel.get());
    pManager->AddChannel(std::move(pChannel));
    return false;
}

void CPropertySheetChannelsManager::ForgetPage(CPropertyPageChannelsManager* pPage)
{
    if (pPage->IsDefaultUnit())
        if (CPropertyPageChannelsManager* pHeir = GetPage(FindPageByName(pPage->GetChannelName())))
            pHeir->SetDefaultUnit(true);
    pPage->SetDefaultUnit(false);
}

bool CPropertySheetChannelsManager::RemoveActivePage()
{
    auto it = std::find_if(m_arrPages.begin(), m_arrPages.end(),
                           [this](const auto& pPage) { return pPage.get() == m_pActivePage; });
    if (it == m_arrPages.end())
        return false;
    const auto iIndex = it - m_arrPages.begin();
    std::unique_ptr<CPropertyPageChannelsManager> pRemoved = std::move(*it);
    m_arrPages.erase(it);
    if (const int iCode = Validate(); iCode != 0)
    {
        m_arrPages.insert(m_arrPages.begin() + iIndex, std::move(pRemoved));
        ShowValidationError(iCode);
        return false;
    }
    ForgetPage(pRemoved.get());
    if (pRemoved->GetSafeHwnd())
        pRemoved->ShowWindow(SW_HIDE);
    m_pActivePage = nullptr;
    m_arrRemovedPages.push_back(std::move(pRemoved));
    CPropertyPageChannelsManager* pNext =
        m_arrPages.empty() ? nullptr : GetPage(std::min<int>(static_cast<int>(iIndex), GetPageCount() - 1));
    m_pActivePage = pNext;
    RefreshTree();
    if (pNext && GetSafeHwnd())
        ShowActivePage(pNext);
    return true;
}

void CPropertySheetChannelsManager::RequestDefaultConfiguration(const CString& strPrimary)
{
    CWnd* pTabs = GetParent();
    auto* pDialog = dynamic_cast<CDialogChannelsManager*>(pTabs ? pTabs->GetParent() : nullptr);
    if (!pDialog)
        return;
    pDialog->SetPendingPrimary(strPrimary);
    pDialog->OnDefaultConfiguration();
}

bool CPropertySheetChannelsManager::SetActivePage(CPropertyPageChannelsManager* pPage)
{
    if (pPage == m_pActivePage)
        return true;
    if (!QueryLeavePage())
        return false;
    m_pActivePage = pPage;
    if (GetSafeHwnd())
    {
        ShowActivePage(pPage);
        RefreshTree();
    }
    return true;
}

void CPropertySheetChannelsManager::ShowActivePage(CPropertyPageChannelsManager* pPage)
{
    for (const auto& pOther : m_arrPages)
        if (pOther.get() != pPage && pOther->GetSafeHwnd())
            pOther->ShowWindow(SW_HIDE);
    m_pActivePage = pPage;
    m_emptyNode.ShowWindow(pPage ? SW_HIDE : SW_SHOW);
    if (!pPage)
        return;
    if (!pPage->GetSafeHwnd() && !pPage->CreateInSheet(this))
    {
        LogMessage("[CPropertySheetChannelsManager::ShowActivePage] The page of %s could not be made",
                   pPage->GetChannelName().GetString());
        return;
    }
    LayoutChildren();
    pPage->ShowWindow(SW_SHOW);
}

void CPropertySheetChannelsManager::LayoutChildren()
{
    if (!GetSafeHwnd())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_tree.GetSafeHwnd())
        m_tree.MoveWindow(0, 0, TREE_WIDTH, rcClient.Height());
    if (m_pActivePage && m_pActivePage->GetSafeHwnd())
        m_pActivePage->MoveWindow(TREE_WIDTH + 4, 0, std::max(0, rcClient.Width() - TREE_WIDTH - 4),
                                  rcClient.Height());
}

void CPropertySheetChannelsManager::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/)
{
    LayoutChildren();
}

void CPropertySheetChannelsManager::RefreshTree()
{
    if (!m_tree.GetSafeHwnd())
        return;
    m_bSelecting = true;
    m_tree.DeleteAllItems();
    std::map<CString, HTREEITEM> nodes;
    HTREEITEM hActive = nullptr;
    for (const auto& pPage : m_arrPages)
    {
        const std::vector<CString> arrLevels = CaptionLevels(pPage->GetCaption());
        HTREEITEM hParent = TVI_ROOT;
        CString strPath;
        for (size_t i = 0; i + 1 < arrLevels.size(); ++i)
        {
            strPath += arrLevels[i] + "::";
            auto itNode = nodes.find(strPath);
            if (itNode == nodes.end())
                itNode = nodes.emplace(strPath, m_tree.InsertItem(arrLevels[i], hParent)).first;
            hParent = itNode->second;
        }
        HTREEITEM hItem = m_tree.InsertItem(arrLevels.back(), hParent);
        m_tree.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pPage.get()));
        m_tree.SetItemImage(hItem, CHANNEL_IMAGE, CHANNEL_IMAGE);
        if (pPage.get() == m_pActivePage)
            hActive = hItem;
    }
    for (const auto& node : nodes)
        m_tree.Expand(node.second, TVE_EXPAND);
    if (hActive)
        m_tree.SelectItem(hActive);
    m_bSelecting = false;
}

BOOL CPropertySheetChannelsManager::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (wParam != IDC_TREE_CHANNELS_MANAGER || !pHeader || pHeader->code != TVN_SELCHANGED || m_bSelecting)
        return CWnd::OnNotify(wParam, lParam, pResult);
    const auto* pTree = reinterpret_cast<const NMTREEVIEW*>(lParam);
    HTREEITEM hItem = pTree->itemNew.hItem;
    auto* pPage = reinterpret_cast<CPropertyPageChannelsManager*>(m_tree.GetItemData(hItem));
    if (!pPage)
    {
        // A group node: its text asks for one of its channels. The group's name is read first:
        // leaving a modified page may apply it, and the tree is then made anew without the item.
        const CString strGroup = m_tree.GetItemText(hItem);
        if (!QueryLeavePage())
        {
            RefreshTree();
            return TRUE;
        }
        CString strText;
        strText.Format(EMPTY_NODE_TEXT, strGroup.GetString());
        m_emptyNode.SetWindowText(strText);
        for (const auto& pOther : m_arrPages)
            if (pOther->GetSafeHwnd())
                pOther->ShowWindow(SW_HIDE);
        m_emptyNode.ShowWindow(SW_SHOW);
        return TRUE;
    }
    if (!QueryLeavePage())
    {
        // The user stays on the page: the tree shows it selected again.
        RefreshTree();
        return TRUE;
    }
    ShowActivePage(pPage);
    return TRUE;
}

void CPropertySheetChannelsManager::OnDestroy()
{
    CWnd::OnDestroy();
    if (CChannelsManager* pManager = GetManager())
        pManager->NotifyChannelsChanged(true);
}
