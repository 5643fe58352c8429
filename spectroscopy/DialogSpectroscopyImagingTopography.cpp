#include "spectroscopy/DialogSpectroscopyImagingTopography.h"

#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogCITSSettings.h"
#include "spectroscopy/DialogSpectroscopyImagingGeneral.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "spectroscopy/DialogSpectroscopyImagingSpectroscopy.h"
#include "spectroscopy/SpectroscopyImagingMessages.h"

BEGIN_MESSAGE_MAP(CDialogSpectroscopyImagingTopography, CDialogSpectroscopyImagingSettingsPage)
ON_WM_HSCROLL()
ON_COMMAND(IDC_CHECK_SMOOTH, &CDialogSpectroscopyImagingTopography::OnSmooth)
ON_COMMAND(IDC_CHECK_FEEDBACK_ON_BETWEEN_POINTS,
           &CDialogSpectroscopyImagingTopography::OnFeedbackOnBetweenPoints)
ON_COMMAND(IDC_CHECK_FEEDBACK_ON_DURING_RAMP, &CDialogSpectroscopyImagingTopography::OnFeedbackOnDuringRamp)
ON_COMMAND(IDC_CHECK_FEEDBACK_ON_BETWEEN_RAMPS,
           &CDialogSpectroscopyImagingTopography::OnFeedbackOnBetweenRamps)
ON_COMMAND(IDC_CHECK_GO_BACK_IN_SPECTROSCOPY, &CDialogSpectroscopyImagingTopography::OnGoBack)
ON_COMMAND(IDC_CHECK_SPECTROSCOPY_NORMAL_FORCE_OFFSET_CORRECTION,
           &CDialogSpectroscopyImagingTopography::OnNormalForceOffsetCorrection)
ON_UPDATE_COMMAND_UI(IDC_CHECK_SMOOTH, &CDialogSpectroscopyImagingTopography::OnUpdateSmooth)
ON_UPDATE_COMMAND_UI(IDC_CHECK_FEEDBACK_ON_BETWEEN_POINTS,
                     &CDialogSpectroscopyImagingTopography::OnUpdateFeedbackOnBetweenPoints)
ON_UPDATE_COMMAND_UI(IDC_CHECK_FEEDBACK_ON_DURING_RAMP,
                     &CDialogSpectroscopyImagingTopography::OnUpdateFeedbackOnDuringRamp)
ON_UPDATE_COMMAND_UI(IDC_CHECK_FEEDBACK_ON_BETWEEN_RAMPS,
                     &CDialogSpectroscopyImagingTopography::OnUpdateFeedbackOnBetweenRamps)
ON_UPDATE_COMMAND_UI(IDC_CHECK_GO_BACK_IN_SPECTROSCOPY, &CDialogSpectroscopyImagingTopography::OnUpdateGoBack)
ON_UPDATE_COMMAND_UI(IDC_STATIC_STAB_SAMPLES_FEEDON,
                     &CDialogSpectroscopyImagingTopography::OnUpdateStabilization)
ON_UPDATE_COMMAND_UI(IDC_EDIT_STAB_SAMPLES_FEEDON,
                     &CDialogSpectroscopyImagingTopography::OnUpdateStabilization)
ON_UPDATE_COMMAND_UI(IDC_SCROLLBAR_STAB_SAMPLES_FEEDON,
                     &CDialogSpectroscopyImagingTopography::OnUpdateStabilization)
END_MESSAGE_MAP()

namespace
{
// The conditions of the normal force offset correction's check.
constexpr int CONDITION_NORMAL_FORCE_FEEDBACK = 144;
constexpr int CONDITION_NORMAL_FORCE_OFFSET_CORRECTION = 150;

std::vector<double> PowersOfTwo()
{
    std::vector<double> arrValues;
    for (int i = CDialogSpectroscopyImagingTopography::MIN_TOPOGRAPHY_POINTS;
         i <= CDialogSpectroscopyImagingTopography::MAX_TOPOGRAPHY_POINTS; i *= 2)
        arrValues.push_back(i);
    return arrValues;
}

void SetCheck(CCmdUI* pCmdUI, bool bChecked)
{
    pCmdUI->SetCheck(bChecked ? 1 : 0);
}

bool IsForceVolume(const CSpectroscopyImagingSettings& settings)
{
    return settings.GetScanningMode() == CSpectroscopyImagingSettings::MODE_FORCE_VOLUME;
}
} // namespace

