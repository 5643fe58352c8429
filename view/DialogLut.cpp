#include "view/DialogLut.h"

#include <algorithm>
#include <cmath>

#include "controls/ControlHelpers.h"
#include "controls/NumericEdit.h"
#include "data/Graph.h"
#include "data/ZoltImage.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/Units.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltFileDialog.h"
#include "shell/ZoltMainFrame.h"
#include "view/CustomColors.h"
#include "view/DialogLutMerge.h"
#include "view/PaletteFiles.h"

namespace
{
constexpr const char* NAME_BRIGHTNESS = "Brightness";
constexpr const char* NAME_CONTRAST = "Contrast";
constexpr const char* NAME_INDEX = "Palette Index";
constexpr const char* SAVE_FILTER = "Palette Files (*.lut)|*.lut|All Files (*.*)|*.*||";
constexpr int STATUS_PANES = 3;
// The Save button's disk fills most of it.
constexpr double SAVE_ICON_FRACTION = 0.8;
constexpr UINT DERIVATIVE_CONTROLS[] = {IDC_RADIO_AUTO, IDC_RADIO_ZERO, IDC_DERIVATE,
                                        IDC_IC_AUTO,    IDC_IC_ZERO,    IDC_IC_SMOOTH};

// The linear map of the scroll bars, in single precision as the bars were drawn up.
float Map(double v, float a, float b, float c, float d)
{
    return c + (d - c) * (static_cast<float>(v) - a) / (b - a);
}

int Hundredths(double lfValue)
{
    return static_cast<int>(lfValue * 100.0);
}

// Checks one button of a group of radio buttons with consecutive identifiers.
void CheckRadio(CWnd* pDialog, UINT nFirst, UINT nLast, UINT nChecked)
{
    for (UINT nID = nFirst; nID <= nLast; ++nID)
        pDialog->CheckDlgButton(nID, nID == nChecked ? BST_CHECKED : BST_UNCHECKED);
}

std::unique_ptr<CSTMPalette> CopyOf(const CSTMPalette* pPalette)
{
    return pPalette ? std::make_unique<CSTMPalette>(*pPalette) : nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogLut, CDialogResizing)
ON_COMMAND(IDC_LUT_OK, &CDialogLut::OnLutOk)
ON_COMMAND(IDC_RADIO_RED, &CDialogLut::OnRadioRed)
ON_COMMAND(IDC_RADIO_GREEN, &CDialogLut::OnRadioGreen)
ON_COMMAND(IDC_RADIO_BLUE, &CDialogLut::OnRadioBlue)
ON_COMMAND(IDC_CHECK_SMOOTH, &CDialogLut::OnCheckSmooth)
ON_COMMAND(IDC_RADIO_AUTO, &CDialogLut::OnRadioAutomatic)
ON_COMMAND(IDC_RADIO_ZERO, &CDialogLut::OnRadioZero)
ON_COMMAND(IDC_RADIO_CONT, &CDialogLut::OnRadioContinuous)
ON_COMMAND(IDC_RADIO_DISC, &CDialogLut::OnRadioDiscrete)
ON_COMMAND(IDC_CHECK_INDEX, &CDialogLut::OnCheckIndex)
ON_COMMAND(IDC_IV_COLOR_BBACK, &CDialogLut::OnColorSwatch)
ON_COMMAND(IDC_BUTTON_UNDO, &CDialogLut::OnUndo)
ON_COMMAND(IDC_BUTTON_REDO, &CDialogLut::OnRedo)
ON_COMMAND(IDC_BUTTON_INVERT_PALETTE, &CDialogLut::OnInvert)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_BOX, &CDialogLut::OnSelchangeList)
ON_COMMAND(IDC_LOAD, &CDialogLut::OnChooseFolder)
ON_COMMAND(IDC_SAVE, &CDialogLut::OnSave)
ON_COMMAND(IDC_BUTTON_MERGE_LUT, &CDialogLut::OnMerge)
ON_COMMAND(IDC_BUTTON_LUT_COPY_TO_CLIPBOARD, &CDialogLut::OnCopyToClipboard)
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogLut::OnNumericChanged)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogLut::CDialogLut(CWnd* pParent, const CZoltImage* pImage, int iKind, BOOL)
    : CDialogResizing(IDD_DIALOG_LUT, pParent), m_pParent(pParent), m_iKind(iKind)
{
    if (CCommonApp* pApp = GetCommonApp())
        m_strFolder = pApp->GetLutPath();
    if (m_strFolder.IsEmpty())
        m_strFolder = CSTMPalette::GetPaletteFolder();
    m_pBrightness = std::make_unique<CNumericEdit>(this);
    m_pContrast = std::make_unique<CNumericEdit>(this);
    m_pIndex = std::make_unique<CNumericEdit>(this);
    std::copy(std::begin(PROGRAM_CUSTOM_COLORS), std::end(PROGRAM_CUSTOM_COLORS), m_arrCustomColors);
    m_curves.SetOwner(this);
    if (pImage)
    {
        m_pPreviewImage.reset(dynamic_cast<CZoltImage*>(CGraph::CreateCopy(pImage)));
        InitPalettes(pImage->GetPalette());
    }
    const DWORD radio = BS_AUTORADIOBUTTON;
    const DWORD group = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
    SetTemplateInDialogUnits(
        461, 250,
        {{"Button", "", BS_OWNERDRAW, 5, 5, 150, 150, IDC_PREVIEW_DIALOG_IMAGE},
         {"ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 5, 160, 150, 60,
          IDC_LIST_BOX},
         {"Static", NAME_BRIGHTNESS, 0, 165, 8, 45, 10, IDC_STATIC_BR},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 212, 6, 50, 12, IDC_EDIT_BRIGHTNESS},
         {"ScrollBar", "", SBS_HORZ, 265, 6, 110, 12, IDC_SCROLLBAR_BRIGHT},
         {"Static", NAME_CONTRAST, 0, 165, 24, 45, 10, IDC_STATIC},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 212, 22, 50, 12, IDC_EDIT_CONTRAST},
         {"ScrollBar", "", SBS_HORZ, 265, 22, 110, 12, IDC_SCROLLBAR_CONTRAST},
         {"Button", "Color Selection ", BS_GROUPBOX, 165, 40, 70, 52, IDC_STATIC_COLOR},
         {"Button", "Red", group, 172, 50, 50, 10, IDC_RADIO_RED},
         {"Button", "Green", radio, 172, 62, 50, 10, IDC_RADIO_GREEN},
         {"Button", "Blue", radio, 172, 74, 50, 10, IDC_RADIO_BLUE},
         {"Button", "Smooth", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 240, 44, 45, 10, IDC_CHECK_SMOOTH},
         {"Static", "", SS_OWNERDRAW, 287, 44, 10, 10, IDC_IC_SMOOTH},
         {"Button", "Derivate", BS_GROUPBOX, 240, 56, 70, 36, IDC_DERIVATE},
         {"Button", "Automatic", group, 246, 66, 50, 10, IDC_RADIO_AUTO},
         {"Static", "", SS_OWNERDRAW, 298, 66, 10, 10, IDC_IC_AUTO},
         {"Button", "Zero", radio, 246, 78, 50, 10, IDC_RADIO_ZERO},
         {"Static", "", SS_OWNERDRAW, 298, 78, 10, 10, IDC_IC_ZERO},
         {"Button", "", BS_OWNERDRAW, 165, 96, 210, 100, IDC_BUTTON_COLORLNS},
         {"Button", "Invert", WS_TABSTOP, 315, 44, 60, 14, IDC_BUTTON_INVERT_PALETTE},
         {"Button", "Undo", WS_TABSTOP, 315, 60, 60, 14, IDC_BUTTON_UNDO},
         {"Button", "Redo", WS_TABSTOP, 315, 76, 60, 14, IDC_BUTTON_REDO},
         {"Button", "Replace a palette position with other color", BS_GROUPBOX, 165, 200, 210, 24,
          IDC_STATIC_REPLACE},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 170, 209, 20, 12, IDC_IV_COLOR_BBACK},
         {"Static", "Color Index:", 0, 195, 211, 42, 10, IDC_STATIC_COLOR_INDEX},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 238, 209, 35, 12, IDC_EDIT_INDEX},
         {"Button", "Active", BS_AUTOCHECKBOX | WS_TABSTOP, 290, 210, 40, 10, IDC_CHECK_INDEX},
         {"Button", "Palette Mode", BS_GROUPBOX, 380, 5, 76, 36, IDC_STATIC_MODE},
         {"Button", "Continuous", group, 386, 15, 60, 10, IDC_RADIO_CONT},
         {"Button", "Discrete", radio, 386, 27, 60, 10, IDC_RADIO_DISC},
         {"Static", "", SS_RIGHT, 380, 46, 76, 10, IDC_STATIC_Z_MAX},
         {"Button", "", BS_OWNERDRAW, 400, 58, 36, 110, IDC_BUTTON_COLOR_SCALE},
         {"Static", "", SS_RIGHT, 380, 170, 76, 10, IDC_STATIC_Z_MIN},
         {"Static", "Selected Folder:", 0, 5, 224, 60, 10, IDC_STATIC},
         {"Edit", "", ES_READONLY | WS_BORDER, 5, 234, 135, 12, IDC_TEXT_FOLDER},
         {"Button", "...", WS_TABSTOP, 142, 234, 13, 12, IDC_LOAD},
         {"Static", "Save palette:", 0, 380, 184, 45, 10, IDC_STATIC_SAVE},
         {"Button", "Save", WS_TABSTOP, 426, 182, 30, 14, IDC_SAVE},
         {"Button", "Create new merged palette", WS_TABSTOP, 165, 230, 100, 14, IDC_BUTTON_MERGE_LUT},
         {"Button", "Copy to Clipboard", WS_TABSTOP, 270, 230, 70, 14, IDC_BUTTON_LUT_COPY_TO_CLIPBOARD},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 345, 230, 50, 14, IDC_LUT_OK},
         {"Button", "Cancel", WS_TABSTOP, 400, 230, 56, 14, IDCANCEL}});
}

