#include "view/DialogGraphicLayerParam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayerParam.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "movies/MovView.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FontDialog.h"
#include "resources/Resource.h"
#include "view/STMView.h"

namespace
{
constexpr const char* VALUE_TYPES[] = {"Text", "Number (integer)", "Number (real)", "Magnitude"};
constexpr const char* HIDDEN_SECTION = "zzz";
constexpr const char* FORBIDDEN = ";:|";
} // namespace

COLORREF CDialogGraphicLayerParam::s_arrCustomColors[CUSTOM_COLOR_COUNT] = {};

BEGIN_MESSAGE_MAP(CDialogGraphicLayerParam, CDialogResizing)
ON_COMMAND(IDC_RADIO_PARAM_FIXED, &CDialogGraphicLayerParam::OnSourceFixed)
ON_COMMAND(IDC_RADIO_PARAM_HEADER, &CDialogGraphicLayerParam::OnSourceHeader)
ON_COMMAND(IDC_RADIO_PARAM_FILE, &CDialogGraphicLayerParam::OnSourceFile)
ON_COMMAND(IDC_BUTTON_PARAM_FILE_BROWSE, &CDialogGraphicLayerParam::OnBrowseFile)
ON_COMMAND(IDC_DELETE_LAYER, &CDialogGraphicLayerParam::OnDeleteLayer)
ON_CONTROL(EN_SETFOCUS, IDC_EDIT_PARAM_FIXED_TEXT, &CDialogGraphicLayerParam::OnSourceFixed)
ON_CONTROL(EN_CHANGE, IDC_EDIT_PARAM_FIXED_TEXT, &CDialogGraphicLayerParam::OnChanged)
ON_CONTROL(EN_CHANGE, IDC_EDIT_PARAM_LAYER_NAME, &CDialogGraphicLayerParam::OnChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_PARAM_TITLE, &CDialogGraphicLayerParam::OnSectionChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_PARAM_LABEL, &CDialogGraphicLayerParam::OnSourceHeader)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_PARAM_TYPE, &CDialogGraphicLayerParam::OnSourceHeader)
ON_COMMAND(IDC_CHECK_SHOW_PARAM_NAME, &CDialogGraphicLayerParam::OnSourceHeader)
ON_COMMAND(IDC_CHECK_PARAM_BG_TRANS, &CDialogGraphicLayerParam::OnTransparent)
ON_MESSAGE(WM_PREVIEW_LBUTTONDOWN, &CDialogGraphicLayerParam::OnPicked)
ON_MESSAGE(WM_PREVIEW_LBUTTONUP, &CDialogGraphicLayerParam::OnPicked)
ON_MESSAGE(WM_ROUND_SLIDER_MOVED, &CDialogGraphicLayerParam::OnPicked)
ON_COMMAND(IDC_BUTTON_LAYER_PARAM_FONT, &CDialogGraphicLayerParam::OnFont)
ON_COMMAND(IDC_BTN_PARAM_BG_COLOR, &CDialogGraphicLayerParam::OnBackgroundColor)
ON_MESSAGE(WM_DRAWITEM, &CDialogGraphicLayerParam::OnDrawItemMessage)
END_MESSAGE_MAP()

CDialogGraphicLayerParam::CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CSTMView* pView,
                                                   CImageSTM* pImage)
    : CDialogGraphicLayerParam(pLayer, pView, pView, pImage, nullptr)
{
}

CDialogGraphicLayerParam::CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CMovView* pView,
                                                   CImageMovie* pMovie)
    : CDialogGraphicLayerParam(pLayer, pView, pView, nullptr, pMovie)
{
}