CDialogSpectroscopyImagingTopography::CDialogSpectroscopyImagingTopography(
    CDialogSpectroscopyImagingSettings* pBar)
    : CDialogSpectroscopyImagingSettingsPage(IDD_DIALOG_SPECTROSCOPY_IMAGING_TOPOGRAPHY, pBar),
      m_pEditPoints(MakeColorEdit(this)), m_pEditSamples(MakeColorEdit(this)),
      m_pEditStabilization(MakeColorEdit(this))
{
    SetTemplateStyle(WS_CHILD);
    const DWORD dwEdit = ES_LEFT | WS_BORDER | WS_TABSTOP;
    const DWORD dwCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
    SetTemplateInDialogUnits(
        145, 306,
        {
            {"Static", "Topography Points: ", SS_LEFT, 6, 10, 70, 10, IDC_STATIC_TOPO_POINTS},
            {"Edit", "", dwEdit, 78, 8, 40, 12, IDC_EDIT_TOPO_POINTS},
            {"ScrollBar", "", SBS_HORZ, 120, 8, 16, 12, IDC_SCROLLBAR_TOPO_POINTS},
            {"Static", "Samples/Topo Point:", SS_LEFT, 6, 28, 70, 10, IDC_STATIC_CONTROL_SAMPLES},
            {"Edit", "", dwEdit, 78, 26, 40, 12, IDC_EDIT_CONTROL_SAMPLES},
            {"ScrollBar", "", SBS_HORZ, 120, 26, 16, 12, IDC_SCROLLBAR_CONTROL_SAMPLES},
            {"Static", "Stabilization Samples:", SS_LEFT, 6, 46, 70, 10, IDC_STATIC_STAB_SAMPLES_FEEDON},
            {"Edit", "", dwEdit, 78, 44, 40, 12, IDC_EDIT_STAB_SAMPLES_FEEDON},
            {"ScrollBar", "", SBS_HORZ, 120, 44, 16, 12, IDC_SCROLLBAR_STAB_SAMPLES_FEEDON},
            {"Button", "Smooth", dwCheck, 6, 64, 120, 10, IDC_CHECK_SMOOTH},
            {"Button", "Feedback on between points", dwCheck, 6, 80, 130, 10,
             IDC_CHECK_FEEDBACK_ON_BETWEEN_POINTS},
            {"Button", "Feedback on during ramp", dwCheck, 6, 94, 130, 10, IDC_CHECK_FEEDBACK_ON_DURING_RAMP},
            {"Button", "Feedback on between ramps", dwCheck, 6, 108, 130, 10,
             IDC_CHECK_FEEDBACK_ON_BETWEEN_RAMPS},
            {"Button", "Normal force offset correction", dwCheck, 6, 122, 130, 10,
             IDC_CHECK_SPECTROSCOPY_NORMAL_FORCE_OFFSET_CORRECTION},
            {"Button", "Go back in spectroscopy mode", dwCheck, 6, 136, 130, 10,
             IDC_CHECK_GO_BACK_IN_SPECTROSCOPY},
        });
}

CDialogSpectroscopyImagingTopography::~CDialogSpectroscopyImagingTopography() = default;

