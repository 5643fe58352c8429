#include "spectroscopy/DialogSpectroscopyImagingSettings.h"

#include <cmath>

#include "acquisition/3dModes.h"
#include "acquisition/Channel.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MeasureTexts.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogCITSSettings.h"
#include "spectroscopy/DialogSpectroscopyImagingGeneral.h"
#include "spectroscopy/DialogSpectroscopyImagingSpectroscopy.h"
#include "spectroscopy/DialogSpectroscopyImagingTopography.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "spectroscopy/SpectroscopyImagingMessages.h"

BEGIN_MESSAGE_MAP(CDialogSpectroscopyImagingSettings, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, &CDialogSpectroscopyImagingSettings::OnActive)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogSpectroscopyImagingSettings::OnUpdateButton)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SCANNING_MODE, &CDialogSpectroscopyImagingSettings::OnScanningModeChange)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE,
                     &CDialogSpectroscopyImagingSettings::OnUpdateActive)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_UPDATE, &CDialogSpectroscopyImagingSettings::OnUpdateUpdate)
ON_MESSAGE(WM_SCAN_PARAMETERS_APPLIED, &CDialogSpectroscopyImagingSettings::OnTopoBarApplied)
ON_MESSAGE(WM_SCAN_MODE_CHANGED, &CDialogSpectroscopyImagingSettings::OnScanModeChanged)
ON_MESSAGE(WM_THREAD_UPDATE, &CDialogSpectroscopyImagingSettings::OnThreadUpdate)
ON_MESSAGE(WM_Z_GAIN_CHANGED, &CDialogSpectroscopyImagingSettings::OnPassToPages)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
constexpr double MS_PER_S = 1000.0;
constexpr double ICON_FRACTION = 0.7;

const std::vector<CDialog::UnitItem_t> LAYOUT = {
    {"Button", "", BS_PUSHBUTTON | WS_TABSTOP, 11, 6, 15, 15, IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE},
    {"Edit", "", ES_READONLY | ES_LEFT | WS_BORDER, 3, 383, 101, 12, IDC_EDIT_TOTAL_TIME_PER_FWDLINE},
    {"Button", "Update", BS_PUSHBUTTON | WS_TABSTOP, 113, 383, 40, 12, IDC_BUTTON_UPDATE},
};

// The samples of one forward line's ramps: each ramp laid out by the data set of the shown scan
// direction, the backward one with its ends exchanged.
struct LineCounts_t
{
    int iRampPoints;
    int iBackwardRampPoints;
    int iSamplesPerRampPoint;
    int iStabilizationOff;
    int iStartAddOn;
    int iEndAddOn;
    int iTopographyPoints;
    int iSamplesPerTopoPoint;
    int iStabilizationOn;
};

double RampSamples(CSpectroscopyImagingSettings& settings, const LineCounts_t& counts)
{
    CDADoc* pDoc = GetDADoc();
    CImageSpectroscopyImagingAcquired* pData =
        pDoc ? pDoc->GetSpectroscopyImagingData(settings.m_bForwardScanShown ? 0 : 2, -1) : nullptr;
    if (!pData)
        return 0.0;
    const bool bFromFeedback = settings.IsStartFromFeedbackPoint();
    const double p1 =
        (bFromFeedback ? settings.GetRampStartOffset() : settings.GetRampStart()).GetValue(nullptr);
    const double p2 = (bFromFeedback ? settings.GetRampAmplitude() : settings.GetRampEnd()).GetValue(nullptr);
    const double a = counts.iStartAddOn / 100.0;
    const double b = counts.iEndAddOn / 100.0;
    const int w = settings.GetWaveType();
    double lfSamples =
        pData->LayOutRamp(w, p1, p2, a, b, counts.iRampPoints * counts.iSamplesPerRampPoint, CString(), true);
    if (settings.IsForwardAndBackward())
        lfSamples += pData->LayOutRamp(
            w, p2, p1, b, a, counts.iBackwardRampPoints * counts.iSamplesPerRampPoint, CString(), true);
    return lfSamples;
}

// The acquisition frame's bar, which the scan options tell of a new X scan mode.
HWND BarWindow()
{
    const CDialogSpectroscopyImagingSettings* pBar = GetDialogSpectroscopyImagingSettings();
    return pBar ? pBar->GetSafeHwnd() : nullptr;
}
} // namespace

