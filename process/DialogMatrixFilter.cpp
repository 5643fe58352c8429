#include "process/DialogMatrixFilter.h"

#include <new>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "process/ConvolutionFile.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr int EDIT_WIDTH = 30;
constexpr int EDIT_HEIGHT = 12;
constexpr int EDIT_LEFT = 320;
constexpr int EDIT_TOP = 40;

UINT EditId(int row, int column)
{
    return IDC_EDIT_MAT00 + static_cast<UINT>(row * CDialogMatrixFilter::SIDE + column);
}

CString Lower(CString text)
{
    text.MakeLower();
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogMatrixFilter, CDialogResizing)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SELECTION, &CDialogMatrixFilter::OnSelectionChange)
ON_CONTROL(CBN_EDITCHANGE, IDC_COMBO_SELECTION, &CDialogMatrixFilter::OnNameEdited)
ON_COMMAND(IDC_BUTTON_MATRIX_SAVE, &CDialogMatrixFilter::OnSave)
ON_COMMAND(IDC_BUTTON_MATRIX_REMOVE, &CDialogMatrixFilter::OnRemove)
ON_COMMAND(IDC_BUTTON_MATRIX_FILTER, &CDialogMatrixFilter::OnFilter)
ON_COMMAND(IDC_BUTTON_MATRIX_OK, &CDialogMatrixFilter::OnMatrixOk)
END_MESSAGE_MAP()

CDialogMatrixFilter::CDialogMatrixFilter(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_MATRIX_FILTER, pParent), m_mxKernel(SIDE, SIDE)
{
    m_mxKernel.Fill(0.0);
    std::vector<UnitItem_t> arrItems = {
        {"Static", "RAW DATA", SS_CENTER, 5, 5, 150, 10, IDC_STATIC},
        {"Static", "FILTERED DATA", SS_CENTER, 160, 5, 150, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 5, 18, 150, 150, IDC_BUTTON_IMAGESTMRAWDATA},
        {"Button", "", BS_OWNERDRAW, 160, 18, 150, 150, IDC_BUTTON_IMAGESTMFILTEREDDATA},
        {"ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, EDIT_LEFT, 18, 110, 80, IDC_COMBO_SELECTION},
        {"Button", "Save", WS_TABSTOP | WS_DISABLED, EDIT_LEFT + 114, 17, 40, 14, IDC_BUTTON_MATRIX_SAVE},
        {"Button", "Remove", WS_TABSTOP | WS_DISABLED, EDIT_LEFT + 114, 33, 40, 14, IDC_BUTTON_MATRIX_REMOVE},
        {"Button", "FILTER", WS_TABSTOP, EDIT_LEFT, 120, 60, 16, IDC_BUTTON_MATRIX_FILTER},
        {"Button", "OK", WS_TABSTOP, EDIT_LEFT, 152, 50, 14, IDC_BUTTON_MATRIX_OK},
        {"Button", "Cancel", WS_TABSTOP, EDIT_LEFT + 56, 152, 50, 14, IDCANCEL},
    };
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            arrItems.push_back({"Edit", "", WS_TABSTOP | WS_DISABLED, EDIT_LEFT + c * (EDIT_WIDTH + 2),
                                EDIT_TOP + 12 + r * (EDIT_HEIGHT + 2), EDIT_WIDTH, EDIT_HEIGHT,
                                EditId(r, c)});
    SetTemplateInDialogUnits(EDIT_LEFT + SIDE * (EDIT_WIDTH + 2) + 5, 175, arrItems);
    for (auto& pEdit : m_arrEdits)
        pEdit = std::make_unique<CNumericEdit>(this);
}

CDialogMatrixFilter::~CDialogMatrixFilter()
{
    m_previewRaw.SetGraph(nullptr);
    m_previewFiltered.SetGraph(nullptr);
}

void CDialogMatrixFilter::SetImage(const CImageSTM* pImage)
{
    m_previewRaw.SetGraph(nullptr);
    m_pSource.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    if (pImage && !m_pSource)
        LogMessage("[CDialogMatrixFilter::SetImage] No memory for a copy of the image");
    if (m_hWnd)
    {
        m_previewRaw.SetGraph(m_pSource.get());
        m_previewRaw.Refresh(FALSE, TRUE);
    }
}

void CDialogMatrixFilter::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMAGESTMRAWDATA, m_previewRaw);
    DDX_Control(pDX, IDC_BUTTON_IMAGESTMFILTEREDDATA, m_previewFiltered);
}

BOOL CDialogMatrixFilter::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
        {
            CString name;
            name.Format("Matrix %d,%d", r, c);
            GetEdit(r, c)->SubclassEdit(static_cast<int>(EditId(r, c)), this, true, 4, 2, true, 0.0, name);
        }
    CComboBox* pCombo = GetCombo();
    CConvolutionFile* pFile = GetConvolutionFile();
    if (pCombo && pFile)
    {
        for (int i = 0; i < pFile->GetCount(); ++i)
            pCombo->AddString(pFile->GetMatrices()[i].m_strName);
        int index = pFile->FindMatrix(DEFAULT_MATRIX);
        if (index < 0 && pFile->GetCount() > 0)
            index = 0;
        if (index >= 0)
        {
            pCombo->SetCurSel(index);
            OnSelectionChange();
        }
    }
    for (CButtonPreview* pPreview : {&m_previewRaw, &m_previewFiltered})
    {
        pPreview->InitPreview();
        SIZE removed = {};
        pPreview->MakeSquare(&removed);
    }
    m_previewRaw.SetGraph(m_pSource.get());
    m_previewRaw.Refresh(FALSE, TRUE);
    EnableItem(IDC_BUTTON_MATRIX_SAVE, FALSE);
    EnableItem(IDC_BUTTON_MATRIX_REMOVE, FALSE);
    EnableEditing(FALSE);
    return TRUE;
}