BOOL CDialogSpectroscopyImagingTopography::OnInitDialog()
{
    CDialogSpectroscopyImagingSettingsPage::OnInitDialog();
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    m_pEditPoints->SubclassEdit(static_cast<int>(IDC_EDIT_TOPO_POINTS), this, false, 4, 0, false,
                                pSettings ? pSettings->GetTopographyPoints() : MIN_TOPOGRAPHY_POINTS,
                                "Topography Points");
    m_pEditPoints->SetAllowedValuesFromArray(PowersOfTwo());
    m_pEditSamples->SubclassEdit(static_cast<int>(IDC_EDIT_CONTROL_SAMPLES), this, false, 9, 0, true,
                                 pSettings ? pSettings->GetSamplesPerTopoPoint() : 1, "Samples/Topo Point");
    m_pEditStabilization->SubclassEdit(static_cast<int>(IDC_EDIT_STAB_SAMPLES_FEEDON), this, false, 9, 0,
                                       true, pSettings ? pSettings->GetStabilizationSamplesFeedbackOn() : 0,
                                       "Stabilization Samples (Feedback ON)");
    for (CNumericColorEdit* pEdit : {m_pEditSamples.get(), m_pEditStabilization.get()})
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);
    m_pEditSamples->SetMinimum(1, true);
    m_pEditStabilization->SetMinimum(0, true);
    for (CNumericColorEdit* pEdit : {m_pEditPoints.get(), m_pEditSamples.get(), m_pEditStabilization.get()})
        pEdit->RefreshColor(false, true);
    if (pSettings)
    {
        m_iLastTopographyPoints = pSettings->GetTopographyPoints();
        m_iLastSamplesPerTopoPoint = pSettings->GetSamplesPerTopoPoint();
        m_iLastStabilizationSamples = pSettings->GetStabilizationSamplesFeedbackOn();
    }
    if (const CHeadSettings* pHead = GetHeadSettings(); pHead && pHead->IsSTM())
        if (CWnd* pCheck =
                GetDlgItem(static_cast<int>(IDC_CHECK_SPECTROSCOPY_NORMAL_FORCE_OFFSET_CORRECTION)))
            pCheck->ShowWindow(SW_HIDE);
    if (CWnd* pGoBack = GetDlgItem(static_cast<int>(IDC_CHECK_GO_BACK_IN_SPECTROSCOPY)))
        pGoBack->ShowWindow(SW_HIDE);
    const ToolTip_t tips[] = {
        {IDC_STATIC_TOPO_POINTS, IDC_EDIT_TOPO_POINTS, "Number of points in each scan line."},
        {IDC_STATIC_CONTROL_SAMPLES, IDC_EDIT_CONTROL_SAMPLES,
         "Samples feedback loop is allowed to run to determine topography."},
        {IDC_STATIC_STAB_SAMPLES_FEEDON, IDC_EDIT_STAB_SAMPLES_FEEDON,
         "Samples feedback loop is active after having acquired each topography point."},
        {IDC_CHECK_SMOOTH, 0, "The topography data is the average sample in each point if selected."},
        {IDC_CHECK_FEEDBACK_ON_BETWEEN_POINTS, 0,
         "Lateral motion is done with the feedback ON (Contact mode). After feedback loop is complete a "
         "forward "
         "then backward ramp is made."},
        {IDC_CHECK_FEEDBACK_ON_BETWEEN_RAMPS, 0,
         "Lateral motion is done far from the sample with the feedback turned off. Feedback is turned on "
         "while "
         "the tip is in contact (between forward and backward ramps)."},
        {IDC_CHECK_FEEDBACK_ON_DURING_RAMP, 0, "Feedback is active during ramps."},
        {IDC_CHECK_SPECTROSCOPY_NORMAL_FORCE_OFFSET_CORRECTION, 0,
         "Sets the setpoint to be the difference between the zero force level and maximum force."},
    };
    AddLongToolTips(tips);
    AddEnableConditions(IDC_CHECK_SPECTROSCOPY_NORMAL_FORCE_OFFSET_CORRECTION,
                        CONDITION_NORMAL_FORCE_FEEDBACK);
    AddCheckConditions(IDC_CHECK_SPECTROSCOPY_NORMAL_FORCE_OFFSET_CORRECTION,
                       CONDITION_NORMAL_FORCE_OFFSET_CORRECTION);
    return TRUE;
}

int CDialogSpectroscopyImagingTopography::GetTopographyPointsEdit() const
{
    return static_cast<int>(m_pEditPoints->GetValue());
}

int CDialogSpectroscopyImagingTopography::GetSamplesPerTopoPointEdit() const
{
    return static_cast<int>(m_pEditSamples->GetValue());
}

int CDialogSpectroscopyImagingTopography::GetStabilizationSamplesEdit() const
{
    return static_cast<int>(m_pEditStabilization->GetValue());
}

void CDialogSpectroscopyImagingTopography::SetTopographyPointsEdit(int iPoints, bool bRefreshColour)
{
    if (const CSpectroscopyImagingSettings* pSettings = GetSettings())
        m_iLastTopographyPoints = pSettings->GetTopographyPoints();
    m_pEditPoints->SetValue(iPoints);
    if (bRefreshColour)
        m_pEditPoints->RefreshColor(false, true);
}