CDialogLut::~CDialogLut() = default;

int CDialogLut::BrightnessToPosition(double lfBrightness)
{
    return RoundToNearestInt(Map(lfBrightness, -999.0f, 999.0f, 0.0f, BAR_RANGE));
}

double CDialogLut::PositionToBrightness(int iPosition)
{
    return Map(iPosition, 0.0f, BAR_RANGE, -999.0f, 999.0f);
}

int CDialogLut::ContrastToPosition(double lfContrast)
{
    if (lfContrast <= 1.0)
        return RoundToNearestInt(Map(lfContrast, 0.01f, 1.0f, 0.0f, BAR_RANGE / 2));
    return RoundToNearestInt(
        Map(lfContrast, 1.0f, static_cast<float>(MAX_CONTRAST), BAR_RANGE / 2, BAR_RANGE));
}

double CDialogLut::PositionToContrast(int iPosition)
{
    if (iPosition > BAR_RANGE / 2)
        return Map(iPosition, BAR_RANGE / 2, BAR_RANGE, 1.0f, static_cast<float>(MAX_CONTRAST));
    return Map(iPosition, 0.0f, BAR_RANGE / 2, 0.01f, 1.0f);
}

void CDialogLut::InitPalettes(const CSTMPalette* pPalette)
{
    if (pPalette)
        m_pWorking = std::make_unique<CSTMPalette>(*pPalette);
    else
    {
        ShowMessage(MESSAGE_NO_PALETTE);
        m_pWorking = std::make_unique<CSTMPalette>();
        m_pWorking->CreateGrayPalette();
    }
    m_pResult = std::make_unique<CSTMPalette>(*m_pWorking);
}

