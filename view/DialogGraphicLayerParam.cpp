#include "view/DialogGraphicLayerParam.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayerParam.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Document.h"
#include "resources/Resource.h"
#include "view/STMView.h"

namespace
{
constexpr const char* VALUE_TYPES[] = {"Text", "Number (integer)", "Number (real)", "Magnitude"};
constexpr const char* HIDDEN_SECTION = "zzz";
constexpr const char* FORBIDDEN = ";:|";
} // namespace

BEGIN_MESSAGE_MAP(CDialogGraphicLayerParam, CDialogResizing)
ON_COMMAND(IDC_RADIO_PARAM_FIXED, &CDialogGraphicLayerParam::OnSourceFixed)
ON_COMMAND(IDC_RADIO_PARAM_HEADER, &CDialogGraphicLayerParam::OnSourceHeader)
ON_CONTROL(EN_SETFOCUS, IDC_EDIT_PARAM_FIXED_TEXT, &CDialogGraphicLayerParam::OnSourceFixed)
ON_CONTROL(EN_CHANGE, IDC_EDIT_PARAM_FIXED_TEXT, &CDialogGraphicLayerParam::OnChanged)
ON_CONTROL(EN_CHANGE, IDC_EDIT_PARAM_LAYER_NAME, &CDialogGraphicLayerParam::OnChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_PARAM_TITLE, &CDialogGraphicLayerParam::OnSectionChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_PARAM_LABEL, &CDialogGraphicLayerParam::OnSourceHeader)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_PARAM_TYPE, &CDialogGraphicLayerParam::OnSourceHeader)
ON_COMMAND(IDC_CHECK_SHOW_PARAM_NAME, &CDialogGraphicLayerParam::OnSourceHeader)
ON_COMMAND(IDC_CHECK_PARAM_BG_TRANS, &CDialogGraphicLayerParam::OnChanged)
ON_MESSAGE(WM_PREVIEW_LBUTTONDOWN, &CDialogGraphicLayerParam::OnPicked)
ON_MESSAGE(WM_PREVIEW_LBUTTONUP, &CDialogGraphicLayerParam::OnPicked)
END_MESSAGE_MAP()

CDialogGraphicLayerParam::CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CSTMView* pView,
                                                   CImageSTM* pImage)
    : CDialogGraphicLayerParam(pLayer, pView, pView, pImage, pImage)
{
}

