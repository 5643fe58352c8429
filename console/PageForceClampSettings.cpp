#include "console/PageForceClampSettings.h"

#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/CurveSheetMessages.h"
#include "console/ModelessPropertySheetForceClamp.h"
#include "console/PageForceClampSetPointEvolution.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FileDialog.h"
#include "resources/Resource.h"
#include "shell/SystemCondition.h"
#include "shell/ZoltFileDialog.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr double ICON_FRACTION = 0.9;
constexpr int FEEDBACK_CLOSED = 145;
constexpr char FILE_FILTER[] = "Force Clamp Intervals Files (*.ini)|*.ini||";

// The fields in the order of CPageForceClampSettings::Edit_e: id, decimals, negatives, value name.
struct FieldSpec_t
{
    UINT nID;
    int iDecimals;
    bool bNegative;
    const char* pszName;
};
constexpr FieldSpec_t FIELDS[CPageForceClampSettings::EDIT_COUNT] = {
    {IDC_EDIT_FC_NUM_CURVES, 0, false, "Number of curves"},
    {IDC_EDIT_FC_INITIAL_TIME, 0, false, "Initial Time"},
    {IDC_EDIT_FC_INITIAL_SP, 3, true, "Initial SetPoint"},
    {IDC_EDIT_FC_P, 4, true, "Feedback P"},
    {IDC_EDIT_FC_I, 4, true, "Feedback I"},
};

const std::vector<CDialog::UnitItem_t>& TemplateItems()
{
    static const std::vector<CDialog::UnitItem_t> items = {
        {"Button", "Experiment Configuration", BS_GROUPBOX, 5, 5, 270, 100, IDC_STATIC},
        {"Button", "", WS_TABSTOP, 12, 18, 24, 22, IDC_BUTTON_FORCE_CLAMP_INTERVALS_SAVE},
        {"Button", "", WS_TABSTOP, 40, 18, 24, 22, IDC_BUTTON_FORCE_CLAMP_INTERVALS_LOAD},
        {"Static", "Number of curves:", 0, 12, 50, 80, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 95, 48, 50, 12, IDC_EDIT_FC_NUM_CURVES},
        {"Static", "Initial Time (ms):", 0, 12, 66, 80, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 95, 64, 50, 12, IDC_EDIT_FC_INITIAL_TIME},
        {"Static", "Initial SetPoint (V): ", 0, 12, 82, 80, 8, IDC_STATIC_FCS_INITIAL_SP},
        {"Edit", "", WS_TABSTOP, 95, 80, 50, 12, IDC_EDIT_FC_INITIAL_SP},
        {"Button", "Use Acquisition Points", BS_AUTOCHECKBOX | WS_TABSTOP, 155, 50, 110, 10,
         IDC_CHECK_FC_USE_ACQ_POINTS},
        {"Button", "Feedback Settings", BS_GROUPBOX, 5, 110, 270, 40, IDC_STATIC},
        {"Static", "P:", 0, 12, 128, 12, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 26, 126, 55, 12, IDC_EDIT_FC_P},
        {"Static", "I:", 0, 95, 128, 12, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 109, 126, 55, 12, IDC_EDIT_FC_I},
        {"Button", "Start", WS_TABSTOP, 5, 160, 270, 22, IDC_BUTTON_FORCE_CLAMP_START},
    };
    return items;
}

CChannelInput* FeedbackChannel()
{
    const CFeedback* pFeedback = GetFeedback();
    return pFeedback ? pFeedback->m_pChannel.load() : nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CPageForceClampSettings, CPropertyPageResizing)