BOOL CDialogLut::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Palette settings");
    if (!m_pWorking)
        InitPalettes(nullptr);
    m_iPaintedIndex = -1;
    m_list.SubclassDlgItem(IDC_LIST_BOX, this);
    // The up-down control is no template item: it is made here beside the index edit.
    CRect spinRect(274, 209, 284, 221);
    MapDialogRect(&spinRect);
    m_spin.Create(WS_VISIBLE, spinRect, this, IDC_SPIN);
    m_preview.SubclassDlgItem(IDC_PREVIEW_DIALOG_IMAGE, this);
    m_pictureSmooth.SubclassDlgItem(IDC_IC_SMOOTH, this);
    m_pictureAutomatic.SubclassDlgItem(IDC_IC_AUTO, this);
    m_pictureZero.SubclassDlgItem(IDC_IC_ZERO, this);
    m_barBrightness.SubclassDlgItem(IDC_SCROLLBAR_BRIGHT, this);
    m_barContrast.SubclassDlgItem(IDC_SCROLLBAR_CONTRAST, this);
    m_colorBar.SubclassDlgItem(IDC_BUTTON_COLOR_SCALE, this);
    m_curves.SubclassDlgItem(IDC_BUTTON_COLORLNS, this);
    m_swatch.AttachToItem(IDC_IV_COLOR_BBACK, this, m_particularColor, RGB(0, 0, 0), RGB(0x7E, 0x7E, 0x7E),
                          2);
    if (m_pPreviewImage)
    {
        m_preview.InitPreview();
        m_pPreviewImage->SetPalette(m_pWorking.get());
        m_preview.SetGraph(m_pPreviewImage.get());
        SIZE removed = {};
        m_preview.MakeSquare(&removed);
    }
    m_colorBar.m_pPalette = CopyOf(m_pWorking.get());
    m_colorBar.m_bRuler = true;
    if (m_iKind == KIND_IMAGE_VIEW)
        UpdateZLabels();
    for (CScrollBar* pBar : {&m_barBrightness, &m_barContrast})
    {
        pBar->SetScrollRange(0, BAR_RANGE, FALSE);
        pBar->SetScrollPos(0, FALSE);
    }
    m_pContrast->SubclassEdit(IDC_EDIT_CONTRAST, this, false, 2, 4, true, 1.0, NAME_CONTRAST);
    m_pContrast->SetSteps(0, 1.0, 0.1, 0.1);
    m_pContrast->SetMaximum(MAX_CONTRAST, true);
    m_pBrightness->SubclassEdit(IDC_EDIT_BRIGHTNESS, this, true, 3, 4, true, 0.0, NAME_BRIGHTNESS);
    m_pBrightness->SetSteps(0, 1.0, 0.1, 0.1);
    m_pIndex->SubclassEdit(IDC_EDIT_INDEX, this, false, 0x7fff, 0, true, 0.0, NAME_INDEX);
    m_pIndex->SetSteps(0, 1.0, 1.0, 1.0);
    m_pIndex->SetMinimum(0.0, true);
    m_pIndex->SetMaximum(CSTMPalette::NUMBER_OF_ENTRIES - 1, true);
    MoveBarsToEdits();
    SetModeRadio(false);
    m_strMode = MODE_CONTINUOUS;
    ReplacePalette(m_pWorking.get());
    CheckRadio(this, IDC_RADIO_AUTO, IDC_RADIO_ZERO, IDC_RADIO_AUTO);
    EnableDerivativeControls(false);
    EnableUndoRedo();
    SetChannelRadio(-1);
    EnableSmoothing(false);
    SetButtonIcon(IDI_ICON_SAVE, static_cast<CButton*>(GetDlgItem(IDC_SAVE)), SAVE_ICON_FRACTION);
    FillPaletteList();
    if (m_pWorking->m_bParticularIndex)
    {
        m_pWorking->Generate();
        ReplacePalette(m_pWorking.get());
        const BYTE* rgb = m_pWorking->m_rgbParticular;
        m_particularColor = RGB(rgb[0], rgb[1], rgb[2]);
        SetEditQuietly(m_pIndex.get(), m_pWorking->m_iParticularIndex);
        PaintSwatch();
        SetIndexActiveQuietly(false);
        SetIndexActiveQuietly(true);
    }
    ApplyPalette(false);
    m_bRecordedActive = IsIndexActive();
    m_iIndex = static_cast<int>(m_pIndex->GetValue());
    m_bInitialised = true;
    return TRUE;
}

void CDialogLut::ClearStatusPanes()
{
    CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        for (int pane = 0; pane < STATUS_PANES; ++pane)
            pFrame->SetStatusText("", pane, FALSE);
}

