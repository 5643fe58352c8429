#include "data/ImageSTMSelectDialog.h"

#include <algorithm>

#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "foundation/FormattedString.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT PREVIEW_IDS[CImageSTMSelectDialog::SLOTS] = {IDC_IM1, IDC_IM2, IDC_IM3, IDC_IM4, IDC_IM5,
                                                            IDC_IM6, IDC_IM7, IDC_IM8, IDC_IM9, IDC_IM10};
constexpr UINT TOGGLE_IDS[CImageSTMSelectDialog::SLOTS] = {IDC_T1, IDC_T2, IDC_T3, IDC_T4, IDC_T5,
                                                           IDC_T6, IDC_T7, IDC_T8, IDC_T9, IDC_T10};
// Dialog units of the two rows of slots: the previews' top, then the toggles' top.
constexpr int SLOT_X[5] = {10, 75, 140, 205, 270};
constexpr int ROW_PREVIEW_Y[2] = {10, 120};
constexpr int ROW_TOGGLE_Y[2] = {75, 185};

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    std::vector<CDialog::UnitItem_t> arrItems;
    for (int slot = 0; slot < CImageSTMSelectDialog::SLOTS; ++slot)
    {
        const int x = SLOT_X[slot % 5];
        const int row = slot / 5;
        arrItems.push_back(
            {"Button", "", BS_OWNERDRAW | WS_DISABLED, x, ROW_PREVIEW_Y[row], 60, 60, PREVIEW_IDS[slot]});
        arrItems.push_back({"Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, x, ROW_TOGGLE_Y[row],
                            60, 40, TOGGLE_IDS[slot]});
    }
    arrItems.push_back({"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 84, 230, 60, 15, IDOK});
    arrItems.push_back({"Button", "Cancel", WS_TABSTOP, 162, 230, 60, 15, IDCANCEL});
    arrItems.push_back({"Button", "Select all", WS_TABSTOP, 243, 230, 60, 15, IDC_BUTTON_STM_SELECT_ALL});
    arrItems.push_back({"ScrollBar", "", SBS_VERT, 340, 10, 10, 215, IDC_SCROLLBAR1});
    return arrItems;
}

// A toggle names its image by the plain text of the image's formatted title.
CString ToggleCaption(const CGraph* pGraph)
{
    return CFormattedString(pGraph->GetTitle(), false).GetPlainText();
}
} // namespace

BEGIN_MESSAGE_MAP(CImageSTMSelectDialog, CDialogResizing)
ON_COMMAND(IDC_BUTTON_STM_SELECT_ALL, &CImageSTMSelectDialog::OnSelectAll)
ON_MESSAGE(WM_VSCROLL, &CImageSTMSelectDialog::OnVScrollMessage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CImageSTMSelectDialog::CImageSTMSelectDialog(const CArray<CGraph*>& candidates, CWnd* pParentWnd,
                                             BOOL bMultiple, BOOL bFirstIsReference)
    : CDialogResizing(IDD_SELECT_SPMIMAGE, pParentWnd), m_bMultiple(bMultiple),
      m_bFirstIsReference(bFirstIsReference)
{
    SetTemplateInDialogUnits(359, 250, TemplateItems());
    m_iCount = std::min(candidates.GetSize(), MAX_CANDIDATES);
    m_arrCandidates.assign(candidates.GetData(), candidates.GetData() + m_iCount);
    if (m_bMultiple)
        m_pTicked.assign(static_cast<size_t>(m_iCount), 0);
    FillPreviews(FALSE);
}

CImageSTMSelectDialog::~CImageSTMSelectDialog()
{
    EmptyPreviews();
}

int CImageSTMSelectDialog::CheckEnoughImages(CString text)
{
    if (m_iCount < 2)
        ShowMessageBox(text.IsEmpty() ? CString(NOT_ENOUGH_IMAGES_TEXT) : text, MB_ICONHAND);
    return m_iCount;
}

CGraph* CImageSTMSelectDialog::GetFirstSelectedImage() const
{
    return m_arrSelected.IsEmpty() ? nullptr : m_arrSelected[0];
}

const std::vector<CView*>& CImageSTMSelectDialog::GetViewsOfSelectedImages(CDocTemplate* pTemplate)
{
    m_pViews.clear();
    for (int i = 0; i < m_arrSelected.GetSize(); ++i)
    {
        CView* pView = FindViewOfGraph(m_arrSelected[i]);
        const CDocument* pDocument = pView ? pView->GetDocument() : nullptr;
        if (pDocument && pDocument->GetDocTemplate() == pTemplate)
            m_pViews.push_back(pView);
    }
    return m_pViews;
}

void CImageSTMSelectDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    for (int slot = 0; slot < SLOTS; ++slot)
    {
        DDX_Control(pDX, TOGGLE_IDS[slot], m_ctrlToggle[slot]);
        DDX_Control(pDX, PREVIEW_IDS[slot], m_ctrlPreview[slot]);
    }
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_SCROLLBAR1, m_ctrlScroll);
}

BOOL CImageSTMSelectDialog::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("SPM IMAGE Selection");
    m_ctrlScroll.SetScrollRange(0, std::max(m_iCount - 1, 0) / SLOTS);
    m_ctrlScroll.SetScrollPos(0);
    m_iPage = 0;
    for (CButtonPreview& preview : m_ctrlPreview)
    {
        preview.InitPreview();
        SIZE removed{};
        preview.MakeSquare(&removed);
    }
    for (int slot = 0; slot < std::min(m_iCount, SLOTS); ++slot)
        if (const CGraph* pGraph = m_ctrlPreview[slot].GetGraph())
            m_ctrlToggle[slot].SetWindowText(ToggleCaption(pGraph));
    m_btnOK.EnableWindow(FALSE);
    if (m_bFirstIsReference)
        m_ctrlToggle[0].SetCheck(BST_CHECKED);
    if (CWnd* pSelectAll = GetDlgItem(IDC_BUTTON_STM_SELECT_ALL))
        pSelectAll->EnableWindow(m_bMultiple);
    return TRUE;
}