CDialogSpectroscopyImagingSettings* GetDialogSpectroscopyImagingSettings()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogSpectroscopyImagingSettings*>(
                        pFrame->m_pDialogSpectroscopyImagingSettings)
                  : nullptr;
}

CDialogSpectroscopyImagingSettings::CDialogSpectroscopyImagingSettings()
    : m_pTabs(std::make_unique<CCustomTabCtrl>())
{
}

CDialogSpectroscopyImagingSettings::~CDialogSpectroscopyImagingSettings() = default;

BOOL CDialogSpectroscopyImagingSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 401);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    return CreateDialogItems(LAYOUT, this, m_arrControls) &&
           m_pTabs->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitRect(3, 24, 150, 354), this,
                           IDC_TAB_PAGES) &&
           m_comboScanningMode.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                      DialogUnitRect(40, 7, 98, 47), this, IDC_COMBO_SCANNING_MODE);
}

void CDialogSpectroscopyImagingSettings::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetPanelWindowSource(PANEL_WINDOW_SPECTROSCOPY_IMAGING, &BarWindow);
    if (m_arrPages.empty())
    {
        const struct
        {
            CDialogSpectroscopyImagingSettingsPage* pPage;
            UINT nID;
            const char* pszName;
        } pages[] = {
            {new CDialogSpectroscopyImagingGeneral(this), IDD_DIALOG_SPECTROSCOPY_IMAGING_GENERAL, "General"},
            {new CDialogSpectroscopyImagingTopography(this), IDD_DIALOG_SPECTROSCOPY_IMAGING_TOPOGRAPHY,
             "Topo"},
            {new CDialogSpectroscopyImagingSpectroscopy(this), IDD_DIALOG_SPECTROSCOPY_IMAGING_SPECTROSCOPY,
             "Spectroscopy"},
        };
        for (const auto& page : pages)
        {
            m_arrPages.push_back(page.pPage);
            m_arrPageIds.push_back(page.nID);
            m_arrPageNames.push_back(page.pszName);
            m_pTabs->AddPage(page.pPage, page.nID, page.pszName);
        }
    }
    AddToolTip(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE, "");
    AddToolTip(IDC_EDIT_TOTAL_TIME_PER_FWDLINE, "");
    SetWindowText(CAPTION);
    UpdateTotalTime(true);
    OnUpdateButton();
    FillScanningModeCombo();
    CheckPagesModeRules();
    UpdateActiveButtonIcon();
    OnScanModeChanged(0, 0);
}

void CDialogSpectroscopyImagingSettings::OnDestroy()
{
    if (auto* pButton =
            static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE))))
        DestroyButtonIcon(pButton);
    SetPanelWindowSource(PANEL_WINDOW_SPECTROSCOPY_IMAGING, nullptr);
    CZoltDialogBar::OnDestroy();
}

void CDialogSpectroscopyImagingSettings::OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL /*bDisableIfNoHndler*/)
{
    UpdateDialogControls(this, FALSE);
    for (CDialogSpectroscopyImagingSettingsPage* pPage : m_arrPages)
        if (pPage->GetSafeHwnd())
            pPage->UpdateDialogControls(pPage, FALSE);
}

CDialogSpectroscopyImagingGeneral* CDialogSpectroscopyImagingSettings::GetGeneralPage() const
{
    return m_arrPages.empty() ? nullptr : dynamic_cast<CDialogSpectroscopyImagingGeneral*>(m_arrPages[0]);
}

CDialogSpectroscopyImagingTopography* CDialogSpectroscopyImagingSettings::GetTopographyPage() const
{
    return m_arrPages.size() < 2 ? nullptr
                                 : dynamic_cast<CDialogSpectroscopyImagingTopography*>(m_arrPages[1]);
}

CDialogSpectroscopyImagingSpectroscopy* CDialogSpectroscopyImagingSettings::GetSpectroscopyPage() const
{
    return m_arrPages.size() < 3 ? nullptr
                                 : dynamic_cast<CDialogSpectroscopyImagingSpectroscopy*>(m_arrPages[2]);
}

