#include "view3d/Dialog3dSettingsWizard.h"

#include <new>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "resources/Resource.h"

namespace
{
constexpr int ANGLE_DIGITS = 3;
constexpr int SCALE_DIGITS = 6;
constexpr int SCALE_DECIMALS = 2;
} // namespace

BEGIN_MESSAGE_MAP(CDialog3dSettingsWizard, CDialogResizing)
ON_COMMAND(IDC_BUTTON_BACKGROUNDCOLOR, &CDialog3dSettingsWizard::OnBackgroundColor)
ON_COMMAND(IDC_BUTTON_BASECOLOR, &CDialog3dSettingsWizard::OnBaseColor)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialog3dSettingsWizard::OnNumericChanged)
ON_MESSAGE(WM_VSCROLL, &CDialog3dSettingsWizard::OnVScrollMessage)
ON_MESSAGE(WM_DRAWITEM, &CDialog3dSettingsWizard::OnDrawItemMessage)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

std::vector<CDialog::UnitItem_t> CDialog3dSettingsWizard::WizardItems(int x, int y)
{
    return {
        {"Button", "", BS_OWNERDRAW, 5, 5, 150, 150, IDC_BUTTON_IMAGESTM},
        {"Button", "Angles:", BS_GROUPBOX, x, y, 140, 44, IDC_STATIC},
        {"Static", "Rotation", 0, x + 6, y + 13, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, x + 40, y + 11, 30, 12, IDC_EDIT_ROTATION},
        {TRACKBAR_CLASS, "", WS_TABSTOP, x + 72, y + 10, 64, 14, IDC_SLIDER_ROTATION},
        {"Static", "Tilt", 0, x + 6, y + 29, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, x + 40, y + 27, 30, 12, IDC_EDIT_TILT},
        {TRACKBAR_CLASS, "", WS_TABSTOP, x + 72, y + 26, 64, 14, IDC_SLIDER_TILT},
        {"Button", "Scales:", BS_GROUPBOX, x, y + 48, 140, 44, IDC_STATIC},
        {"Static", "X-Y Scale", 0, x + 6, y + 61, 36, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, x + 44, y + 59, 40, 12, IDC_EDIT_XYSCALE},
        {"ScrollBar", "", SBS_VERT, x + 85, y + 58, 10, 14, IDC_SCROLLBAR_XYSCALE},
        {"Static", "Z Scale", 0, x + 6, y + 77, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, x + 44, y + 75, 40, 12, IDC_EDIT_ZSCALE},
        {"ScrollBar", "", SBS_VERT, x + 85, y + 74, 10, 14, IDC_SCROLLBAR_ZSCALE},
        {"Static", "Background:", 0, x + 6, y + 108, 56, 8, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW | WS_TABSTOP, x + 64, y + 106, 16, 12, IDC_BUTTON_BACKGROUNDCOLOR},
        {"Static", "Base:", 0, x + 86, y + 108, 24, 8, IDC_STATIC_BASECOLOR},
        {"Button", "", BS_OWNERDRAW | WS_TABSTOP, x + 112, y + 106, 20, 12, IDC_BUTTON_BASECOLOR},
    };
}

CDialog3dSettingsWizard::CDialog3dSettingsWizard(UINT nIDTemplate, CWnd* pParent)
    : CDialogResizing(nIDTemplate, pParent), m_pEditRotation(std::make_unique<CNumericEdit>(this)),
      m_pEditTilt(std::make_unique<CNumericEdit>(this)), m_pEditXYScale(std::make_unique<CNumericEdit>(this)),
      m_pEditZScale(std::make_unique<CNumericEdit>(this))
{
    if (nIDTemplate != IDD_DIALOG_3DSETTINGS_WIZARD)
        return;
    std::vector<UnitItem_t> arrItems = WizardItems(162, 5);
    arrItems.push_back({"Button", "Colors", BS_GROUPBOX, 162, 101, 140, 28, IDC_STATIC});
    arrItems.push_back({"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 182, 141, 55, 14, IDOK});
    arrItems.push_back({"Button", "Cancel", WS_TABSTOP, 242, 141, 55, 14, IDCANCEL});
    SetTemplateInDialogUnits(307, 160, arrItems);
}

CDialog3dSettingsWizard::~CDialog3dSettingsWizard()
{
    m_preview.SetGraph(nullptr);
}

void CDialog3dSettingsWizard::SetImage(const CImageSTM* pImage)
{
    m_preview.SetGraph(nullptr);
    m_pImage.reset(pImage ? new (std::nothrow) CImageSTM(*pImage) : nullptr);
    if (pImage && !m_pImage)
        LogMessage("[CDialog3dSettingsWizard::SetImage] No memory for the copy of the image");
    if (m_pImage)
        m_pImage->Set3DParam(pImage->Get3DParam());
}

C3DParam& CDialog3dSettingsWizard::Params()
{
    // Without an image the dialog edits parameters of its own, which nobody reads.
    static C3DParam unused;
    return m_pImage ? m_pImage->Get3DParam() : unused;
}

void CDialog3dSettingsWizard::Get3DParam(C3DParam* pParameters) const
{
    if (!pParameters || !m_pImage)
        return;
    pParameters->Copy(m_pImage->Get3DParam());
    pParameters->m_iInterlineSpacing = 1;
}

double CDialog3dSettingsWizard::ProportionalZScale() const
{
    return m_pImage ? m_pImage->GetRealProportionsZScale() : 1.0;
}

CSliderCtrl* CDialog3dSettingsWizard::Slider(int nID)
{
    return dynamic_cast<CSliderCtrl*>(GetDlgItem(nID));
}

void CDialog3dSettingsWizard::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMAGESTM, m_preview);
}