CDialogGraphicLayerParam::CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CView* pView,
                                                   CCommonSTMViewInterface* pLayers, CImageSTM* pImage,
                                                   CImageMovie* pMovie)
    : CDialogResizing(IDD_DIALOG_GRAPHIC_LAYER_PARAM, pView), m_pView(pView), m_pLayers(pLayers),
      m_pImage(pImage), m_pMovie(pMovie), m_bNewLayer(pLayer == nullptr), m_pLayer(pLayer)
{
    if (m_pLayer)
        m_pBackup.reset(new (std::nothrow) CGraphicLayerParam(m_pLayer));
    else if ((m_pLayer = new (std::nothrow) CGraphicLayerParam) != nullptr)
    {
        m_pLayer->SetImage(pImage);
        if (pMovie)
            m_pLayer->SetSourceImage(pMovie);
        m_pLayer->SetActive(TRUE);
        // The view takes the layer over; it draws at once behind the dialog.
        if (!pLayers || !pLayers->AddLayer(m_pLayer))
            m_pLayer = nullptr;
    }
    if (pImage)
    {
        m_pPreview.reset(new (std::nothrow) CImageSTM(pImage));
        if (m_pPreview)
            m_pPreview->SetPalette(pImage->GetPalette());
    }
    else if (pMovie)
        m_pPreview = pMovie->GetCurrentFrameImage();
    SetTemplateInDialogUnits(
        252, 223,
        {{"Button", "Parameter source:", BS_GROUPBOX, 5, 3, 242, 94, IDC_STATIC},
         {"Button", "Fixed text:", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 15, 60, 10,
          IDC_RADIO_PARAM_FIXED},
         {"Edit", "", WS_TABSTOP, 75, 14, 165, 12, IDC_EDIT_PARAM_FIXED_TEXT},
         {"Button", "Image header:", BS_AUTORADIOBUTTON | WS_TABSTOP, 10, 32, 60, 10, IDC_RADIO_PARAM_HEADER},
         {"ComboBox", "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 75, 31, 165, 100,
          IDC_COMBO_PARAM_TITLE},
         {"ComboBox", "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 75, 47, 165, 100,
          IDC_COMBO_PARAM_LABEL},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 75, 63, 80, 80, IDC_COMBO_PARAM_TYPE},
         {"Button", "Show parameter name", BS_AUTOCHECKBOX | WS_TABSTOP, 160, 64, 85, 10,
          IDC_CHECK_SHOW_PARAM_NAME},
         {"Button", "Plain text file:", BS_AUTORADIOBUTTON | WS_TABSTOP, 10, 80, 60, 10,
          IDC_RADIO_PARAM_FILE},
         {"Edit", "", ES_READONLY, 75, 79, 145, 12, IDC_EDIT_PARAM_FILE_LOAD_RESULT},
         {"Button", "...", WS_TABSTOP, 224, 79, 16, 12, IDC_BUTTON_PARAM_FILE_BROWSE},
         {"Button", "Appearance:", BS_GROUPBOX, 5, 100, 242, 98, IDC_STATIC},
         {"Static", "Layer name:", 0, 10, 113, 45, 10, IDC_STATIC_PARAM_LAYER_NAME},
         {"Edit", "", WS_TABSTOP, 58, 112, 80, 12, IDC_EDIT_PARAM_LAYER_NAME},
         {"Button", "Font Settings", BS_GROUPBOX, 8, 127, 88, 44, IDC_STATIC},
         {"Button", "Font", WS_TABSTOP, 13, 138, 40, 13, IDC_BUTTON_LAYER_PARAM_FONT},
         {"Button", "Proportional size", BS_AUTOCHECKBOX | WS_TABSTOP, 13, 156, 80, 10,
          IDC_CHECK_PARAM_LAYER_FONT_PROP_SIZE},
         {"Button", "Angle", BS_GROUPBOX, 99, 127, 42, 44, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 104, 136, 32, 32, IDC_SLIDER_LAYER_PARAM_TEXT_ESC},
         {"Button", "Transparent", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 180, 55, 10, IDC_CHECK_PARAM_BG_TRANS},
         {"Static", "Background color:", 0, 66, 181, 56, 10, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 122, 179, 19, 12, IDC_BTN_PARAM_BG_COLOR},
         {"Static", "Position:", 0, 145, 104, 40, 8, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 145, 113, 95, 80, IDC_BUTTON_PARAM_LAYER_POS},
         {"Button", "Delete this layer", WS_TABSTOP, 5, 203, 70, 14, IDC_DELETE_LAYER},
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
    DDX_Control(pDX, IDC_SLIDER_LAYER_PARAM_TEXT_ESC, m_dial);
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
    CImageHeader* pHeader = GetHeader();
    const CString strSection = ComboText(IDC_COMBO_PARAM_TITLE);
    if (m_pMovie && strSection == CGraphicLayerParam::SECTION_OFFSETS)
        pKeys->AddString(CGraphicLayerParam::KEY_FRAME_OFFSET);
    else if (pHeader)
    {
        const CStringsArray keys = pHeader->GetSectionKeys(strSection);
        for (int i = 0; i < keys.GetSize(); ++i)
            pKeys->AddString(keys[i]);
        // Over a movie some keys stand for the frame's own value.
        if (m_pMovie && strSection == CGraphicLayerParam::SECTION_EVOLUTION)
        {
            if (pHeader->HasKey(strSection, "Initial Bias") && pHeader->HasKey(strSection, "Final Bias"))
                pKeys->AddString(CGraphicLayerParam::KEY_FRAME_BIAS);
            if (pHeader->HasKey(strSection, "Initial Set Point") &&
                pHeader->HasKey(strSection, "Final Set Point"))
                pKeys->AddString(CGraphicLayerParam::KEY_FRAME_SET_POINT);
            if (pHeader->HasKey(strSection, "Output Channel"))
                pKeys->AddString(CGraphicLayerParam::KEY_FRAME_OUTPUT);
        }
        else if (m_pMovie && strSection == CGraphicLayerParam::SECTION_GENERAL)
        {
            pKeys->AddString(CGraphicLayerParam::KEY_FRAME_TIME);
            const CStringsArray sections = pHeader->GetSections();
            for (int i = 0; i < sections.GetSize(); ++i)
                if (const CString name = sections[i];
                    name.GetLength() > 5 && name.Right(5).CompareNoCase(" list") == 0)
                    pKeys->AddString(CString(CGraphicLayerParam::FRAME_PREFIX) +
                                     name.Left(name.GetLength() - 5) + "}");
        }
    }
    pKeys->SetCurSel(0);
}

BOOL CDialogGraphicLayerParam::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(m_bNewLayer ? CAPTION_NEW : CAPTION_EDIT);
    auto* pSections = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PARAM_TITLE));
    auto* pTypes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PARAM_TYPE));
    if (CImageHeader* pHeader = GetHeader(); pHeader && pSections)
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
        m_iSource = std::clamp(m_pLayer->GetSource(), 0, m_pMovie ? 2 : 1);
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
    // The dial reads as the text's angle: 0 to the right, growing anticlockwise.
    m_dial.SetRange(0, 359);
    m_dial.SetZero(90);
    m_dial.SetInverted(true);
    m_dial.SetDialColor(RGB(204, 204, 204));
    m_dial.SetKnobColor(RGB(0, 0, 0));
    m_dial.SetPos(m_pLayer ? ((m_pLayer->GetAngle() % 360) + 360) % 360 : 0);
    if (!m_pMovie)
        for (const int nID :
             {IDC_RADIO_PARAM_FILE, IDC_EDIT_PARAM_FILE_LOAD_RESULT, IDC_BUTTON_PARAM_FILE_BROWSE})
            if (CWnd* pItem = GetDlgItem(nID))
                pItem->ShowWindow(SW_HIDE);
    if (!m_pMovie || m_bNewLayer)
        if (CWnd* pDelete = GetDlgItem(IDC_DELETE_LAYER))
            pDelete->ShowWindow(SW_HIDE);
    EnableBackgroundColor();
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
    CheckDlgButton(IDC_RADIO_PARAM_FILE, iSource == 2 ? 1 : 0);
    if (iSource == 2)
        return;
    if (m_pLayer)
        m_pLayer->ClearWords();
    SetDlgItemText(IDC_EDIT_PARAM_FILE_LOAD_RESULT, "");
}