CDialogGraphicLayerParam::CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CView* pView,
                                                   CCommonSTMViewInterface* pLayers, CZoltImage* pSource,
                                                   const CImageSTM* pPreviewImage)
    : CDialogResizing(IDD_DIALOG_GRAPHIC_LAYER_PARAM, pView), m_pView(pView), m_pLayers(pLayers),
      m_pSource(pSource), m_bNewLayer(pLayer == nullptr), m_pLayer(pLayer)
{
    if (m_pLayer)
        m_pBackup.reset(new (std::nothrow) CGraphicLayerParam(m_pLayer));
    else if ((m_pLayer = new (std::nothrow) CGraphicLayerParam) != nullptr)
    {
        m_pLayer->SetImage(pSource && pSource->IsImageSTM() ? static_cast<CImageSTM*>(pSource) : nullptr);
        if (pSource && pSource->IsMovie())
            m_pLayer->SetSourceImage(pSource);
        m_pLayer->SetActive(TRUE);
        // The view takes the layer over; it draws at once behind the dialog.
        if (!pLayers || !pLayers->AddLayer(m_pLayer))
            m_pLayer = nullptr;
    }
    if (pPreviewImage)
    {
        m_pPreview.reset(new (std::nothrow) CImageSTM(pPreviewImage));
        if (m_pPreview)
            m_pPreview->SetPalette(pPreviewImage->GetPalette());
    }
    SetTemplateInDialogUnits(
        252, 223,
        {{"Button", "Parameter source:", BS_GROUPBOX, 5, 3, 242, 80, IDC_STATIC},
         {"Button", "Fixed text:", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 15, 60, 10,
          IDC_RADIO_PARAM_FIXED},
         {"Edit", "", WS_TABSTOP, 75, 14, 165, 12, IDC_EDIT_PARAM_FIXED_TEXT},
         {"Button", "Image header:", BS_AUTORADIOBUTTON | WS_TABSTOP, 10, 32, 60, 10, IDC_RADIO_PARAM_HEADER},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 75, 31, 165, 100,
          IDC_COMBO_PARAM_TITLE},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 75, 47, 165, 100,
          IDC_COMBO_PARAM_LABEL},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 75, 63, 80, 80, IDC_COMBO_PARAM_TYPE},
         {"Button", "Show parameter name", BS_AUTOCHECKBOX | WS_TABSTOP, 160, 64, 85, 10,
          IDC_CHECK_SHOW_PARAM_NAME},
         {"Button", "Appearance:", BS_GROUPBOX, 5, 86, 242, 112, IDC_STATIC},
         {"Static", "Layer name:", 0, 10, 99, 45, 10, IDC_STATIC_PARAM_LAYER_NAME},
         {"Edit", "", WS_TABSTOP, 58, 98, 80, 12, IDC_EDIT_PARAM_LAYER_NAME},
         {"Button", "Proportional size", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 116, 80, 10,
          IDC_CHECK_PARAM_LAYER_FONT_PROP_SIZE},
         {"Button", "Transparent", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 130, 80, 10, IDC_CHECK_PARAM_BG_TRANS},
         {"Static", "Position:", 0, 145, 99, 40, 10, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 145, 110, 95, 84, IDC_BUTTON_PARAM_LAYER_POS},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 203, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 195, 203, 50, 14, IDCANCEL}});
}

CDialogGraphicLayerParam::~CDialogGraphicLayerParam()
{
    m_picker.SetGraph(nullptr);
}

bool CDialogGraphicLayerParam::EditLayer(CGraphicLayer* pLayer, CSTMView* pView, CGraph* pGraph)
{
    auto* pParam = dynamic_cast<CGraphicLayerParam*>(pLayer);
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    if (!pParam || !pView || !pImage)
        return false;
    CDialogGraphicLayerParam dialog(pParam, pView, pImage);
    dialog.DoModal();
    return true;
}

void CDialogGraphicLayerParam::AddTargetView(CSTMView* pView)
{
    if (pView && pView != m_pView)
        m_arrTargets.push_back(pView);
}

void CDialogGraphicLayerParam::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_PARAM_LAYER_POS, m_picker);
}

CString CDialogGraphicLayerParam::ComboText(int nID) const
{
    CString text;
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(nID));
    if (pCombo && pCombo->GetCurSel() >= 0)
        pCombo->GetLBText(pCombo->GetCurSel(), text);
    return text;
}

void CDialogGraphicLayerParam::FillKeys()
{
    auto* pKeys = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PARAM_LABEL));
    if (!pKeys)
        return;
    pKeys->ResetContent();
    CImageHeader* pHeader = m_pSource ? m_pSource->GetHeader() : nullptr;
    if (pHeader)
    {
        const CStringsArray keys = pHeader->GetSectionKeys(ComboText(IDC_COMBO_PARAM_TITLE));
        for (int i = 0; i < keys.GetSize(); ++i)
            pKeys->AddString(keys[i]);
    }
    pKeys->SetCurSel(0);
}