BOOL CDialog3dSettingsWizard::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    InitControls();
    C3DParam& parameters = Params();
    // The Z scale shown is the one the picture uses.
    if (parameters.m_bKeepProportions && m_pImage)
    {
        const float proportional = static_cast<float>(ProportionalZScale());
        if (proportional != parameters.m_fScaleZ)
            parameters.m_fScaleZ = proportional;
    }
    const struct
    {
        CNumericEdit* pEdit;
        int nID;
        const char* pszName;
        int nDigits;
        int nDecimals;
        double lfValue;
        double lfPlain, lfShift, lfCtrl;
        bool bRange;
    } edits[] = {
        {m_pEditRotation.get(), IDC_EDIT_ROTATION, "Rotation", ANGLE_DIGITS, 0, parameters.m_fRotationAngle,
         1, 1, 1, true},
        {m_pEditTilt.get(), IDC_EDIT_TILT, "Tilt", ANGLE_DIGITS, 0, parameters.m_fTiltAngle, 1, 1, 1, true},
        {m_pEditZScale.get(), IDC_EDIT_ZSCALE, "Z Scale", SCALE_DIGITS, SCALE_DECIMALS, parameters.m_fScaleZ,
         0.1, 0.01, 0.01, false},
        {m_pEditXYScale.get(), IDC_EDIT_XYSCALE, "X-Y Scale", SCALE_DIGITS, SCALE_DECIMALS,
         parameters.m_fScaleXY, 0.1, 0.01, 0.01, false},
    };
    for (const auto& edit : edits)
    {
        edit.pEdit->SubclassEdit(edit.nID, this, false, edit.nDigits, edit.nDecimals, true, edit.lfValue,
                                 edit.pszName);
        edit.pEdit->SetSteps(0, edit.lfPlain, edit.lfShift, edit.lfCtrl);
        if (edit.bRange)
        {
            edit.pEdit->SetMinimum(0.0, true);
            edit.pEdit->SetMaximum(360.0, true);
        }
    }
    for (const auto& [nID, angle] : {std::pair{IDC_SLIDER_ROTATION, parameters.m_fRotationAngle},
                                     std::pair{IDC_SLIDER_TILT, parameters.m_fTiltAngle}})
        if (CSliderCtrl* pSlider = Slider(nID))
        {
            pSlider->SetRange(0, 360);
            pSlider->SetPos(static_cast<int>(angle));
        }
    m_preview.InitPreview();
    m_preview.SetGraph(m_pImage.get());
    m_preview.SetPreviewMode(CButtonPreview::MODE_3D);
    SIZE removed = {};
    m_preview.MakeSquare(&removed);
    m_bInitialised = true;
    SyncWithModel(false);
    return TRUE;
}

bool CDialog3dSettingsWizard::SyncFloat(CNumericEdit* pEdit, float& parameter, bool bToModel)
{
    const float shown = static_cast<float>(pEdit->GetValue());
    if (shown == parameter)
        return false;
    if (bToModel)
        parameter = shown;
    else
        pEdit->SetValue(parameter, false, true);
    return true;
}