void CDialogSpectroscopyImagingTopography::MirrorPoints(int iPoints)
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (!pSettings || !pSettings->m_bActive)
        return;
    if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
        pTopoBar->SetPointsEdit(iPoints);
    if (CDialogCITSSettings* pCITS = IsCITSMode() ? GetDialogCITSSettings() : nullptr)
        pCITS->SetTopographyPointsEdit(iPoints);
}

void CDialogSpectroscopyImagingTopography::Apply(bool bSwitchingOn)
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const int iPoints = GetTopographyPointsEdit();
    if (iPoints != pSettings->GetTopographyPoints())
    {
        const int iOld = pSettings->GetTopographyPoints();
        m_iLastTopographyPoints = iOld;
        WriteSettings([iPoints](CSpectroscopyImagingSettings& settings)
                      { settings.SetTopographyPoints(iPoints); });
        if (pSettings->m_bActive)
        {
            if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
                pTopoBar->SetPoints(iPoints, true);
            if (CDialogCITSSettings* pCITS = IsCITSMode() ? GetDialogCITSSettings() : nullptr)
                pCITS->SetTopographyPointsAndUpdate(iPoints);
        }
        if (m_pBar)
        {
            if (CDialogSpectroscopyImagingGeneral* pGeneral = m_pBar->GetGeneralPage();
                pGeneral && pGeneral->GetSafeHwnd())
                pGeneral->PostMessage(WM_SPECTROSCOPY_TOPO_POINTS_CHANGED, static_cast<WPARAM>(iOld),
                                      static_cast<LPARAM>(pSettings->GetTopographyPoints()));
            if (CDialogSpectroscopyImagingSpectroscopy* pPage = m_pBar->GetSpectroscopyPage();
                pPage && pPage->GetSafeHwnd())
                pPage->PostMessage(WM_SPECTROSCOPY_PAGE_REFRESH, 0, 0);
        }
    }
    m_pEditPoints->RefreshColor(false, true);
    const bool bTake = bSwitchingOn || !pSettings->m_bActive;
    const struct
    {
        CNumericColorEdit* pEdit;
        int iSetting;
        int* piLast;
        void (CSpectroscopyImagingSettings::*pfnSet)(int);
    } counts[] = {
        {m_pEditSamples.get(), pSettings->GetSamplesPerTopoPoint(), &m_iLastSamplesPerTopoPoint,
         &CSpectroscopyImagingSettings::SetSamplesPerTopoPoint},
        {m_pEditStabilization.get(), pSettings->GetStabilizationSamplesFeedbackOn(),
         &m_iLastStabilizationSamples, &CSpectroscopyImagingSettings::SetStabilizationSamplesFeedbackOn},
    };
    for (const auto& count : counts)
    {
        const int iValue = static_cast<int>(count.pEdit->GetValue());
        if (iValue == count.iSetting)
            continue;
        *count.piLast = count.iSetting;
        if (!bTake)
            continue;
        WriteSettings([&count, iValue](CSpectroscopyImagingSettings& settings)
                      { (settings.*count.pfnSet)(iValue); });
        count.pEdit->RefreshColor(false, true);
    }
}

void CDialogSpectroscopyImagingTopography::Commit()
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const int iPoints = GetTopographyPointsEdit();
    const int iSamples = GetSamplesPerTopoPointEdit();
    const int iStabilization = GetStabilizationSamplesEdit();
    WriteSettings(
        [=](CSpectroscopyImagingSettings& settings)
        {
            settings.SetTopographyPoints(iPoints);
            settings.SetSamplesPerTopoPoint(iSamples);
            settings.SetStabilizationSamplesFeedbackOn(iStabilization);
        });
    for (CNumericColorEdit* pEdit : {m_pEditPoints.get(), m_pEditSamples.get(), m_pEditStabilization.get()})
        pEdit->RefreshColor(false, true);
    m_iLastTopographyPoints = pSettings->GetTopographyPoints();
    m_iLastSamplesPerTopoPoint = pSettings->GetSamplesPerTopoPoint();
    m_iLastStabilizationSamples = pSettings->GetStabilizationSamplesFeedbackOn();
}