void CDialogLut::CompleteParticularIndex()
{
    if (!m_pResult)
        return;
    m_pResult->m_bParticularIndex = IsIndexActive();
    if (!m_pResult->m_bParticularIndex)
        return;
    m_pResult->m_iParticularIndex = static_cast<int>(m_pIndex->GetValue());
    m_pResult->m_rgbParticular[0] = GetRValue(m_particularColor);
    m_pResult->m_rgbParticular[1] = GetGValue(m_particularColor);
    m_pResult->m_rgbParticular[2] = GetBValue(m_particularColor);
}

void CDialogLut::OnLutOk()
{
    CompleteParticularIndex();
    ClearStatusPanes();
    EndDialog(IDOK);
}

void CDialogLut::OnCancel()
{
    ClearStatusPanes();
    EndDialog(IDCANCEL);
}

void CDialogLut::OnDestroy()
{
    DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(IDC_SAVE)));
    m_preview.SetGraph(nullptr);
    m_pPreviewImage.reset();
    CDialogResizing::OnDestroy();
}

bool CDialogLut::IsIndexActive() const
{
    return GetSafeHwnd() && IsDlgButtonChecked(IDC_CHECK_INDEX) == BST_CHECKED;
}

void CDialogLut::ClickQuietly(UINT nID, bool bOn, void (CDialogLut::*pHandler)())
{
    const bool bSuppressed = m_bSuppressRecording;
    m_bSuppressRecording = true;
    CheckDlgButton(nID, bOn ? BST_CHECKED : BST_UNCHECKED);
    (this->*pHandler)();
    m_bSuppressRecording = bSuppressed;
}

void CDialogLut::SetIndexActiveQuietly(bool bOn)
{
    if (IsIndexActive() != bOn)
        ClickQuietly(IDC_CHECK_INDEX, bOn, &CDialogLut::OnCheckIndex);
}

void CDialogLut::SetSmoothQuietly(bool bOn)
{
    ClickQuietly(IDC_CHECK_SMOOTH, bOn, &CDialogLut::OnCheckSmooth);
}

void CDialogLut::SetModeRadio(bool bDiscrete)
{
    CheckRadio(this, IDC_RADIO_CONT, IDC_RADIO_DISC, bDiscrete ? IDC_RADIO_DISC : IDC_RADIO_CONT);
}

void CDialogLut::SetEditQuietly(CNumericEdit* pEdit, double lfValue)
{
    const bool bSuppressed = m_bSuppressApply;
    m_bSuppressApply = true;
    pEdit->SetValue(lfValue);
    m_bSuppressApply = bSuppressed;
}

void CDialogLut::MoveBarsToEdits()
{
    m_barBrightness.SetScrollPos(BrightnessToPosition(m_pBrightness->GetValue()));
    m_barContrast.SetScrollPos(ContrastToPosition(m_pContrast->GetValue()));
}

void CDialogLut::SetChannelRadio(int iChannel)
{
    static constexpr UINT RADIOS[] = {IDC_RADIO_RED, IDC_RADIO_GREEN, IDC_RADIO_BLUE};
    for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
        CheckDlgButton(RADIOS[c], c == iChannel ? BST_CHECKED : BST_UNCHECKED);
}

int CDialogLut::GetChannelRadio() const
{
    static constexpr UINT RADIOS[] = {IDC_RADIO_RED, IDC_RADIO_GREEN, IDC_RADIO_BLUE};
    for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
        if (IsDlgButtonChecked(RADIOS[c]) == BST_CHECKED)
            return c;
    return -1;
}

void CDialogLut::EnableDerivativeControls(bool bOn)
{
    for (const UINT nID : DERIVATIVE_CONTROLS)
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bOn);
}

void CDialogLut::EnableSmoothing(bool bOn)
{
    if (CWnd* pSmooth = GetDlgItem(IDC_CHECK_SMOOTH))
        pSmooth->EnableWindow(bOn);
    EnableDerivativeControls(bOn && IsDlgButtonChecked(IDC_CHECK_SMOOTH) == BST_CHECKED);
}

void CDialogLut::EnableUndoRedo()
{
    if (CWnd* pUndo = GetDlgItem(IDC_BUTTON_UNDO))
        pUndo->EnableWindow(m_history.CanUndo());
    if (CWnd* pRedo = GetDlgItem(IDC_BUTTON_REDO))
        pRedo->EnableWindow(m_history.CanRedo());
}

void CDialogLut::PaintSwatch()
{
    if (m_swatch.GetSafeHwnd())
        m_swatch.SetFrameColor(m_particularColor, true);
}

LutEditState_t CDialogLut::CurrentState(const CSTMPalette* pCurves) const
{
    LutEditState_t state;
    if (pCurves)
        state.TakeCurves(*pCurves);
    state.lfBrightness = m_pBrightness->GetValue();
    state.lfContrast = m_pContrast->GetValue();
    state.iMode = m_strMode == MODE_DISCRETE ? 1 : 0;
    state.bIndexActive = IsIndexActive();
    state.iIndex = static_cast<int>(m_pIndex->GetValue());
    state.color = m_particularColor;
    return state;
}

void CDialogLut::Record(const LutEditState_t& state, const CLutUndoHistory::Kind_t& kind)
{
    if (!m_bInUndo)
        m_history.ClearRedo();
    m_history.RecordUndo(state, kind);
    EnableUndoRedo();
}

void CDialogLut::RecordCurveUndo(const CSTMPalette& palette)
{
    Record(CurrentState(&palette), {});
}

void CDialogLut::UpdateChannelControls(int iChannel)
{
    SetChannelRadio(iChannel);
    EnableSmoothing(iChannel >= 0 && iChannel < CSTMPalette::NUMBER_OF_CHANNELS);
    Invalidate();
}

void CDialogLut::SwitchOffParticularIndex()
{
    SetIndexActiveQuietly(false);
}

