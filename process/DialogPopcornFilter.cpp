#include "process/DialogPopcornFilter.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr double DEFAULT_CUTOFF = 3.0;
constexpr double DEFAULT_WINDOW = 7.0;
// The cutoff steps by a factor of 1.1.
constexpr double CUTOFF_STEP = 0.1;
} // namespace

BEGIN_MESSAGE_MAP(CDialogPopcornFilter, CDialogResizing)
ON_COMMAND(IDC_BUTTON_GO, &CDialogPopcornFilter::OnGo)
ON_COMMAND(IDC_BUTTON_UNDO, &CDialogPopcornFilter::OnUndo)
ON_COMMAND(IDC_RADIO_CORRLOCAL, &CDialogPopcornFilter::OnLocal)
ON_COMMAND(IDC_RADIO_CORRGLOBAL, &CDialogPopcornFilter::OnGlobal)
ON_COMMAND(IDC_BUTTON_POPCORN_OK, &CDialogPopcornFilter::OnPopcornOk)
ON_MESSAGE(WM_VSCROLL, &CDialogPopcornFilter::OnVScrollMessage)
END_MESSAGE_MAP()

CDialogPopcornFilter::CDialogPopcornFilter(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_POPCORN_FILTER, pParent)
{
    const std::vector<UnitItem_t> arrItems = {
        {"Static", "Actual", SS_CENTER, 5, 5, 150, 10, IDC_STATIC},
        {"Static", "New", SS_CENTER, 160, 5, 150, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 5, 18, 150, 150, IDC_BUTTON_STM0},
        {"Button", "", BS_OWNERDRAW, 160, 18, 150, 150, IDC_BUTTON_STM1},
        {"Button", "Local", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 320, 18, 50, 10, IDC_RADIO_CORRLOCAL},
        {"Button", "Global", BS_AUTORADIOBUTTON, 375, 18, 50, 10, IDC_RADIO_CORRGLOBAL},
        {"Static", "Cutoff:", 0, 320, 38, 40, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 362, 36, 40, 12, IDC_EDIT_CUTTOFF},
        {"ScrollBar", "", SBS_VERT, 403, 36, 10, 12, IDC_SPIN_CUTTOFF},
        {"Static", "Window:", 0, 320, 56, 40, 10, IDC_STATIC_WINDOW},
        {"Edit", "", WS_TABSTOP, 362, 54, 40, 12, IDC_EDIT_WINDOW},
        {"ScrollBar", "", SBS_VERT, 403, 54, 10, 12, IDC_SPIN_WINDOW},
        {"Static", "Apply to:", 0, 320, 74, 40, 10, IDC_STATIC_APPLYTO},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 362, 72, 50, 60, IDC_COMBO_APPLYTO},
        {"Static", "Number :", 0, 320, 94, 40, 10, IDC_STATIC},
        {"Static", "0 ", 0, 362, 94, 50, 10, IDC_STATICVAR_NUMBER},
        {"Button", "Go", WS_TABSTOP, 320, 112, 45, 14, IDC_BUTTON_GO},
        {"Button", "Undo", WS_TABSTOP, 370, 112, 45, 14, IDC_BUTTON_UNDO},
        {"Button", "OK", WS_TABSTOP, 320, 154, 45, 14, IDC_BUTTON_POPCORN_OK},
        {"Button", "Cancel", WS_TABSTOP, 370, 154, 45, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(420, 175, arrItems);
}

CDialogPopcornFilter::~CDialogPopcornFilter()
{
    m_previewPrevious.SetGraph(nullptr);
    m_previewCurrent.SetGraph(nullptr);
}

std::unique_ptr<CImageSTM> CDialogPopcornFilter::Copy(const CImageSTM* pImage)
{
    std::unique_ptr<CImageSTM> pCopy(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    if (pImage && !pCopy)
        LogMessage("[CDialogPopcornFilter] No memory for a copy of the image");
    return pCopy;
}

void CDialogPopcornFilter::SetImage(const CImageSTM* pImage)
{
    m_previewPrevious.SetGraph(nullptr);
    m_previewCurrent.SetGraph(nullptr);
    m_listImages.clear();
    m_listParameters.clear();
    m_pCurrent = Copy(pImage);
    if (!m_pCurrent)
    {
        m_pPrevious.reset();
        return;
    }
    m_listImages.push_back(Copy(m_pCurrent.get()));
    m_listParameters.push_back({0});
    m_pPrevious = Copy(m_pCurrent.get());
}

CImageSTM* CDialogPopcornFilter::GetResult() const
{
    return Copy(m_pCurrent.get()).release();
}

void CDialogPopcornFilter::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_STM0, m_previewPrevious);
    DDX_Control(pDX, IDC_BUTTON_STM1, m_previewCurrent);
}