void CDialogSpectroscopyImagingSettings::SendToPages(bool bSend, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (CDialogSpectroscopyImagingSettingsPage* pPage : m_arrPages)
    {
        if (!pPage->GetSafeHwnd())
            continue;
        if (bSend)
            pPage->SendMessage(message, wParam, lParam);
        else
            pPage->PostMessage(message, wParam, lParam);
    }
}

LRESULT CDialogSpectroscopyImagingSettings::OnPassToPages(WPARAM wParam, LPARAM lParam)
{
    SendToPages(true, WM_Z_GAIN_CHANGED, wParam, lParam);
    return 0;
}

CString CDialogSpectroscopyImagingSettings::FormatTotalTime(double lfMilliseconds)
{
    CString strText;
    if (lfMilliseconds < MS_PER_S)
        strText.Format("Total Time: %.0f ms / Forward Line", lfMilliseconds);
    else
        strText.Format("Total Time: %s / Forward Line",
                       FormatMeasureAsTime(CMeasure(lfMilliseconds, "ms"), TRUE).GetString());
    return strText;
}

double CDialogSpectroscopyImagingSettings::LineFrequency(double lfMilliseconds)
{
    const double lfFrequency = MS_PER_S / (2.0 * lfMilliseconds);
    return std::isfinite(lfFrequency) ? lfFrequency : 0.0;
}

bool CDialogSpectroscopyImagingSettings::IsSlowLinePair(double lfMilliseconds)
{
    return 2.0 * lfMilliseconds / MS_PER_S > SLOW_LINE_PAIR_S;
}

void CDialogSpectroscopyImagingSettings::UpdateTotalTime(bool bApplyFrequency)
{
    CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (!pSettings)
        return;
    LineCounts_t counts{pSettings->GetRampPoints(),
                        pSettings->GetBackwardRampPoints(),
                        pSettings->GetSamplesPerRampPoint(),
                        pSettings->GetStabilizationSamplesFeedbackOff(),
                        pSettings->GetStartRampAddOn(),
                        pSettings->GetEndRampAddOn(),
                        pSettings->GetTopographyPoints(),
                        pSettings->GetSamplesPerTopoPoint(),
                        pSettings->GetStabilizationSamplesFeedbackOn()};
    // The edits as they are, applied or not.
    if (const CDialogSpectroscopyImagingSpectroscopy* pPage = GetSpectroscopyPage();
        pPage && pPage->GetSafeHwnd())
    {
        counts.iRampPoints = pPage->GetRampPointsEdit();
        counts.iBackwardRampPoints = pPage->GetBackwardRampPointsEdit();
        counts.iSamplesPerRampPoint = pPage->GetSamplesPerRampPointEdit();
        counts.iStabilizationOff = pPage->GetStabilizationSamplesEdit();
        counts.iStartAddOn = pPage->GetStartRampAddOnEdit();
        counts.iEndAddOn = pPage->GetEndRampAddOnEdit();
    }
    if (const CDialogSpectroscopyImagingTopography* pPage = GetTopographyPage();
        pPage && pPage->GetSafeHwnd())
    {
        counts.iTopographyPoints = pPage->GetTopographyPointsEdit();
        counts.iSamplesPerTopoPoint = pPage->GetSamplesPerTopoPointEdit();
        counts.iStabilizationOn = pPage->GetStabilizationSamplesEdit();
    }
    const double lfSamplesPerPoint = counts.iStabilizationOff + counts.iSamplesPerTopoPoint +
                                     counts.iStabilizationOn + RampSamples(*pSettings, counts);
    // No loop frequency divides nothing: the time is 0 then.
    const double lfLoopFrequency = GetDSPLoopFrequency();
    m_lfTotalTime = lfLoopFrequency > 0.0
                        ? lfSamplesPerPoint * counts.iTopographyPoints * MS_PER_S / lfLoopFrequency
                        : 0.0;
    if (!std::isfinite(m_lfTotalTime))
        m_lfTotalTime = 0.0;
    const CString strText = FormatTotalTime(m_lfTotalTime);
    const double lfFrequency = LineFrequency(m_lfTotalTime);
    if (GetSafeHwnd())
        SetDlgItemText(static_cast<int>(IDC_EDIT_TOTAL_TIME_PER_FWDLINE), strText);
    if (bApplyFrequency && pSettings->m_bActive)
        if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
            pTopoBar->SetFrequencyAndApply(lfFrequency, false, false, false);
    m_strTotalTimeToolTip.Format("%s\nFrequency: %.3g Hz", strText.GetString(), lfFrequency);
    if (GetSafeHwnd())
        UpdateToolTip(IDC_EDIT_TOTAL_TIME_PER_FWDLINE, m_strTotalTimeToolTip);
}