void CDialogSpectroscopyImagingTopography::Revert()
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings || !GetSafeHwnd())
        return;
    if (GetTopographyPointsEdit() != m_iLastTopographyPoints)
    {
        const int iPoints = m_iLastTopographyPoints;
        m_pEditPoints->SetValue(iPoints);
        m_pEditPoints->RefreshColor(false, true);
        WriteSettings([iPoints](CSpectroscopyImagingSettings& settings)
                      { settings.SetTopographyPoints(iPoints); });
        MirrorPoints(iPoints);
    }
    if (GetSamplesPerTopoPointEdit() != m_iLastSamplesPerTopoPoint)
    {
        const int iSamples = m_iLastSamplesPerTopoPoint;
        m_pEditSamples->SetValue(iSamples);
        m_pEditSamples->RefreshColor(false, true);
        WriteSettings([iSamples](CSpectroscopyImagingSettings& settings)
                      { settings.SetSamplesPerTopoPoint(iSamples); });
    }
    if (GetStabilizationSamplesEdit() != m_iLastStabilizationSamples)
    {
        const int iSamples = m_iLastStabilizationSamples;
        m_pEditStabilization->SetValue(iSamples);
        m_pEditStabilization->RefreshColor(false, true);
        WriteSettings([iSamples](CSpectroscopyImagingSettings& settings)
                      { settings.SetStabilizationSamplesFeedbackOn(iSamples); });
    }
}

void CDialogSpectroscopyImagingTopography::UpdateFromSettings()
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    m_iLastTopographyPoints = pSettings->GetTopographyPoints();
    m_iLastSamplesPerTopoPoint = pSettings->GetSamplesPerTopoPoint();
    m_iLastStabilizationSamples = pSettings->GetStabilizationSamplesFeedbackOn();
    m_pEditPoints->SetValue(m_iLastTopographyPoints);
    m_pEditSamples->SetValue(m_iLastSamplesPerTopoPoint);
    m_pEditStabilization->SetValue(m_iLastStabilizationSamples);
    for (CNumericColorEdit* pEdit : {m_pEditPoints.get(), m_pEditSamples.get(), m_pEditStabilization.get()})
        pEdit->RefreshColor(false, true);
}

void CDialogSpectroscopyImagingTopography::CheckModeRules()
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings || !IsForceVolume(*pSettings))
        return;
    WriteSettings(
        [](CSpectroscopyImagingSettings& settings)
        {
            settings.m_bFeedbackOnDuringRamp = false;
            if (settings.m_bFeedbackOnBetweenPoints == settings.m_bFeedbackOnBetweenRamps)
            {
                settings.m_bFeedbackOnBetweenPoints = false;
                settings.m_bFeedbackOnBetweenRamps = true;
            }
        });
}

void CDialogSpectroscopyImagingTopography::ToggleLateralMotion(bool bBetweenPoints)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const bool bForceVolume = IsForceVolume(*pSettings);
    WriteSettings(
        [bBetweenPoints, bForceVolume](CSpectroscopyImagingSettings& settings)
        {
            bool& bThis =
                bBetweenPoints ? settings.m_bFeedbackOnBetweenPoints : settings.m_bFeedbackOnBetweenRamps;
            bool& bOther =
                bBetweenPoints ? settings.m_bFeedbackOnBetweenRamps : settings.m_bFeedbackOnBetweenPoints;
            bThis = !bThis;
            if (!bForceVolume)
                return;
            // Lateral motion in contact or far from the sample: the ramp runs the other way.
            bOther = !bOther;
            const CMeasure amplitude = settings.GetRampAmplitude();
            settings.SetRampAmplitude(CMeasure(-amplitude.GetValue(nullptr), amplitude.GetUnit()));
        });
    CDialogSpectroscopyImagingSpectroscopy* pPage = m_pBar ? m_pBar->GetSpectroscopyPage() : nullptr;
    if (!pPage || !pPage->GetSafeHwnd())
        return;
    if (bForceVolume)
        pPage->SendMessage(WM_SPECTROSCOPY_AMPLITUDE_REVERSED, 0, 0);
    pPage->RefreshModeControls();
}

void CDialogSpectroscopyImagingTopography::OnFeedbackOnBetweenPoints()
{
    ToggleLateralMotion(true);
}

void CDialogSpectroscopyImagingTopography::OnFeedbackOnBetweenRamps()
{
    ToggleLateralMotion(false);
}