void CDialog3dSettingsWizard::SyncWithModel(bool bToModel)
{
    if (m_bSyncing || !m_bInitialised)
        return;
    m_bSyncing = true;
    C3DParam& parameters = Params();
    bool bChanged = SyncFloat(m_pEditRotation.get(), parameters.m_fRotationAngle, bToModel);
    if (CSliderCtrl* pSlider = Slider(IDC_SLIDER_ROTATION))
        pSlider->SetPos(static_cast<int>(m_pEditRotation->GetValue()));
    bChanged |= SyncFloat(m_pEditTilt.get(), parameters.m_fTiltAngle, bToModel);
    if (CSliderCtrl* pSlider = Slider(IDC_SLIDER_TILT))
        pSlider->SetPos(static_cast<int>(m_pEditTilt->GetValue()));
    bChanged |= SyncFloat(m_pEditZScale.get(), parameters.m_fScaleZ, bToModel);
    if (SyncFloat(m_pEditXYScale.get(), parameters.m_fScaleXY, bToModel))
    {
        bChanged = true;
        if (bToModel && parameters.m_bKeepProportions)
        {
            // The edit's own notice is not heard while syncing: the parameter is taken here.
            m_pEditZScale->SetValue(ProportionalZScale(), false, true);
            parameters.m_fScaleZ = static_cast<float>(m_pEditZScale->GetValue());
        }
    }
    if (bChanged && m_preview.GetSafeHwnd())
    {
        if (m_pImage)
            m_pImage->SetRedraw(TRUE);
        m_preview.Refresh(FALSE, TRUE);
    }
    m_bSyncing = false;
}

void CDialog3dSettingsWizard::OnNumericValueChanged()
{
    SyncWithModel(true);
}

LRESULT CDialog3dSettingsWizard::OnNumericChanged(WPARAM, LPARAM)
{
    OnNumericValueChanged();
    return 0;
}

bool CDialog3dSettingsWizard::MoveEditOfSlider(HWND hSlider)
{
    for (const auto& [nID, pEdit] : {std::pair{IDC_SLIDER_ROTATION, m_pEditRotation.get()},
                                     std::pair{IDC_SLIDER_TILT, m_pEditTilt.get()}})
    {
        CSliderCtrl* pSlider = Slider(nID);
        if (pSlider && pSlider->m_hWnd == hSlider)
        {
            pEdit->SetValue(pSlider->GetPos());
            return true;
        }
    }
    return false;
}

void CDialog3dSettingsWizard::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // The slider sends itself as the scroll bar of the notice.
    if (pScrollBar)
        MoveEditOfSlider(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd);
}

bool CDialog3dSettingsWizard::StepEditOfScrollBar(HWND hBar, bool bUp)
{
    for (const auto& [nID, pEdit] : {std::pair{IDC_SCROLLBAR_XYSCALE, m_pEditXYScale.get()},
                                     std::pair{IDC_SCROLLBAR_ZSCALE, m_pEditZScale.get()}})
    {
        CWnd* pBar = GetDlgItem(nID);
        if (pBar && pBar->m_hWnd == hBar)
        {
            pEdit->Step(bUp);
            return true;
        }
    }
    return false;
}

LRESULT CDialog3dSettingsWizard::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    const UINT nSBCode = LOWORD(wParam);
    if (nSBCode == SB_LINEUP || nSBCode == SB_LINEDOWN)
        StepEditOfScrollBar(reinterpret_cast<HWND>(lParam), nSBCode == SB_LINEUP);
    return 0;
}

bool CDialog3dSettingsWizard::GetSwatchColor(UINT nID, COLORREF* pColor)
{
    const C3DParam& parameters = Params();
    if (nID == IDC_BUTTON_BACKGROUNDCOLOR)
        *pColor = parameters.m_colorBackground;
    else if (nID == IDC_BUTTON_BASECOLOR)
        *pColor = parameters.m_colorBase;
    else
        return false;
    return true;
}

LRESULT CDialog3dSettingsWizard::OnDrawItemMessage(WPARAM, LPARAM lParam)
{
    const auto* pItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    COLORREF color = 0;
    if (!pItem || !GetSwatchColor(pItem->CtlID, &color))
        return Default();
    if (CDC* pDC = CDC::FromHandle(pItem->hDC))
        pDC->FillSolidRect(&pItem->rcItem, color);
    return TRUE;
}

void CDialog3dSettingsWizard::EditColor(int index, COLORREF customColor, bool)
{
    COLORREF customColors[CUSTOM_COLOR_COUNT] = {customColor};
    CHOOSECOLORA choice;
    choice.hwndOwner = m_hWnd;
    choice.rgbResult = Params().GetColor(index);
    choice.lpCustColors = customColors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&choice))
        return;
    Params().SetColor(index, choice.rgbResult);
    if (m_pImage)
        m_pImage->SetRedraw(TRUE);
    if (m_preview.GetSafeHwnd())
        m_preview.Refresh(FALSE, TRUE);
    Invalidate();
}

void CDialog3dSettingsWizard::OnBackgroundColor()
{
    EditColor(C3DParam::COLOR_BACKGROUND, RGB(0, 0, 127), false);
}

void CDialog3dSettingsWizard::OnBaseColor()
{
    EditColor(C3DParam::COLOR_BASE, RGB(204, 204, 204), false);
}