double CDialogSpectroscopyImagingSettings::GetTotalTime(bool bApplyFrequency)
{
    UpdateTotalTime(bApplyFrequency);
    return m_lfTotalTime;
}

CString CDialogSpectroscopyImagingSettings::GetTotalTimeText() const
{
    CString strText;
    if (GetSafeHwnd())
        GetDlgItemText(static_cast<int>(IDC_EDIT_TOTAL_TIME_PER_FWDLINE), strText);
    return strText;
}

void CDialogSpectroscopyImagingSettings::RevertPagesAndFrequency()
{
    for (CDialogSpectroscopyImagingSettingsPage* pPage : m_arrPages)
        pPage->Revert();
    if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
        pTopoBar->SetFrequencyAndApply(LineFrequency(GetTotalTime(false)), true, false, false);
}

bool CDialogSpectroscopyImagingSettings::ConfirmSlowConfiguration(bool bRevertOnRefusal,
                                                                  bool bEvenWhenInactive)
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (!bEvenWhenInactive && !(pSettings && pSettings->m_bActive))
        return true;
    if (!IsSlowLinePair(GetTotalTime(false)))
        return true;
    if (ShowMessageBox(SLOW_QUESTION, MB_OKCANCEL | MB_ICONINFORMATION) != IDCANCEL)
        return true;
    if (bRevertOnRefusal)
        RevertPagesAndFrequency();
    return false;
}

void CDialogSpectroscopyImagingSettings::ApplyPages(bool bSwitchingOn)
{
    for (CDialogSpectroscopyImagingSettingsPage* pPage : m_arrPages)
        pPage->Apply(bSwitchingOn);
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (pSettings && pSettings->m_bActive)
    {
        CTopoDlgBar* pTopoBar = GetTopoDlgBar();
        if (pTopoBar && pTopoBar->SetFrequencyAndApply(LineFrequency(GetTotalTime(false)), true, true, false))
            for (CDialogSpectroscopyImagingSettingsPage* pPage : m_arrPages)
                pPage->Commit();
        else
            RevertPagesAndFrequency();
    }
    SyncCITSBar();
}

void CDialogSpectroscopyImagingSettings::OnUpdateButton()
{
    if (ConfirmSlowConfiguration(true, false))
        ApplyPages(false);
}

BOOL CDialogSpectroscopyImagingSettings::TellBoard(bool bActive)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return TRUE;
    const int iAction = pDPRam->GetDPRamAction();
    const BOOL bTold = pDPRam->SetActionAndWait(DO_NOTHING, BOARD_TRY_MS) &&
                       pDPRam->SetDPRamParameter(
                           bActive ? SCANNING_MODE_SPECTROSCOPY_IMAGING : SCANNING_MODE_NORMAL, 0, TRUE) &&
                       pDPRam->SetActionAndWait(DO_CHANGE_SCANNING_MODE, BOARD_TRY_MS) &&
                       pDPRam->SetActionAndWait(DO_NOTHING, BOARD_TRY_MS);
    if (!bTold)
        LogMessage("[CDialogSpectroscopyImagingSettings::OnActive] The board did not take the change of "
                   "scanning mode: spectroscopy imaging stays %s",
                   bActive ? "off" : "on");
    pDPRam->SetAction(iAction);
    return bTold;
}