void CDialogGraphicLayerParam::OnSourceFile()
{
    SetSource(2);
    ApplyLive();
}

void CDialogGraphicLayerParam::OnBrowseFile()
{
    if (!m_pLayer)
        return;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    m_strFilePath = dialog.GetPathName();
    if (!m_pLayer->LoadWordsFromFile(m_strFilePath))
        ShowMessage(CString(MESSAGE_LOAD_FAILED) + m_strFilePath);
    CString result;
    result.Format("%d lines loaded from %s", m_pLayer->GetWordCount(), dialog.GetFileName().GetString());
    SetDlgItemText(IDC_EDIT_PARAM_FILE_LOAD_RESULT, result);
    SetSource(2);
    ApplyLive();
}

void CDialogGraphicLayerParam::OnDeleteLayer()
{
    RemoveLayer();
    if (m_pView && m_pView->m_hWnd)
        m_pView->Invalidate(TRUE);
    EndDialog(LAYER_DELETED);
}

void CDialogGraphicLayerParam::RemoveLayer()
{
    // Over a movie the window's own parameter layer goes, the one its command edits.
    CGraphicLayer* pGone = m_pMovie && m_pLayers ? m_pLayers->FindLayer(LAYER_NAME_PARAMETER) : m_pLayer;
    if (pGone && m_pLayers && m_pLayers->RemoveLayer(pGone))
        delete pGone;
    m_pLayer = nullptr;
}

CImageHeader* CDialogGraphicLayerParam::GetHeader() const
{
    if (m_pImage)
        return m_pImage->GetHeader();
    return m_pMovie ? m_pMovie->GetHeader() : nullptr;
}