int CImageSTMSelectDialog::SlotOfToggle(UINT nID)
{
    const UINT* pEnd = TOGGLE_IDS + SLOTS;
    const UINT* pFound = std::find(TOGGLE_IDS, pEnd, nID);
    return pFound == pEnd ? -1 : static_cast<int>(pFound - TOGGLE_IDS);
}

BOOL CImageSTMSelectDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int slot = SlotOfToggle(LOWORD(wParam));
    if (slot < 0 || HIWORD(wParam) != BN_CLICKED)
        return CDialogResizing::OnCommand(wParam, lParam);
    const int item = slot + SLOTS * m_iPage;
    if (item >= m_iCount)
    {
        m_ctrlToggle[slot].SetCheck(BST_UNCHECKED);
        return TRUE;
    }
    if (item == 0 && m_bFirstIsReference)
    {
        m_ctrlToggle[0].SetCheck(BST_CHECKED);
        return TRUE;
    }
    if (m_bMultiple)
    {
        m_pTicked[item] = m_pTicked[item] ? 0 : 1;
        UpdateOK();
        return TRUE;
    }
    m_arrSelected.RemoveAll();
    m_arrSelected.Add(m_arrCandidates[item]);
    m_iSelectedIndex = item;
    EndDialog(IDOK);
    return TRUE;
}

void CImageSTMSelectDialog::UpdateOK()
{
    const bool bAny = std::find(m_pTicked.begin(), m_pTicked.end(), 1) != m_pTicked.end();
    m_btnOK.EnableWindow(bAny ? TRUE : FALSE);
}

void CImageSTMSelectDialog::OnSelectAll()
{
    if (!m_bMultiple)
        return;
    for (int item = m_bFirstIsReference ? 1 : 0; item < m_iCount; ++item)
        m_pTicked[item] = 1;
    for (int slot = 0; slot < SLOTS && slot + SLOTS * m_iPage < m_iCount; ++slot)
        m_ctrlToggle[slot].SetCheck(BST_CHECKED);
    m_btnOK.EnableWindow(TRUE);
}

void CImageSTMSelectDialog::OnOK()
{
    if (!m_bMultiple)
    {
        EndDialog(IDCANCEL);
        return;
    }
    m_arrSelected.RemoveAll();
    if (m_bFirstIsReference && m_iCount > 0)
        m_pTicked[0] = 1;
    for (int item = 0; item < m_iCount; ++item)
        if (m_pTicked[item])
            m_arrSelected.Add(m_arrCandidates[item]);
    EndDialog(m_arrSelected.IsEmpty() ? IDCANCEL : IDOK);
}

LRESULT CImageSTMSelectDialog::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    const int last = std::max(m_iCount - 1, 0) / SLOTS;
    if (last == 0 || reinterpret_cast<HWND>(lParam) != m_ctrlScroll.m_hWnd)
        return 0;
    int page = m_iPage;
    switch (LOWORD(wParam))
    {
    case SB_LINEUP:
    case SB_PAGELEFT:
        page = std::max(page - 1, 0);
        break;
    case SB_LINEDOWN:
    case SB_PAGERIGHT:
        page = std::min(page + 1, last);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        page = std::clamp(static_cast<int>(static_cast<short>(HIWORD(wParam))), 0, last);
        break;
    default:
        return 0;
    }
    m_ctrlScroll.SetScrollPos(page);
    if (page != m_iPage)
    {
        m_iPage = page;
        for (CButton& toggle : m_ctrlToggle)
        {
            toggle.SetWindowText("");
            toggle.SetCheck(BST_UNCHECKED);
        }
        EmptyPreviews();
        FillPreviews(TRUE);
    }
    if (m_iPage == 0 && m_bFirstIsReference)
        m_ctrlToggle[0].SetCheck(BST_CHECKED);
    Invalidate();
    UpdateWindow();
    return 0;
}

BOOL CImageSTMSelectDialog::FillPreviews(BOOL bShow)
{
    for (int slot = 0; slot < SLOTS; ++slot)
    {
        const int item = slot + SLOTS * m_iPage;
        if (item >= m_iCount)
            break;
        CGraph* pCopy = CGraph::CreateCopy(m_arrCandidates[item]);
        if (!pCopy || !m_ctrlPreview[slot].SetGraph(pCopy))
        {
            delete pCopy;
            ShowMessageBox(NO_MEMORY_TEXT, MB_ICONHAND);
            EmptyPreviews();
            return FALSE;
        }
        if (!bShow)
            continue;
        m_ctrlToggle[slot].SetWindowText(ToggleCaption(pCopy));
        if (m_bMultiple)
            m_ctrlToggle[slot].SetCheck(m_pTicked[item] ? BST_CHECKED : BST_UNCHECKED);
        m_ctrlPreview[slot].InitPreview();
        m_ctrlPreview[slot].Invalidate();
    }
    return TRUE;
}

void CImageSTMSelectDialog::EmptyPreviews()
{
    for (CButtonPreview& preview : m_ctrlPreview)
        if (preview.GetGraph())
            preview.DeleteGraph();
}

void CImageSTMSelectDialog::OnDestroy()
{
    EmptyPreviews();
    for (CButton& toggle : m_ctrlToggle)
        if (toggle.GetSafeHwnd())
            toggle.SetCheck(BST_UNCHECKED);
    CDialogResizing::OnDestroy();
}