void CDialogLut::SetWorkingPalette(const CSTMPalette& palette)
{
    const bool bSuppressed = m_bSuppressApply;
    m_bSuppressApply = true;
    m_pWorking = std::make_unique<CSTMPalette>(palette);
    m_colorBar.m_pPalette = CopyOf(m_pWorking.get());
    m_bForceRefresh = true;
    m_pWorking->ResetBrightnessContrast();
    ResetBrightnessContrastEdits();
    m_bSuppressApply = bSuppressed;
    RefreshKeepingCurves();
}

void CDialogLut::ResetBrightnessContrastEdits()
{
    m_lfBrightness = 0.0;
    m_lfContrast = 1.0;
    if (m_pBrightness->GetValue() != 0.0)
    {
        SetEditQuietly(m_pBrightness.get(), 0.0);
        m_barBrightness.SetScrollPos(BrightnessToPosition(0.0), FALSE);
    }
    if (m_pContrast->GetValue() != 1.0)
    {
        SetEditQuietly(m_pContrast.get(), 1.0);
        m_barContrast.SetScrollPos(ContrastToPosition(1.0), FALSE);
    }
}

void CDialogLut::ApplyToPreview()
{
    if (!m_pPreviewImage)
        return;
    m_pPreviewImage->SetPalette(m_pResult.get());
    if (m_preview.GetSafeHwnd())
        m_preview.Refresh(FALSE, TRUE);
}

void CDialogLut::ApplyPalette(bool bKeepCurves)
{
    if (!m_pWorking)
        return;
    if (!IsIndexActive() || !m_pResult)
    {
        m_pResult = std::make_unique<CSTMPalette>(*m_pWorking);
        m_pResult->SetBrightnessContrast(m_pBrightness->GetValue(), m_pContrast->GetValue(),
                                         m_strMode == MODE_DISCRETE
                                             ? CSTMPalette::BRIGHTNESS_CONTRAST_DISCRETE
                                             : CSTMPalette::BRIGHTNESS_CONTRAST_CONTINUOUS);
    }
    m_colorBar.m_pPalette = CopyOf(m_pResult.get());
    if (m_colorBar.GetSafeHwnd())
        m_colorBar.Invalidate();
    if (!bKeepCurves)
        m_curves.SetPalette(m_pResult.get(), false);
    if (m_bForceRefresh || !m_pLastApplied || *m_pResult != *m_pLastApplied)
    {
        if (m_pLastApplied)
        {
            ApplyToPreview();
            if (m_curves.GetSafeHwnd())
                m_curves.Invalidate();
            Invalidate();
        }
        m_pLastApplied = std::make_unique<CSTMPalette>(*m_pResult);
    }
    m_bForceRefresh = false;
    if (!m_pPreviewImage && m_pParent && m_pParent->GetSafeHwnd() && m_colorBar.m_pPalette)
        m_pParent->SendMessage(WM_APPLY_PALETTE, 0, reinterpret_cast<LPARAM>(m_colorBar.m_pPalette.get()));
}

void CDialogLut::Refresh()
{
    if (m_colorBar.GetSafeHwnd())
        m_colorBar.Invalidate();
    if (m_curves.GetSafeHwnd())
        m_curves.Invalidate();
    ApplyPalette(false);
}

void CDialogLut::RefreshKeepingCurves()
{
    if (m_colorBar.GetSafeHwnd())
        m_colorBar.Invalidate();
    ApplyPalette(true);
    m_iPaintedIndex = -1;
}

void CDialogLut::RestorePaintedEntry()
{
    if (m_iPaintedIndex >= 0 && m_pResult)
        m_pResult->SetPaletteEntry(m_iPaintedIndex, m_paintedEntry);
    m_iPaintedIndex = -1;
}

void CDialogLut::PreviewParticularIndex()
{
    if (!m_pResult)
        return;
    RestorePaintedEntry();
    if (!IsIndexActive())
        return;
    const int index =
        std::clamp(static_cast<int>(m_pIndex->GetValue()), 0, CSTMPalette::NUMBER_OF_ENTRIES - 1);
    m_paintedEntry = m_pResult->GetEntry(index);
    const PALETTEENTRY painted = {GetRValue(m_particularColor), GetGValue(m_particularColor),
                                  GetBValue(m_particularColor), 0};
    m_pResult->SetPaletteEntry(index, painted);
    m_iPaintedIndex = index;
}

LRESULT CDialogLut::OnNumericChanged(WPARAM, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    const double lfBrightness = m_pBrightness->GetValue();
    const double lfContrast = m_pContrast->GetValue();
    if (m_bInitialised && (Hundredths(lfBrightness) != Hundredths(m_lfBrightness) ||
                           Hundredths(lfContrast) != Hundredths(m_lfContrast)))
    {
        LutEditState_t state = CurrentState(m_pWorking.get());
        state.lfBrightness = m_lfBrightness;
        state.lfContrast = m_lfContrast;
        CLutUndoHistory::Kind_t kind;
        kind.bBrightness = pEdit == m_pBrightness.get();
        kind.bContrast = pEdit == m_pContrast.get();
        Record(state, kind);
        SetChannelRadio(-1);
        EnableSmoothing(false);
        EnableDerivativeControls(false);
    }
    m_lfBrightness = lfBrightness;
    m_lfContrast = lfContrast;
    MoveBarsToEdits();
    const int index = static_cast<int>(m_pIndex->GetValue());
    if (m_bInitialised && pEdit == m_pIndex.get() && index != m_iIndex && IsIndexActive())
    {
        LutEditState_t state = CurrentState(m_pWorking.get());
        state.iIndex = m_iIndex;
        CLutUndoHistory::Kind_t kind;
        kind.bIndex = true;
        Record(state, kind);
    }
    m_iIndex = index;
    if (!m_bSuppressApply && m_bInitialised)
    {
        PreviewParticularIndex();
        ApplyPalette(false);
    }
    return 0;
}

