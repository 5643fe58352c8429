#include "view/DialogLayers.h"

#include "data/GraphicLayer.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerGrid.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/GraphicLayerLithoCurvesPosition.h"
#include "data/GraphicLayerProfiles.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace
{
CDialogLayers::ParameterLayerEditor_t g_parameterLayerEditor = nullptr;

bool StartsWithNoCase(CString text, CString start)
{
    text.MakeLower();
    start.MakeLower();
    return text.Left(start.GetLength()) == start;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogLayers, CZoltDialog)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_LAYER_ACTIVE, &CDialogLayers::OnSelchangeLayer)
ON_COMMAND(IDC_LAYER_VISIBLE, &CDialogLayers::OnLayerVisible)
ON_COMMAND(IDC_BUTTON_DELETE_LAYER, &CDialogLayers::OnDeleteLayer)
ON_COMMAND(IDC_BUTTON_EDIT_LAYER, &CDialogLayers::OnEditLayer)
END_MESSAGE_MAP()

void CDialogLayers::SetParameterLayerEditor(ParameterLayerEditor_t editor)
{
    g_parameterLayerEditor = editor;
}

CDialogLayers::ParameterLayerEditor_t CDialogLayers::GetParameterLayerEditor()
{
    return g_parameterLayerEditor;
}

CDialogLayers::CDialogLayers(CArray<CGraphicLayer*>* pLayers, CWnd* pOwner)
    : CZoltDialog(IDD_DIALOG_LAYERS, pOwner), m_pLayers(pLayers), m_pOwner(pOwner)
{
    SetTemplateInDialogUnits(
        186, 43,
        {{"Static", "Layer: ", 0, 7, 9, 24, 8, IDC_STATIC},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 33, 7, 90, 100, IDC_COMBO_LAYER_ACTIVE},
         {"Button", "Visible", BS_AUTOCHECKBOX | WS_TABSTOP, 129, 8, 50, 10, IDC_LAYER_VISIBLE},
         {"Button", "Edit Layer", WS_TABSTOP, 7, 24, 50, 14, IDC_BUTTON_EDIT_LAYER},
         {"Button", "Delete Layer", WS_TABSTOP, 61, 24, 50, 14, IDC_BUTTON_DELETE_LAYER},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 115, 24, 32, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 150, 24, 32, 14, IDCANCEL}});
}

CDialogLayers::~CDialogLayers() = default;

void CDialogLayers::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_DELETE_LAYER, m_buttonDelete);
    DDX_Control(pDX, IDC_COMBO_LAYER_ACTIVE, m_comboLayers);
    if (pDX->m_bSaveAndValidate)
        m_bVisible = IsDlgButtonChecked(IDC_LAYER_VISIBLE) == BST_CHECKED;
    else
        CheckDlgButton(IDC_LAYER_VISIBLE, m_bVisible ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CDialogLayers::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    FillLayerList();
    return TRUE;
}

void CDialogLayers::FillLayerList()
{
    m_comboLayers.ResetContent();
    for (int i = 0; m_pLayers && i < m_pLayers->GetSize(); ++i)
    {
        CString entry;
        entry.Format("%d: ", i);
        if (const CGraphicLayer* pLayer = m_pLayers->GetAt(i))
            entry += pLayer->GetName();
        m_comboLayers.AddString(entry);
    }
    m_comboLayers.SetCurSel(0);
    OnSelchangeLayer();
}

CGraphicLayer* CDialogLayers::GetSelectedLayer() const
{
    // The list is unsorted: an entry's position is its layer's index.
    const int index = m_comboLayers.GetCurSel();
    if (!m_pLayers || index < 0 || index >= m_pLayers->GetSize())
        return nullptr;
    return m_pLayers->GetAt(index);
}