void CDialogSpectroscopyImagingTopography::OnSmooth()
{
    WriteSettings([](CSpectroscopyImagingSettings& settings) { settings.SetSmooth(!settings.IsSmooth()); });
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (CTopo* pTopo = GetTopo(); pTopo && pSettings && pSettings->m_bActive)
        pTopo->m_bSmooth = pSettings->IsSmooth();
}

void CDialogSpectroscopyImagingTopography::OnFeedbackOnDuringRamp()
{
    WriteSettings([](CSpectroscopyImagingSettings& settings)
                  { settings.m_bFeedbackOnDuringRamp = !settings.m_bFeedbackOnDuringRamp; });
}

void CDialogSpectroscopyImagingTopography::OnGoBack()
{
    WriteSettings([](CSpectroscopyImagingSettings& settings)
                  { settings.SetGoBackInSpectroscopyMode(!settings.IsGoBackInSpectroscopyMode()); });
}

void CDialogSpectroscopyImagingTopography::OnNormalForceOffsetCorrection()
{
    WriteSettings([](CSpectroscopyImagingSettings& settings)
                  { settings.SetNormalForceOffsetCorrection(!settings.IsNormalForceOffsetCorrection()); });
}

void CDialogSpectroscopyImagingTopography::OnUpdateSmooth(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    SetCheck(pCmdUI, pSettings && pSettings->IsSmooth());
}

void CDialogSpectroscopyImagingTopography::OnUpdateFeedbackOnBetweenPoints(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    SetCheck(pCmdUI, pSettings && pSettings->m_bFeedbackOnBetweenPoints);
}

void CDialogSpectroscopyImagingTopography::OnUpdateFeedbackOnDuringRamp(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    SetCheck(pCmdUI, pSettings && pSettings->m_bFeedbackOnDuringRamp);
    pCmdUI->Enable(pSettings && !IsForceVolume(*pSettings) ? TRUE : FALSE);
}

void CDialogSpectroscopyImagingTopography::OnUpdateFeedbackOnBetweenRamps(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    SetCheck(pCmdUI, pSettings && pSettings->m_bFeedbackOnBetweenRamps);
    pCmdUI->Enable(pSettings && pSettings->IsForwardAndBackward() ? TRUE : FALSE);
}

void CDialogSpectroscopyImagingTopography::OnUpdateGoBack(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    SetCheck(pCmdUI, pSettings && pSettings->IsGoBackInSpectroscopyMode());
}

void CDialogSpectroscopyImagingTopography::OnUpdateStabilization(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    pCmdUI->Enable(pSettings && pSettings->m_bFeedbackOnBetweenPoints ? TRUE : FALSE);
}

void CDialogSpectroscopyImagingTopography::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const bool bUp = nSBCode == SB_LINERIGHT;
    switch (pScrollBar->GetDlgCtrlID())
    {
    case IDC_SCROLLBAR_TOPO_POINTS:
    {
        if (const CSpectroscopyImagingSettings* pSettings = GetSettings())
            m_iLastTopographyPoints = pSettings->GetTopographyPoints();
        m_pEditPoints->Step(bUp);
        MirrorPoints(GetTopographyPointsEdit());
        if (CDialogSpectroscopyImagingSpectroscopy* pPage = m_pBar ? m_pBar->GetSpectroscopyPage() : nullptr;
            pPage && pPage->GetSafeHwnd())
            pPage->PostMessage(WM_SPECTROSCOPY_PAGE_REFRESH, 0, 0);
        break;
    }
    case IDC_SCROLLBAR_CONTROL_SAMPLES:
        m_pEditSamples->Step(bUp);
        break;
    case IDC_SCROLLBAR_STAB_SAMPLES_FEEDON:
        m_pEditStabilization->Step(bUp);
        break;
    default:
        return;
    }
    OnNumericValueChanged(0, nullptr);
}

BOOL CDialogSpectroscopyImagingTopography::PreTranslateMessage(MSG* pMsg)
{
    const BOOL bHandled = CDialogSpectroscopyImagingSettingsPage::PreTranslateMessage(pMsg);
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE &&
        pMsg->hwnd == m_pEditPoints->GetSafeHwnd())
    {
        const int iApplied = static_cast<int>(m_pEditPoints->GetAppliedValue());
        m_pEditPoints->SetValue(iApplied);
        m_pEditPoints->RefreshColor(false, true);
        MirrorPoints(iApplied);
    }
    return bHandled;
}