void CDialogLut::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const bool bBrightness = pScrollBar && pScrollBar->GetSafeHwnd() == m_barBrightness.GetSafeHwnd();
    const bool bContrast = pScrollBar && pScrollBar->GetSafeHwnd() == m_barContrast.GetSafeHwnd();
    if (!bBrightness && !bContrast)
        return;
    CScrollBar& bar = bBrightness ? m_barBrightness : m_barContrast;
    int position = bar.GetScrollPos();
    switch (nSBCode)
    {
    case SB_LINELEFT:
        position -= 1;
        break;
    case SB_LINERIGHT:
        position += 1;
        break;
    case SB_PAGELEFT:
        position -= 100;
        break;
    case SB_PAGERIGHT:
        position += 100;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = static_cast<int>(nPos);
        break;
    default:
        break;
    }
    bar.SetScrollPos(std::clamp(position, 0, static_cast<int>(BAR_RANGE)));
    const double lfBrightness = PositionToBrightness(m_barBrightness.GetScrollPos());
    const double lfContrast = PositionToContrast(m_barContrast.GetScrollPos());
    if (Hundredths(lfBrightness) != Hundredths(m_pBrightness->GetValue()) ||
        Hundredths(lfContrast) != Hundredths(m_pContrast->GetValue()))
    {
        CLutUndoHistory::Kind_t kind;
        kind.bBrightness = bBrightness;
        kind.bContrast = bContrast;
        Record(CurrentState(m_pWorking.get()), kind);
        SetChannelRadio(-1);
        EnableSmoothing(false);
        EnableDerivativeControls(false);
        m_lfBrightness = lfBrightness;
        m_lfContrast = lfContrast;
        SetIndexActiveQuietly(false);
        if (bBrightness)
            m_pBrightness->SetValue(lfBrightness);
        else
            m_pContrast->SetValue(lfContrast);
    }
    m_lfBrightness = PositionToBrightness(m_barBrightness.GetScrollPos());
    m_lfContrast = PositionToContrast(m_barContrast.GetScrollPos());
}

void CDialogLut::OnCheckSmooth()
{
    if (!m_bSuppressRecording)
        Record(CurrentState(m_pWorking.get()), {});
    const bool bSmooth = IsDlgButtonChecked(IDC_CHECK_SMOOTH) == BST_CHECKED;
    if (bSmooth)
    {
        EnableDerivativeControls(true);
        m_curves.SetSmoothing(1, IsDlgButtonChecked(IDC_RADIO_AUTO) == BST_CHECKED);
    }
    else
    {
        m_curves.SetSmoothing(0, false);
        EnableDerivativeControls(false);
    }
    const int channel = m_curves.GetChannel();
    if (channel >= CButtonLUTCreation::NO_CHANNEL || !m_pWorking ||
        m_pWorking->m_ppControlPoints[channel].GetSize() < 1)
        return;
    const POINT first = m_pWorking->m_ppControlPoints[channel][0];
    m_curves.AddOrMovePoint(first.x, first.y, false);
    m_curves.Invalidate();
    m_curves.CommitChannel(true);
    SelectChannelRadio(channel);
    EnableSmoothing(true);
}

void CDialogLut::OnEndSlope(bool bAutomatic)
{
    Record(CurrentState(m_pWorking.get()), {});
    m_curves.SetSmoothing(1, bAutomatic);
    const int channel = m_curves.GetChannel();
    if (channel >= CButtonLUTCreation::NO_CHANNEL || !m_pWorking ||
        m_pWorking->m_ppControlPoints[channel].GetSize() < 1)
        return;
    const POINT first = m_pWorking->m_ppControlPoints[channel][0];
    m_curves.AddOrMovePoint(first.x, first.y, false);
    m_curves.Invalidate();
    m_curves.CommitChannel(true);
}

void CDialogLut::SelectChannelRadio(int iChannel)
{
    if (iChannel != -1)
        EnableSmoothing(true);
    SetChannelRadio(iChannel);
    m_curves.SelectChannel(iChannel, false);
    m_curves.Invalidate();
    m_colorBar.Invalidate();
}

void CDialogLut::OnMode(bool bDiscrete)
{
    CLutUndoHistory::Kind_t kind;
    kind.bMode = true;
    Record(CurrentState(m_pWorking.get()), kind);
    m_strMode = bDiscrete ? MODE_DISCRETE : MODE_CONTINUOUS;
    SetIndexActiveQuietly(false);
    SelectChannelRadio(-1);
    EnableSmoothing(false);
    ApplyPalette(false);
}

void CDialogLut::OnCheckIndex()
{
    if (!m_bSuppressRecording)
    {
        LutEditState_t state = CurrentState(m_pWorking.get());
        state.bIndexActive = m_bRecordedActive;
        Record(state, {});
        m_bRecordedActive = IsIndexActive();
    }
    PreviewParticularIndex();
    Refresh();
}

void CDialogLut::OnColorSwatch()
{
    if (IsIndexActive())
        Record(CurrentState(m_pWorking.get()), {});
    CHOOSECOLORA choice;
    choice.hwndOwner = GetSafeHwnd();
    choice.rgbResult = m_particularColor;
    choice.lpCustColors = m_arrCustomColors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (ChooseColorA(&choice))
    {
        m_particularColor = choice.rgbResult;
        PaintSwatch();
    }
    PreviewParticularIndex();
    Refresh();
}