void CDialogLayers::OnSelchangeLayer()
{
    UpdateData(TRUE);
    const CGraphicLayer* pLayer = GetSelectedLayer();
    if (!pLayer)
        return;
    m_bVisible = pLayer->IsActive();
    if (CWnd* pEdit = GetDlgItem(IDC_BUTTON_EDIT_LAYER))
        pEdit->ShowWindow(StartsWithNoCase(pLayer->m_strName, LAYER_NAME_PARAMETER) ? SW_SHOW : SW_HIDE);
    UpdateData(FALSE);
}

void CDialogLayers::OnLayerVisible()
{
    UpdateData(TRUE);
    if (CGraphicLayer* pLayer = GetSelectedLayer())
        pLayer->SetActive(m_bVisible);
    RefreshContours();
    InvalidateOwner();
}

const char* CDialogLayers::DeleteRefusal(const CGraphicLayer* pLayer)
{
    if (dynamic_cast<const CGraphicLayerImageSTM*>(pLayer))
        return MESSAGE_IMAGE;
    if (dynamic_cast<const CGraphicLayerScalebar*>(pLayer))
        return MESSAGE_SCALEBAR;
    if (dynamic_cast<const CGraphicLayerContours*>(pLayer))
        return MESSAGE_CONTOURS;
    if (dynamic_cast<const CGraphicLayerGrid*>(pLayer))
        return MESSAGE_GRID;
    // The curves window draws its marks from this layer and keeps no other.
    if (dynamic_cast<const CGraphicLayerLithoCurvesPosition*>(pLayer))
        return MESSAGE_CURVES_POSITION;
    return nullptr;
}

void CDialogLayers::OnDeleteLayer()
{
    const int index = m_comboLayers.GetCurSel();
    CGraphicLayer* pLayer = GetSelectedLayer();
    if (!pLayer)
        return;
    if (const char* pszRefusal = DeleteRefusal(pLayer))
    {
        ShowMessage(pszRefusal);
        return;
    }
    if (pLayer->m_strName == LAYER_NAME_PROFILES)
        if (auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer))
            if (auto* pWindow = dynamic_cast<CCurveView*>(pProfiles->GetProfileWindow()))
            {
                // The window must not keep the layer destroyed below; a cancel re-points it.
                pWindow->SetProfileLayer(nullptr);
                m_arrWindowsToClose.Add(pWindow);
            }
    if (auto* pView = dynamic_cast<CSTMView*>(m_pOwner); pView && pView->GetCurrentProfile() == pLayer)
        pView->SetCurrentProfile(nullptr);
    m_pLayers->RemoveAt(index);
    delete pLayer;
    FillLayerList();
    InvalidateOwner();
}

void CDialogLayers::OnEditLayer()
{
    auto* pView = dynamic_cast<CSTMView*>(m_pOwner);
    CGraphicLayer* pLayer = GetSelectedLayer();
    if (!pView || !pLayer || !g_parameterLayerEditor)
        return;
    if (!g_parameterLayerEditor(pLayer, pView, pView->GetGraph()))
        return;
    pView->Invalidate(TRUE);
    pView->UpdateWindow();
    // The editor may have renamed the layer or taken it away.
    FillLayerList();
}

void CDialogLayers::RefreshContours()
{
    for (int i = 0; m_pLayers && i < m_pLayers->GetSize(); ++i)
        if (auto* pContours = dynamic_cast<CGraphicLayerContours*>(m_pLayers->GetAt(i)))
            if (CImageSTM* pImage = pContours->GetImage())
                pImage->SetRedraw(TRUE);
}

void CDialogLayers::InvalidateOwner()
{
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->Invalidate(TRUE);
}

void CDialogLayers::OnOK()
{
    for (CCurveView* pWindow : m_arrWindowsToClose)
    {
        pWindow->UnlinkAll();
        pWindow->SetProfileLayer(nullptr);
        if (pWindow->GetSafeHwnd())
            pWindow->SendMessage(WM_CURVE_UNLINK_PROFILE, 0, 0);
    }
    m_arrWindowsToClose.RemoveAll();
    InvalidateOwner();
    CZoltDialog::OnOK();
}

void CDialogLayers::OnCancel()
{
    RefreshContours();
    InvalidateOwner();
    CZoltDialog::OnCancel();
}