ON_WM_DESTROY()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CPageForceClampSettings::OnNumericValueChanged)
ON_COMMAND(IDC_CHECK_FC_USE_ACQ_POINTS, &CPageForceClampSettings::OnCheckUseAcquisitionPoints)
ON_COMMAND(IDC_BUTTON_FORCE_CLAMP_INTERVALS_SAVE, &CPageForceClampSettings::OnButtonSave)
ON_COMMAND(IDC_BUTTON_FORCE_CLAMP_INTERVALS_LOAD, &CPageForceClampSettings::OnButtonLoad)
ON_COMMAND(IDC_BUTTON_FORCE_CLAMP_START, &CPageForceClampSettings::OnButtonStart)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FORCE_CLAMP_START, &CPageForceClampSettings::OnUpdateStart)
END_MESSAGE_MAP()

CPageForceClampSettings::CPageForceClampSettings() : CPropertyPageResizing(IDD_PROPPAGE_FORCE_CLAMP_SETTINGS)
{
    SetCaption("Settings");
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_arrEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0);
    SetTemplateInDialogUnits(280, 190, TemplateItems());
}

CPageForceClampSettings::~CPageForceClampSettings() = default;

BOOL CPageForceClampSettings::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    for (int i = 0; i < EDIT_COUNT; ++i)
    {
        const FieldSpec_t& field = FIELDS[i];
        m_arrEdits[static_cast<std::size_t>(i)]->SubclassEdit(static_cast<int>(field.nID), this,
                                                              field.bNegative, 0x7FFF, field.iDecimals, true,
                                                              0.0, field.pszName);
    }
    for (const Edit_e eEdit : {EDIT_P, EDIT_I})
        GetEdit(eEdit)->SetSteps(0, 0.05, 0.01, 0.001);
    SetButtonIcon(IDI_ICON_SAVE, static_cast<CButton*>(GetDlgItem(IDC_BUTTON_FORCE_CLAMP_INTERVALS_SAVE)),
                  ICON_FRACTION);
    SetButtonIcon(IDI_ICON_HEURISTIC_LOAD,
                  static_cast<CButton*>(GetDlgItem(IDC_BUTTON_FORCE_CLAMP_INTERVALS_LOAD)), ICON_FRACTION);
    AddToolTip(IDC_BUTTON_FORCE_CLAMP_INTERVALS_SAVE, "Saves current interval list");
    AddToolTip(IDC_BUTTON_FORCE_CLAMP_INTERVALS_LOAD, "Loads an interval list previously saved");
    AddToolTip(IDC_BUTTON_FORCE_CLAMP_START, "Starts / Stops the Force Clamp process");
    Refresh();
    m_bFieldsReady = true;
    return TRUE;
}

void CPageForceClampSettings::OnDestroy()
{
    // A button does not own its picture: the page frees the icons it set.
    for (const UINT nID : {IDC_BUTTON_FORCE_CLAMP_INTERVALS_SAVE, IDC_BUTTON_FORCE_CLAMP_INTERVALS_LOAD})
        DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))));
    CPropertyPageResizing::OnDestroy();
}

void CPageForceClampSettings::Refresh()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    if (!pSettings || !GetSafeHwnd())
        return;
    const double arrValues[EDIT_COUNT] = {
        static_cast<double>(pSettings->m_iNumberOfCurves), static_cast<double>(pSettings->m_iInitialTime),
        pSettings->m_lfInitialSetPoint, pSettings->m_lfFeedbackP, pSettings->m_lfFeedbackI};
    for (int i = 0; i < EDIT_COUNT; ++i)
        m_arrEdits[static_cast<std::size_t>(i)]->SetValue(arrValues[i], false, true);
    CheckDlgButton(IDC_CHECK_FC_USE_ACQ_POINTS, pSettings->m_bUseAcquisitionPoints ? 1 : 0);
    if (CWnd* pCurves = GetDlgItem(IDC_EDIT_FC_NUM_CURVES))
        pCurves->EnableWindow(pSettings->m_bUseAcquisitionPoints ? FALSE : TRUE);
    UpdateSetPointLabel();
}

void CPageForceClampSettings::UpdateSetPointLabel()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    CString strLabel;
    strLabel.Format("Initial SetPoint (%s): ", pSettings ? pSettings->GetSetPointUnit().GetString() : "");
    SetDlgItemText(IDC_STATIC_FCS_INITIAL_SP, strLabel);
}