BOOL CDialogLut::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && pHeader->code == UDN_DELTAPOS && pHeader->hwndFrom == m_spin.GetSafeHwnd())
    {
        OnSpin(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CDialogResizing::OnNotify(wParam, lParam, pResult);
}

void CDialogLut::OnSpin(int iDelta)
{
    const int index = static_cast<int>(m_pIndex->GetValue());
    if (iDelta <= 0 && index < m_pIndex->GetMaximum())
        m_pIndex->SetValue(index + 1);
    else if (iDelta > 0 && index > m_pIndex->GetMinimum())
        m_pIndex->SetValue(index - 1);
    PreviewParticularIndex();
    Refresh();
}

void CDialogLut::ReplacePalette(const CSTMPalette* pPalette)
{
    // The palette may be the working one itself: both copies are made before it goes.
    m_colorBar.m_pPalette = CopyOf(pPalette);
    m_pWorking = CopyOf(pPalette);
    m_curves.SetPalette(m_pWorking.get(), false);
    m_bForceRefresh = true;
}

void CDialogLut::LoadPalette(const CSTMPalette* pPalette)
{
    if (pPalette != m_pWorking.get())
        m_pWorking = CopyOf(pPalette);
    m_pContrast->SetValue(1.0);
    m_pBrightness->SetValue(0.0);
    MoveBarsToEdits();
    EnableSmoothing(false);
    SetChannelRadio(-1);
    const std::unique_ptr<CSTMPalette> pCopy = CopyOf(m_pWorking.get());
    ReplacePalette(pCopy.get());
    ApplyPalette(false);
}

void CDialogLut::OnUndo()
{
    LutEditState_t entry;
    if (!m_history.CanUndo())
        return;
    m_bInUndo = true;
    m_history.PushRedo(CurrentState(m_pWorking.get()));
    EnableUndoRedo();
    m_history.PopUndo(&entry);
    RestoreState(entry);
    EnableUndoRedo();
    m_bInUndo = false;
}

void CDialogLut::OnRedo()
{
    LutEditState_t entry;
    if (!m_history.CanRedo())
        return;
    m_bInUndo = true;
    m_history.RecordUndo(CurrentState(m_pWorking.get()), {});
    m_history.PopRedo(&entry);
    RestoreState(entry);
    EnableUndoRedo();
    m_bInUndo = false;
}

void CDialogLut::RestoreState(const LutEditState_t& entry)
{
    CSTMPalette palette(m_pWorking.get());
    entry.GiveCurves(&palette);
    ReplacePalette(&palette);
    if (entry.lfBrightness != 0.0 || entry.lfContrast != 1.0)
    {
        m_lfContrast = entry.lfContrast;
        SetEditQuietly(m_pContrast.get(), entry.lfContrast);
        m_lfBrightness = entry.lfBrightness;
        SetEditQuietly(m_pBrightness.get(), entry.lfBrightness);
    }
    m_lfBrightness = entry.lfBrightness;
    m_lfContrast = entry.lfContrast;
    SetModeRadio(entry.iMode == 1);
    m_strMode = entry.iMode == 1 ? MODE_DISCRETE : MODE_CONTINUOUS;
    SetChannelRadio(-1);
    EnableSmoothing(false);
    EnableDerivativeControls(false);
    if (entry.lfBrightness == 0.0 && entry.lfContrast == 1.0)
        ResetBrightnessContrastEdits();
    MoveBarsToEdits();
    // The edits were set without applying, so the result is built here once.
    ApplyPalette(false);
    m_curves.SetPalette(m_pWorking.get(), false);
    Invalidate();
    m_iPaintedIndex = -1;
    SetIndexActiveQuietly(false);
    if (entry.bIndexActive)
    {
        m_iIndex = entry.iIndex;
        SetEditQuietly(m_pIndex.get(), entry.iIndex);
        m_particularColor = entry.color;
        PaintSwatch();
        SetIndexActiveQuietly(true);
    }
}

void CDialogLut::OnInvert()
{
    const int newIndex =
        IsIndexActive() ? CSTMPalette::NUMBER_OF_ENTRIES - 1 - static_cast<int>(m_pIndex->GetValue()) : -1;
    const double lfBrightness = m_pBrightness->GetValue();
    const double lfContrast = m_pContrast->GetValue();
    CSTMPalette inverted(m_pWorking.get());
    inverted.Invert();
    ReplacePalette(&inverted);
    const bool bSuppressed = m_bSuppressApply;
    m_bSuppressApply = true;
    LoadPalette(&inverted);
    m_pBrightness->SetValue(-lfBrightness);
    m_pContrast->SetValue(lfContrast);
    m_bSuppressApply = bSuppressed;
    SetIndexActiveQuietly(false);
    m_pBrightness->SetValue(PositionToBrightness(m_barBrightness.GetScrollPos()));
    SetIndexActiveQuietly(false);
    m_pContrast->SetValue(PositionToContrast(m_barContrast.GetScrollPos()));
    ApplyPalette(false);
    if (newIndex >= 0)
    {
        SetEditQuietly(m_pIndex.get(), newIndex);
        m_iIndex = newIndex;
        CheckDlgButton(IDC_CHECK_INDEX, BST_CHECKED);
        m_bRecordedActive = true;
        PreviewParticularIndex();
        Refresh();
    }
}

void CDialogLut::FillPaletteList()
{
    FillListWithPaletteFiles(&m_list, m_strFolder);
    SetDlgItemText(IDC_TEXT_FOLDER, m_strFolder);
    LoadSelectedPalette();
    if (CWnd* pMerge = GetDlgItem(IDC_BUTTON_MERGE_LUT))
        pMerge->EnableWindow(m_list.GetCount() > 0);
}

void CDialogLut::LoadSelectedPalette()
{
    const int selection = m_list.GetCurSel();
    if (selection < 0)
        return;
    m_list.GetText(selection, m_strSelectedFile);
    CSTMPalette palette;
    if (!palette.Load(AppendPathName(m_strFolder, m_strSelectedFile)))
    {
        ShowMessage(MESSAGE_BAD_FILE);
        return;
    }
    const bool bSuppressed = m_bSuppressApply;
    m_bSuppressApply = true;
    if (palette.m_bParticularIndex)
    {
        palette.Generate();
        LoadPalette(&palette);
        m_particularColor =
            RGB(palette.m_rgbParticular[0], palette.m_rgbParticular[1], palette.m_rgbParticular[2]);
        m_iIndex = palette.m_iParticularIndex;
        m_pIndex->SetValue(palette.m_iParticularIndex);
        PaintSwatch();
        SetIndexActiveQuietly(false);
        SetIndexActiveQuietly(true);
    }
    else
    {
        LoadPalette(&palette);
        m_iPaintedIndex = -1;
        SetIndexActiveQuietly(false);
    }
    m_bSuppressApply = bSuppressed;
    m_bRecordedActive = IsIndexActive();
    SetChannelRadio(-1);
    EnableSmoothing(false);
    if (IsDlgButtonChecked(IDC_CHECK_SMOOTH) == BST_CHECKED)
        SetSmoothQuietly(false);
    m_curves.SetSmoothing(0, false);
    SetModeRadio(false);
    m_strMode = MODE_CONTINUOUS;
    CheckRadio(this, IDC_RADIO_AUTO, IDC_RADIO_ZERO, IDC_RADIO_AUTO);
    EnableDerivativeControls(false);
    m_history.ClearUndo();
    m_history.ClearRedo();
    EnableUndoRedo();
    ResetBrightnessContrastEdits();
    m_curves.SetPalette(m_pWorking.get(), false);
    m_curves.Invalidate();
    Invalidate();
}

void CDialogLut::OnSelchangeList()
{
    LoadSelectedPalette();
}

void CDialogLut::OnChooseFolder()
{
    CString chosen;
    if (BrowseForFolder(this, m_strFolder, &chosen) && !chosen.IsEmpty())
    {
        m_strFolder = chosen;
        FillPaletteList();
    }
}

void CDialogLut::OnSave()
{
    CZoltFileDialog dialog(FALSE, "pal", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, SAVE_FILTER, this,
                           1);
    dialog.m_strInitialDir = m_strFolder;
    if (dialog.DoModal() == IDOK && !dialog.GetPathName().IsEmpty())
    {
        RestorePaintedEntry();
        CompleteParticularIndex();
        if (!m_pResult->Save(dialog.GetPathName()))
            ShowMessage("Cannot save " + dialog.GetPathName());
        PreviewParticularIndex();
    }
    m_list.SetCurSel(-1);
    FillPaletteList();
}

void CDialogLut::OnMerge()
{
    if (m_list.GetCount() < 1)
        return;
    CDialogLutMerge merge(m_strFolder, m_pWorking.get(), this);
    merge.DoModal();
    FillPaletteList();
}

void CDialogLut::OnCopyToClipboard()
{
    CString minimum;
    CString maximum;
    GetDlgItemText(IDC_STATIC_Z_MIN, minimum);
    GetDlgItemText(IDC_STATIC_Z_MAX, maximum);
    if (m_colorBar.CopyToClipboard(minimum, maximum))
        ShowMessage(MESSAGE_COPIED);
}

void CDialogLut::UpdateZLabels()
{
    if (m_iKind != KIND_IMAGE_VIEW || !m_pPreviewImage)
        return;
    const CMeasure amplitude = m_pPreviewImage->GetZAmplitude();
    const CString unit = amplitude.GetUnit();
    const double factor = ConvertUnitFactor(m_pPreviewImage->GetZUnit().GetString(), unit.GetString());
    CMeasure bottom = CMeasure(m_pPreviewImage->GetMinimum() * factor, unit).GetNormalized();
    if (m_pPreviewImage->IsRelativeZ())
        bottom = CMeasure(0.0, unit);
    bottom = CMeasure(bottom.GetValue(unit.GetString()) + m_pPreviewImage->GetZScaleOffset(), unit);
    const double scale = m_pPreviewImage->GetZScaleFactor();
    CMeasure top(bottom.GetValue(unit.GetString()) +
                     amplitude.GetValue(unit.GetString()) / (scale != 0.0 ? scale : 1.0),
                 unit);
    top = top.GetNormalized();
    bottom = bottom.GetNormalized();
    if (top.GetValue(top.GetUnit().GetString()) != 0.0)
        bottom = CMeasure(bottom.GetValue(top.GetUnit().GetString()), top.GetUnit());
    else
        top = CMeasure(top.GetValue(bottom.GetUnit().GetString()), bottom.GetUnit());
    CString text;
    text.Format("%.2lf %s", top.GetValue(top.GetUnit().GetString()), top.GetUnit().GetString());
    SetDlgItemText(IDC_STATIC_Z_MAX, text);
    text.Format("%.2lf %s", bottom.GetValue(bottom.GetUnit().GetString()), bottom.GetUnit().GetString());
    SetDlgItemText(IDC_STATIC_Z_MIN, text);
}