bool CDialogSpectroscopyImagingSettings::LeaveJumpingMode()
{
    CScanOptions* pOptions = GetScanOptions();
    if (!pOptions || !pOptions->m_bJumpingMode)
        return true;
    if (!m_bDontAskJumping)
        m_iJumpingAnswer =
            ShowMessageBoxEx(JUMPING_PLUS_QUESTION, MB_YESNO | MB_ICONQUESTION, "", &m_bDontAskJumping, 0) &
            ~static_cast<int>(MB_CHECKBOXCHECKED);
    if (m_iJumpingAnswer == IDNO)
        return false;
    // The Scan options' own switch leaves the mode: the board, the viewers' layouts, the line
    // frequency and the switch itself follow, not only the flag.
    if (CDialogScanOptions* pScanOptions = GetDialogScanOptions();
        pScanOptions && pScanOptions->GetSafeHwnd())
        pScanOptions->SendMessage(WM_COMMAND, IDC_CHECK_SCAN_OPTIONS_JUMPING, 0);
    else
        pOptions->SetJumpingMode(false);
    return true;
}

void CDialogSpectroscopyImagingSettings::OnActive()
{
    CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    CDADoc* pDoc = GetDADoc();
    if (!pSettings || !pDoc || !ConfirmSlowConfiguration(false, true))
        return;
    const bool bSwitchingOn = !pSettings->m_bActive;
    if (bSwitchingOn)
    {
        ApplyPages(true);
        if (CDialogSpectroscopyImagingSpectroscopy* pPage = GetSpectroscopyPage();
            pPage && pPage->GetSafeHwnd())
            pPage->PostMessage(WM_SPECTROSCOPY_PAGE_REFRESH, 0, 0);
        if (!LeaveJumpingMode())
            return;
    }
    if (!TellBoard(bSwitchingOn))
    {
        CString strText;
        strText.Format(NO_BOARD_ANSWER_TEXT, bSwitchingOn ? "off" : "on");
        ShowMessageBox(strText, MB_ICONERROR);
        return;
    }
    ShowAcquisitionViews(bSwitchingOn);
    pDoc->WriteSpectroscopyImagingSettings([bSwitchingOn](CSpectroscopyImagingSettings& settings)
                                           { settings.m_bActive = bSwitchingOn; });
    if (CThreadDSP* pThread = GetThreadDSP())
        pThread->WriteScanParameters();
    if (CScanOptions* pOptions = GetScanOptions(); pOptions && bSwitchingOn)
        pOptions->m_bNormalForceOffsetCorrection = false;
    UpdateActiveButtonIcon();
    if (CDialogSpectroscopyImagingSpectroscopy* pPage = GetSpectroscopyPage(); pPage && pPage->GetSafeHwnd())
        pPage->PostMessage(WM_SPECTROSCOPY_PAGE_REFRESH, 0, 0);
}

void CDialogSpectroscopyImagingSettings::ShowAcquisitionViews(bool bActive)
{
    CDADoc* pDoc = GetDADoc();
    if (!bActive || !pDoc)
    {
        CloseAcquisitionViews();
        return;
    }
    pDoc->WriteSpectroscopyImagingSettings([](CSpectroscopyImagingSettings& settings)
                                           { settings.SetCurrentChannel(settings.GetInputChannel(0), 0); });
    PrepareAcquisition(1, true, false);
    if (const CScanOptions* pOptions = GetScanOptions(); pOptions && pOptions->ScansBothLineDirections())
        PrepareAcquisition(2, false, false);
}

LRESULT CDialogSpectroscopyImagingSettings::OnThreadUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    const CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pSettings || !pFrame)
        return 0;
    // The mode the switch chose shows in the combo and the pages.
    FillScanningModeCombo();
    UpdatePagesFromSettings();
    const bool bShown = pFrame->GetSpectroscopyImagingAcquisitionView(1) != nullptr;
    if (pSettings->m_bActive != bShown)
    {
        ShowAcquisitionViews(pSettings->m_bActive);
        if (CThreadDSP* pThread = GetThreadDSP())
            pThread->WriteScanParameters();
    }
    UpdateActiveButtonIcon();
    return 0;
}

void CDialogSpectroscopyImagingSettings::OnUpdateActive(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    const bool bActive = pSettings && pSettings->m_bActive;
    if (m_comboScanningMode.GetSafeHwnd())
        m_comboScanningMode.EnableWindow(bActive ? FALSE : TRUE);
    pCmdUI->SetCheck(bActive ? 1 : 0);
    // The retrace, the 3D modes and thermovoltage each drive the scan their own way: none of them
    // runs under a spectroscopy-imaging map.
    const CScanOptions* pOptions = GetScanOptions();
    const C3dModes* p3dModes = Get3dModes();
    const CThermoVoltageSettings* pThermo = GetThermoVoltageSettings();
    const bool bOtherMode = (pOptions && pOptions->m_bRetraceMode) || (p3dModes && p3dModes->IsActive()) ||
                            (pThermo && pThermo->IsActive());
    pCmdUI->Enable(pSettings && (bActive || !bOtherMode) ? TRUE : FALSE);
}