CComboBox* CDialogMatrixFilter::GetCombo()
{
    return dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_SELECTION));
}

CString CDialogMatrixFilter::GetComboText()
{
    CString text;
    if (CComboBox* pCombo = GetCombo())
        pCombo->GetWindowText(text);
    return text;
}

bool CDialogMatrixFilter::IsNameTaken(const CString& name)
{
    CComboBox* pCombo = GetCombo();
    if (!pCombo)
        return false;
    const CString lower = Lower(name);
    for (int i = 0; i < pCombo->GetCount(); ++i)
    {
        CString entry;
        pCombo->GetLBText(i, entry);
        if (Lower(entry).Find(lower) == 0)
            return true;
    }
    return false;
}

void CDialogMatrixFilter::EnableItem(int nID, BOOL bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable);
}

void CDialogMatrixFilter::EnableEditing(BOOL bEnable)
{
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            EnableItem(static_cast<int>(EditId(r, c)), bEnable);
}

void CDialogMatrixFilter::ShowKernel()
{
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            if (GetEdit(r, c)->m_hWnd)
                GetEdit(r, c)->SetValue(
                    r < m_mxKernel.GetHeight() && c < m_mxKernel.GetWidth() ? m_mxKernel[r][c] : 0.0);
}

void CDialogMatrixFilter::ReadKernel()
{
    m_mxKernel.SetSize(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            m_mxKernel[r][c] = GetEdit(r, c)->GetValue();
}

void CDialogMatrixFilter::LoadMatrix(const CString& name)
{
    CConvolutionFile* pFile = GetConvolutionFile();
    if (!pFile)
        return;
    const int index = pFile->FindMatrix(name);
    if (index < 0)
        return;
    CString found;
    pFile->GetMatrix(index, &m_mxKernel, &found);
    ShowKernel();
    // The matrices shipped with the program stay.
    EnableItem(IDC_BUTTON_MATRIX_REMOVE,
               pFile->HasDefault(name, CConvolutionFile::KEY_VALUES) ? FALSE : TRUE);
}

void CDialogMatrixFilter::OnSelectionChange()
{
    CComboBox* pCombo = GetCombo();
    if (!pCombo || pCombo->GetCurSel() < 0)
        return;
    CString name;
    pCombo->GetLBText(pCombo->GetCurSel(), name);
    LoadMatrix(name);
}

void CDialogMatrixFilter::OnNameEdited()
{
    const CString name = GetComboText();
    const BOOL bNew = !name.IsEmpty() && !IsNameTaken(name) ? TRUE : FALSE;
    EnableItem(IDC_BUTTON_MATRIX_SAVE, bNew);
    EnableEditing(bNew);
}

void CDialogMatrixFilter::OnSave()
{
    const CString name = GetComboText();
    CComboBox* pCombo = GetCombo();
    CConvolutionFile* pFile = GetConvolutionFile();
    if (name.IsEmpty() || !pCombo || !pFile)
        return;
    if (IsNameTaken(name))
    {
        ShowMessageBox(MESSAGE_NAME_TAKEN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ReadKernel();
    pFile->AddMatrix(name, m_mxKernel);
    pCombo->SetCurSel(pCombo->AddString(name));
    LoadMatrix(name);
    EnableItem(IDC_BUTTON_MATRIX_SAVE, FALSE);
    EnableEditing(FALSE);
}

void CDialogMatrixFilter::OnRemove()
{
    const CString name = GetComboText();
    CComboBox* pCombo = GetCombo();
    CConvolutionFile* pFile = GetConvolutionFile();
    if (name.IsEmpty() || !pCombo || !pFile || pFile->FindMatrix(name) < 0 ||
        pFile->HasDefault(name, CConvolutionFile::KEY_VALUES))
        return;
    if (ShowMessageBox(QUESTION_REMOVE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    pFile->RemoveMatrix(name);
    int removed = -1;
    for (int i = 0; i < pCombo->GetCount() && removed < 0; ++i)
    {
        CString entry;
        pCombo->GetLBText(i, entry);
        if (entry == name)
            removed = i;
    }
    if (removed < 0)
        return;
    pCombo->DeleteString(static_cast<UINT>(removed));
    if (pCombo->GetCount() > 0)
    {
        pCombo->SetCurSel(removed > 0 ? removed - 1 : 0);
        OnSelectionChange();
    }
    else
    {
        pCombo->SetWindowText("");
        EnableItem(IDC_BUTTON_MATRIX_REMOVE, FALSE);
    }
}

void CDialogMatrixFilter::OnFilter()
{
    if (!m_pSource)
        return;
    CZoltWaitCursor wait;
    UpdateData(TRUE);
    ReadKernel();
    m_previewFiltered.SetGraph(nullptr);
    m_pResult.reset(m_pSource->ConvolveMatrix(m_mxKernel));
    if (!m_pResult)
        LogMessage("[CDialogMatrixFilter::OnFilter] The image could not be filtered");
    m_previewFiltered.SetGraph(m_pResult.get());
    m_previewFiltered.Refresh(FALSE, TRUE);
}

void CDialogMatrixFilter::OnMatrixOk()
{
    EndDialog(IDOK);
}