LRESULT CPageForceClampSettings::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (!m_bFieldsReady || !pSettings || !pEdit)
        return 0;
    const double lfValue = pEdit->GetValue();
    if (pEdit == GetEdit(EDIT_CURVES))
        pSettings->m_iNumberOfCurves = SaturateToInt(lfValue);
    else if (pEdit == GetEdit(EDIT_INITIAL_TIME))
        pSettings->m_iInitialTime = SaturateToInt(lfValue);
    else if (pEdit == GetEdit(EDIT_INITIAL_SET_POINT))
        pSettings->m_lfInitialSetPoint = lfValue;
    else if (pEdit == GetEdit(EDIT_P))
        pSettings->m_lfFeedbackP = lfValue;
    else if (pEdit == GetEdit(EDIT_I))
        pSettings->m_lfFeedbackI = lfValue;
    return 0;
}

void CPageForceClampSettings::OnCheckUseAcquisitionPoints()
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    if (!pSettings)
        return;
    pSettings->m_bUseAcquisitionPoints = IsDlgButtonChecked(IDC_CHECK_FC_USE_ACQ_POINTS) != 0;
    if (CWnd* pCurves = GetDlgItem(IDC_EDIT_FC_NUM_CURVES))
        pCurves->EnableWindow(pSettings->m_bUseAcquisitionPoints ? FALSE : TRUE);
}

void CPageForceClampSettings::OnSetPointUnitChanged(const CString& strOldUnit, const CString& strNewUnit)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    const CChannelInput* pChannel = FeedbackChannel();
    if (pSettings && pChannel)
    {
        pSettings->m_lfInitialSetPoint =
            pChannel->ConvertUnits(pSettings->m_lfInitialSetPoint, strOldUnit, strNewUnit);
        if (GetEdit(EDIT_INITIAL_SET_POINT)->GetSafeHwnd())
            GetEdit(EDIT_INITIAL_SET_POINT)->SetValue(pSettings->m_lfInitialSetPoint, false, true);
    }
    UpdateSetPointLabel();
}

void CPageForceClampSettings::SaveIntervalsTo(const CString& strPath)
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    if (pSettings && !pSettings->SaveIntervals(strPath))
        ShowMessageBox("Problems writing " + strPath, MB_OK | MB_ICONERROR);
}

void CPageForceClampSettings::LoadIntervalsFrom(const CString& strPath)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    if (!pSettings)
        return;
    pSettings->LoadIntervals(strPath);
    Refresh();
    const auto* pSheet = dynamic_cast<const CModelessPropertySheetForceClamp*>(GetParent());
    if (CPageForceClampSetPointEvolution* pEvolution = pSheet ? pSheet->GetSetPointEvolutionPage() : nullptr)
        pEvolution->RefreshAll();
}

void CPageForceClampSettings::OnButtonSave()
{
    CZoltFileDialog dialog(FALSE, "ini", "Force Clamp Intervals", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           FILE_FILTER, this, 1);
    if (dialog.DoModal() == IDOK && !dialog.GetPathName().IsEmpty())
        SaveIntervalsTo(dialog.GetPathName());
}

void CPageForceClampSettings::OnButtonLoad()
{
    CZoltFileDialog dialog(TRUE, "ini", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, FILE_FILTER, this, 1);
    if (dialog.DoModal() == IDOK && !dialog.GetPathName().IsEmpty())
        LoadIntervalsFrom(dialog.GetPathName());
}

void CPageForceClampSettings::OnButtonStart()
{
    if (CWnd* pSheet = GetParent())
        pSheet->SendMessage(WM_FORCE_CLAMP_START, 0, 0);
}

void CPageForceClampSettings::OnUpdateStart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CSystemCondition(FEEDBACK_CLOSED).IsMet());
}