BOOL CDialogGraphicLayerParam::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(m_bNewLayer ? CAPTION_NEW : CAPTION_EDIT);
    auto* pSections = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PARAM_TITLE));
    auto* pTypes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PARAM_TYPE));
    if (CImageHeader* pHeader = m_pSource ? m_pSource->GetHeader() : nullptr; pHeader && pSections)
    {
        const CStringsArray sections = pHeader->GetSections();
        for (int i = 0; i < sections.GetSize(); ++i)
            if (sections[i] != HIDDEN_SECTION)
                pSections->AddString(sections[i]);
        pSections->SetCurSel(0);
    }
    for (const char* pszType : VALUE_TYPES)
        if (pTypes)
            pTypes->AddString(pszType);
    if (pTypes)
        pTypes->SetCurSel(0);
    if (m_pLayer)
    {
        if (m_bNewLayer)
            m_pLayer->SetFixedText("Zolt");
        m_iSource = m_pLayer->GetSource() == 1 ? 1 : 0;
        if (m_iSource == 1 && pSections && pSections->SelectString(-1, m_pLayer->GetSection()) < 0)
            pSections->SetCurSel(0);
        FillKeys();
        if (auto* pKeys = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PARAM_LABEL));
            pKeys && m_iSource == 1 && pKeys->SelectString(-1, m_pLayer->GetKey()) < 0)
            pKeys->SetCurSel(0);
        if (pTypes)
            pTypes->SetCurSel(std::clamp(m_pLayer->GetValueType(), 0, 3));
        SetDlgItemText(IDC_EDIT_PARAM_FIXED_TEXT, m_pLayer->GetFixedText());
        SetDlgItemText(IDC_EDIT_PARAM_LAYER_NAME, m_pLayer->GetTitle());
        CheckDlgButton(IDC_CHECK_SHOW_PARAM_NAME, m_pLayer->IsShowName() ? 1 : 0);
        CheckDlgButton(IDC_CHECK_PARAM_BG_TRANS, m_pLayer->IsTransparent() ? 1 : 0);
        CheckDlgButton(IDC_CHECK_PARAM_LAYER_FONT_PROP_SIZE, m_pLayer->IsProportionalFontSize() ? 1 : 0);
        m_picker.m_ptMarker = m_pLayer->GetPosition();
    }
    SetSource(m_iSource);
    m_picker.SetGraph(m_pPreview.get());
    m_picker.m_crMarker = m_pLayer ? m_pLayer->GetTextColor() : RGB(0, 0, 0);
    m_picker.SetBoxSize(0.1, 0.1);
    SIZE removed = {};
    m_picker.MakeSquare(&removed);
    m_picker.m_bShowMarker = true;
    m_picker.InitPreview();
    m_picker.Refresh(FALSE, TRUE);
    m_bInitialised = true;
    ApplyLive();
    return TRUE;
}

void CDialogGraphicLayerParam::SetSource(int iSource)
{
    m_iSource = iSource;
    CheckDlgButton(IDC_RADIO_PARAM_FIXED, iSource == 0 ? 1 : 0);
    CheckDlgButton(IDC_RADIO_PARAM_HEADER, iSource == 1 ? 1 : 0);
    if (m_pLayer)
        m_pLayer->ClearWords();
}

void CDialogGraphicLayerParam::OnSourceFixed()
{
    SetSource(0);
    ApplyLive();
}

void CDialogGraphicLayerParam::OnSourceHeader()
{
    SetSource(1);
    ApplyLive();
}

void CDialogGraphicLayerParam::OnSectionChanged()
{
    FillKeys();
    OnSourceHeader();
}

void CDialogGraphicLayerParam::OnChanged()
{
    ApplyLive();
}

LRESULT CDialogGraphicLayerParam::OnPicked(WPARAM, LPARAM)
{
    ApplyLive();
    return 0;
}