void CDialogSpectroscopyImagingSettings::OnUpdateUpdate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CDialogSpectroscopyImagingSettings::UpdateActiveButtonIcon()
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (auto* pButton =
            static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE))))
        SetCheckButtonIcon(pButton, pSettings && pSettings->m_bActive, true, IDI_ICON_GREEN, IDI_ICON_RED,
                           ICON_FRACTION);
}

void CDialogSpectroscopyImagingSettings::FillScanningModeCombo()
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (!m_comboScanningMode.GetSafeHwnd())
        return;
    m_comboScanningMode.ResetContent();
    const CStringArray arrModes = CSpectroscopyImagingSettings::GetScanningModes();
    for (int i = 0; i < arrModes.GetSize(); ++i)
        if (CSpectroscopyImagingSettings::IsScanningModeAvailable(arrModes[i]))
            m_comboScanningMode.AddString(arrModes[i]);
    if (pSettings)
        SelectComboStringExact(&m_comboScanningMode, -1, pSettings->GetScanningMode());
}

void CDialogSpectroscopyImagingSettings::OnScanningModeChange()
{
    const CString strMode = m_comboScanningMode.GetSelectedText();
    if (CDADoc* pDoc = GetDADoc())
        pDoc->WriteSpectroscopyImagingSettings([&strMode](CSpectroscopyImagingSettings& settings)
                                               { settings.SetScanningMode(strMode, true); });
    UpdatePagesFromSettings();
    CheckPagesModeRules();
    if (CDialogSpectroscopyImagingSpectroscopy* pPage = GetSpectroscopyPage())
        pPage->RefreshModeControls();
    UpdateTotalTime(true);
    Invalidate();
}

void CDialogSpectroscopyImagingSettings::UpdatePagesFromSettings()
{
    for (CDialogSpectroscopyImagingSettingsPage* pPage : m_arrPages)
        if (pPage->GetSafeHwnd())
            pPage->UpdateFromSettings();
}

void CDialogSpectroscopyImagingSettings::CheckPagesModeRules()
{
    for (CDialogSpectroscopyImagingSettingsPage* pPage : m_arrPages)
        if (pPage->GetSafeHwnd())
            pPage->CheckModeRules();
}

void CDialogSpectroscopyImagingSettings::RefreshPagesIfModeSelected(const CString& mode)
{
    if (m_bRefreshing || m_comboScanningMode.GetSelectedText() != mode)
        return;
    m_bRefreshing = true;
    UpdatePagesFromSettings();
    m_bRefreshing = false;
}

void CDialogSpectroscopyImagingSettings::SyncCITSBar()
{
    if (m_bRefreshing)
        return;
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    CDialogCITSSettings* pCITS = GetDialogCITSSettings();
    if (!pSettings || !pCITS || pSettings->GetScanningMode() != CSpectroscopyImagingSettings::MODE_CITS)
        return;
    m_bRefreshing = true;
    pCITS->UpdateFromSettings(true);
    m_bRefreshing = false;
}