CString CDialogGraphicLayerParam::FrameKeyUnit(const CString& strSection, const CString& strKey) const
{
    CImageHeader* pHeader = GetHeader();
    if (!m_pMovie || !pHeader)
        return "";
    if (strSection == CGraphicLayerParam::SECTION_OFFSETS && strKey == CGraphicLayerParam::KEY_FRAME_OFFSET)
        return CImageMovie::GetOffsetDisplayUnit();
    if (strSection == CGraphicLayerParam::SECTION_GENERAL && strKey == CGraphicLayerParam::KEY_FRAME_TIME)
        return "s";
    if (strSection != CGraphicLayerParam::SECTION_EVOLUTION)
        return "";
    if (strKey == CGraphicLayerParam::KEY_FRAME_BIAS)
        return m_pMovie->GetBiasDisplayUnit();
    if (strKey == CGraphicLayerParam::KEY_FRAME_SET_POINT)
        return m_pMovie->GetSetPointDisplayUnit();
    if (strKey == CGraphicLayerParam::KEY_FRAME_OUTPUT)
    {
        const CString channel = pHeader->GetString(strSection, "Output Channel", "String", false);
        return CImageMovie::GetDisplayUnit(pHeader->GetMeasure(strSection, "Initial " + channel + " Value"),
                                           pHeader->GetMeasure(strSection, "Final " + channel + " Value"));
    }
    return "";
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

void CDialogGraphicLayerParam::OnTransparent()
{
    EnableBackgroundColor();
    ApplyLive();
}

void CDialogGraphicLayerParam::EnableBackgroundColor()
{
    if (CWnd* pSwatch = GetDlgItem(IDC_BTN_PARAM_BG_COLOR))
    {
        pSwatch->EnableWindow(IsDlgButtonChecked(IDC_CHECK_PARAM_BG_TRANS) ? FALSE : TRUE);
        pSwatch->Invalidate();
    }
}

void CDialogGraphicLayerParam::OnFont()
{
    if (!m_pLayer)
        return;
    ApplyToLayer();
    LOGFONT font = m_pLayer->GetFont();
    if (IsDlgButtonChecked(IDC_CHECK_PARAM_LAYER_FONT_PROP_SIZE) && m_pView)
    {
        // The chooser starts at the size the text has in the window.
        CRect rcClient;
        m_pView->GetClientRect(&rcClient);
        if (rcClient.Width() > 0)
            font.lfHeight = -std::lround(m_pLayer->GetFontProportion() * rcClient.Width());
    }
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    dialog.SetColor(m_pLayer->GetTextColor());
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&font);
    m_pLayer->SetFont(font);
    m_pLayer->SetTextColor(dialog.GetColor());
    m_picker.m_crMarker = dialog.GetColor();
    m_picker.Refresh(FALSE, TRUE);
    ApplyLive();
}

void CDialogGraphicLayerParam::OnBackgroundColor()
{
    if (!m_pLayer)
        return;
    CHOOSECOLORA choice;
    choice.hwndOwner = m_hWnd;
    choice.rgbResult = m_pLayer->GetBackgroundColor();
    choice.lpCustColors = s_arrCustomColors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&choice))
        return;
    m_pLayer->SetBackgroundColor(choice.rgbResult);
    if (CWnd* pSwatch = GetDlgItem(IDC_BTN_PARAM_BG_COLOR))
        pSwatch->Invalidate();
    ApplyLive();
}

LRESULT CDialogGraphicLayerParam::OnDrawItemMessage(WPARAM, LPARAM lParam)
{
    const auto* pItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!pItem || pItem->CtlID != IDC_BTN_PARAM_BG_COLOR)
        return Default();
    const CWnd* pSwatch = GetDlgItem(IDC_BTN_PARAM_BG_COLOR);
    const bool bEnabled = pSwatch && pSwatch->IsWindowEnabled();
    if (CDC* pDC = CDC::FromHandle(pItem->hDC))
        pDC->FillSolidRect(&pItem->rcItem,
                           bEnabled && m_pLayer ? m_pLayer->GetBackgroundColor() : RGB(140, 140, 140));
    return TRUE;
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
    else if (m_iSource == 1)
    {
        m_pLayer->SetSection(ComboText(IDC_COMBO_PARAM_TITLE));
        m_pLayer->SetKey(ComboText(IDC_COMBO_PARAM_LABEL));
        m_pLayer->SetShowName(IsDlgButtonChecked(IDC_CHECK_SHOW_PARAM_NAME) != 0);
    }
    else if (!m_strFilePath.IsEmpty())
        m_pLayer->LoadWordsFromFile(m_strFilePath);
    m_pLayer->SetUnit(m_iSource == 1 ? FrameKeyUnit(m_pLayer->GetSection(), m_pLayer->GetKey()) : CString());
    auto* pTypes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PARAM_TYPE));
    m_pLayer->SetValueType(pTypes ? std::max(0, pTypes->GetCurSel()) : 0);
    m_pLayer->SetTransparent(IsDlgButtonChecked(IDC_CHECK_PARAM_BG_TRANS) != 0);
    if (!CButtonPreviewWithTools::IsNone(m_picker.m_ptMarker))
        m_pLayer->SetPosition(m_picker.m_ptMarker);
    if (m_dial.GetSafeHwnd())
        m_pLayer->SetAngle(m_dial.GetPos());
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
    if (m_bNewLayer && m_pLayer && m_pLayers)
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