void CDialogGraphicLayerParam::ApplyToLayer()
{
    if (!m_pLayer)
        return;
    CString text;
    GetDlgItemText(IDC_EDIT_PARAM_LAYER_NAME, text);
    m_pLayer->SetTitle(text);
    m_pLayer->SetSource(m_iSource);
    if (m_iSource == 0)
    {
        GetDlgItemText(IDC_EDIT_PARAM_FIXED_TEXT, text);
        m_pLayer->SetFixedText(text);
    }
    else
    {
        m_pLayer->SetSection(ComboText(IDC_COMBO_PARAM_TITLE));
        m_pLayer->SetKey(ComboText(IDC_COMBO_PARAM_LABEL));
        m_pLayer->SetShowName(IsDlgButtonChecked(IDC_CHECK_SHOW_PARAM_NAME) != 0);
    }
    auto* pTypes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PARAM_TYPE));
    m_pLayer->SetValueType(pTypes ? std::max(0, pTypes->GetCurSel()) : 0);
    m_pLayer->SetTransparent(IsDlgButtonChecked(IDC_CHECK_PARAM_BG_TRANS) != 0);
    if (!CButtonPreviewWithTools::IsNone(m_picker.m_ptMarker))
        m_pLayer->SetPosition(m_picker.m_ptMarker);
    const bool bProportional = IsDlgButtonChecked(IDC_CHECK_PARAM_LAYER_FONT_PROP_SIZE) != 0;
    m_pLayer->SetProportionalFontSize(bProportional);
    if (bProportional && m_pView)
    {
        // A window without width keeps the proportion it had.
        CRect rcClient;
        m_pView->GetClientRect(&rcClient);
        if (rcClient.Width() > 0)
            m_pLayer->SetFontProportion(std::abs(m_pLayer->GetFont().lfHeight) /
                                        static_cast<double>(rcClient.Width()));
    }
}

void CDialogGraphicLayerParam::ApplyLive()
{
    if (!m_bInitialised)
        return;
    ApplyToLayer();
    if (m_pView && m_pView->m_hWnd)
    {
        m_pView->Invalidate(TRUE);
        m_pView->UpdateWindow();
    }
}

void CDialogGraphicLayerParam::OnOK()
{
    CString fixed;
    CString name;
    GetDlgItemText(IDC_EDIT_PARAM_FIXED_TEXT, fixed);
    GetDlgItemText(IDC_EDIT_PARAM_LAYER_NAME, name);
    if (m_iSource == 0 && fixed.FindOneOf(FORBIDDEN) >= 0)
    {
        ShowMessage(MESSAGE_FIXED_TEXT);
        return;
    }
    if (name.FindOneOf(FORBIDDEN) >= 0)
    {
        ShowMessage(MESSAGE_LAYER_NAME);
        return;
    }
    ApplyToLayer();
    if (m_pView && m_pView->GetDocument())
        m_pView->GetDocument()->SetModifiedFlag(TRUE);
    for (CSTMView* pTarget : m_arrTargets)
    {
        auto* pCopy = m_pLayer ? new (std::nothrow) CGraphicLayerParam(m_pLayer) : nullptr;
        if (!pCopy || !pTarget->GetImage())
        {
            delete pCopy;
            continue;
        }
        pCopy->SetImage(pTarget->GetImage());
        pCopy->SetActive(TRUE);
        if (!pTarget->AddLayer(pCopy))
            continue;
        pTarget->Invalidate(TRUE);
        pTarget->UpdateWindow();
        if (pTarget->GetDocument())
            pTarget->GetDocument()->SetModifiedFlag(TRUE);
    }
    EndDialog(IDOK);
}

void CDialogGraphicLayerParam::OnCancel()
{
    if (m_bNewLayer && m_pLayer && m_pView)
    {
        // Exactly the layer this dialog made goes.
        if (m_pLayers && m_pLayers->RemoveLayer(m_pLayer))
            delete m_pLayer;
        m_pLayer = nullptr;
    }
    else if (m_pLayer && m_pBackup)
    {
        m_pLayer->CopyFrom(*m_pBackup);
        m_pLayer->SetActive(m_pBackup->IsActive());
    }
    if (m_pView && m_pView->m_hWnd)
        m_pView->Invalidate(TRUE);
    EndDialog(IDCANCEL);
}