void CDialogSpectroscopyImagingSettings::PrepareAcquisition(int iDirection, bool bFull, bool bAskSlow)
{
    CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    CDADoc* pDoc = GetDADoc();
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pSettings || !pDoc || !pFrame)
        return;
    if (bFull)
    {
        CTopoDlgBar* pTopoBar = GetTopoDlgBar();
        CTopo* pTopo = GetTopo();
        const int iPoints = pSettings->GetTopographyPoints();
        if (pTopoBar && pTopo && pTopo->m_iPoints != iPoints)
            pTopoBar->SetPoints(iPoints, true);
        if (pTopo)
            pTopo->m_bSmooth = pSettings->IsSmooth();
        if (pTopoBar &&
            !pTopoBar->SetFrequencyAndApply(LineFrequency(GetTotalTime(true)), true, bAskSlow, false))
        {
            for (CDialogSpectroscopyImagingSettingsPage* pPage : m_arrPages)
                pPage->Revert();
            UpdateTotalTime(true);
        }
        if (pTopoBar)
            pTopoBar->EnableParameter("Frequency", false);
        const bool bFromFeedback = pSettings->IsStartFromFeedbackPoint();
        const double lfStart =
            (bFromFeedback ? pSettings->GetRampStartOffset() : pSettings->GetRampStart()).GetValue(nullptr);
        const double lfEnd =
            (bFromFeedback ? pSettings->GetRampAmplitude() : pSettings->GetRampEnd()).GetValue(nullptr);
        for (int i = 0; i < pDoc->GetSpectroscopyImagingSetCount(); ++i)
        {
            pDoc->SizeSpectroscopyImagingSet(i, iPoints, iPoints, pSettings->GetRampPoints(),
                                             pSettings->GetBackwardRampPoints());
            pDoc->SetSpectroscopyImagingRamps(i, lfStart, lfEnd);
        }
    }
    const CChannel* pOutput = pSettings->GetOutputChannel();
    for (int i = 0; i < pDoc->GetSpectroscopyImagingSetCount(); ++i)
    {
        const CChannel* pInput = pSettings->GetInputChannel(i);
        for (int iKind = 2 * (iDirection - 1); iKind < 2 * iDirection; ++iKind)
            if (CImageSpectroscopyImagingAcquired* pData = pDoc->GetSpectroscopyImagingData(iKind, i))
            {
                if (pInput)
                    pData->SetAcquisitionChannel(pInput->GetName());
                if (pOutput)
                    pData->SetOutputChannel(pOutput->GetName());
            }
    }
    pFrame->OpenSpectroscopyImagingAcquisitionView(iDirection, bFull);
}

void CDialogSpectroscopyImagingSettings::CloseAcquisitionViews()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->CloseSpectroscopyImagingAcquisitionViews();
    if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
        pTopoBar->EnableParameter("Frequency", true);
}

LRESULT CDialogSpectroscopyImagingSettings::OnScanModeChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pSettings || !pSettings->m_bActive || !pFrame)
        return 0;
    const CScanOptions* pOptions = GetScanOptions();
    const bool bBoth = pOptions && pOptions->ScansBothLineDirections();
    if (pSettings->m_bForwardScanShown)
    {
        if (bBoth)
        {
            PrepareAcquisition(2, false, true);
            if (auto* pView = dynamic_cast<CSpectroscopyImagingAcquisitionView*>(
                    pFrame->GetSpectroscopyImagingAcquisitionView(1)))
                pView->RefreshAllLines(-1);
        }
        else
            pFrame->CloseSpectroscopyImagingAcquisitionView(2);
        return 0;
    }
    if (bBoth)
        return 0;
    CView* pBackward = pFrame->GetSpectroscopyImagingAcquisitionView(2);
    CFrameWnd* pBackwardFrame = pBackward ? pBackward->GetParentFrame() : nullptr;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    const bool bPlaced = pBackwardFrame && pBackwardFrame->GetWindowPlacement(&placement);
    CloseAcquisitionViews();
    PrepareAcquisition(1, true, true);
    CView* pForward = pFrame->GetSpectroscopyImagingAcquisitionView(1);
    if (CFrameWnd* pForwardFrame = pForward ? pForward->GetParentFrame() : nullptr; pForwardFrame && bPlaced)
        pForwardFrame->SetWindowPlacement(&placement);
    if (CView* pShown = pFrame->GetSpectroscopyImagingAcquisitionView(0))
        pShown->SendMessage(WM_COMMAND, ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD, 0);
    return 0;
}

LRESULT CDialogSpectroscopyImagingSettings::OnTopoBarApplied(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    const CTopo* pTopo = GetTopo();
    if (!pSettings || !pSettings->m_bActive || !pTopo || pTopo->m_iPoints == pSettings->GetTopographyPoints())
        return 0;
    if (CDialogSpectroscopyImagingTopography* pPage = GetTopographyPage())
        pPage->SetTopographyPointsEdit(pTopo->m_iPoints, false);
    OnUpdateButton();
    return 0;
}