BOOL CDialogPopcornFilter::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_APPLYTO)))
    {
        for (const char* pszItem : {"X-Y", "X", "Y"})
            pCombo->AddString(pszItem);
        pCombo->SetCurSel(APPLY_XY);
    }
    m_iCorrelation = MODE_LOCAL;
    CheckDlgButton(IDC_RADIO_CORRLOCAL, 1);
    CheckDlgButton(IDC_RADIO_CORRGLOBAL, 0);
    m_pEditCutoff = std::make_unique<CNumericEdit>(this);
    m_pEditCutoff->SubclassEdit(IDC_EDIT_CUTTOFF, this, false, 4, 4, true, DEFAULT_CUTOFF, "Cutoff");
    m_pEditCutoff->SetSteps(1, CUTOFF_STEP, CUTOFF_STEP, CUTOFF_STEP);
    m_pEditWindow = std::make_unique<CNumericEdit>(this);
    m_pEditWindow->SubclassEdit(IDC_EDIT_WINDOW, this, false, 5, 0, true, DEFAULT_WINDOW, "Window");
    m_pEditWindow->SetMinimum(1.0, true);
    m_pEditWindow->SetSteps(0, 1.0, 1.0, 1.0);
    EnableLocalControls();
    for (CButtonPreview* pPreview : {&m_previewPrevious, &m_previewCurrent})
    {
        pPreview->InitPreview();
        SIZE removed = {};
        pPreview->MakeSquare(&removed);
    }
    RefreshPreviews();
    return TRUE;
}

void CDialogPopcornFilter::ReadControls()
{
    if (!m_hWnd)
        return;
    m_iCorrelation = IsDlgButtonChecked(IDC_RADIO_CORRGLOBAL) ? MODE_GLOBAL : MODE_LOCAL;
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_APPLYTO)))
        m_iApplyTo = std::max(pCombo->GetCurSel(), APPLY_XY);
}

void CDialogPopcornFilter::EnableLocalControls()
{
    const BOOL bLocal = m_iCorrelation == MODE_LOCAL ? TRUE : FALSE;
    for (int nID :
         {IDC_EDIT_WINDOW, IDC_SPIN_WINDOW, IDC_STATIC_WINDOW, IDC_COMBO_APPLYTO, IDC_STATIC_APPLYTO})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bLocal);
}

void CDialogPopcornFilter::RefreshPreviews()
{
    for (CImageSTM* pImage : {m_pPrevious.get(), m_pCurrent.get()})
        if (pImage)
            pImage->FreeBitmapBits();
    m_previewPrevious.SetGraph(m_pPrevious.get());
    m_previewCurrent.SetGraph(m_pCurrent.get());
    if (m_hWnd)
    {
        m_previewPrevious.Refresh(FALSE, TRUE);
        m_previewCurrent.Refresh(FALSE, TRUE);
        SetDlgItemText(IDC_STATICVAR_NUMBER, m_strNumber);
    }
}

void CDialogPopcornFilter::OnLocal()
{
    ReadControls();
    EnableLocalControls();
}

void CDialogPopcornFilter::OnGlobal()
{
    ReadControls();
    EnableLocalControls();
}

LRESULT CDialogPopcornFilter::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    CWnd* pBar = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    const UINT nCode = LOWORD(wParam);
    if (!pBar || (nCode != SB_LINEUP && nCode != SB_LINEDOWN))
        return 0;
    CNumericEdit* pEdit = pBar->GetDlgCtrlID() == IDC_SPIN_CUTTOFF  ? m_pEditCutoff.get()
                          : pBar->GetDlgCtrlID() == IDC_SPIN_WINDOW ? m_pEditWindow.get()
                                                                    : nullptr;
    // The upper arrow raises the value.
    if (pEdit)
        pEdit->Step(nCode == SB_LINEUP);
    ReadControls();
    return 0;
}

void CDialogPopcornFilter::OnGo()
{
    if (!m_pCurrent)
        return;
    CZoltWaitCursor wait;
    m_pPrevious = Copy(m_pCurrent.get());
    m_listImages.push_back(Copy(m_pCurrent.get()));
    m_listParameters.push_back({std::atoi(m_strNumber.GetString())});
    ReadControls();
    const double cutoff = m_pEditCutoff ? m_pEditCutoff->GetValue() : DEFAULT_CUTOFF;
    int n = 0;
    if (m_iCorrelation == MODE_GLOBAL)
        n = m_pCurrent->GlobalPopcorn(cutoff);
    else
    {
        const int w = static_cast<int>(m_pEditWindow ? m_pEditWindow->GetValue() : DEFAULT_WINDOW);
        const int columns = m_iApplyTo == APPLY_Y ? 1 : w;
        const int rows = m_iApplyTo == APPLY_X ? 1 : w;
        n = m_pCurrent->LocalPopcorn(cutoff, columns, rows);
    }
    m_strNumber.Format("%d ", n);
    RefreshPreviews();
}

void CDialogPopcornFilter::OnUndo()
{
    if (m_listImages.empty())
        return;
    m_pCurrent = std::move(m_listImages.back());
    m_listImages.pop_back();
    m_strNumber.Format("%d ", m_listParameters.back().iCount);
    m_listParameters.pop_back();
    m_pPrevious = Copy(m_listImages.empty() ? m_pCurrent.get() : m_listImages.back().get());
    RefreshPreviews();
}

void CDialogPopcornFilter::OnPopcornOk()
{
    EndDialog(IDOK);
}
