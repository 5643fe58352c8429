#include "spectroscopy/DialogCITSSettings.h"

#include <cmath>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "spectroscopy/DialogSpectroscopyImagingTopography.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"

BEGIN_MESSAGE_MAP(CDialogCITSSettings, CZoltDialogBar)
ON_WM_CLOSE()
ON_WM_HSCROLL()
ON_COMMAND(IDC_CHECK_SHOW_IV_PLOT, &CDialogCITSSettings::OnShowPlot)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogCITSSettings::OnUpdate)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_CITS_SETTINGS_CHANNEL, &CDialogCITSSettings::OnChannelChange)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogCITSSettings::OnNumericChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogCITSSettings::OnNumericEnter)
ON_MESSAGE(WM_SCAN_PARAMETERS_APPLIED, &CDialogCITSSettings::OnTopoBarApplied)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CITS_ACTIVE, &CDialogCITSSettings::OnUpdateActive)
ON_UPDATE_COMMAND_UI(IDC_STATIC_IV_PLOT_COLUMN, &CDialogCITSSettings::OnUpdatePlotColumn)
ON_UPDATE_COMMAND_UI(IDC_EDIT_IV_PLOT_COLUMN, &CDialogCITSSettings::OnUpdatePlotColumn)
ON_UPDATE_COMMAND_UI(IDC_SCROLLBAR_IV_PLOT_COLUMN, &CDialogCITSSettings::OnUpdatePlotColumn)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_UPDATE, &CDialogCITSSettings::OnUpdateUpdate)
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF LIGHT_YELLOW = RGB(255, 255, 200);
constexpr char MILLIVOLTS[] = "mV";
constexpr double NO_LIMIT = 1e27;

// An edit of the bar with its label and scroll bar, how it counts and its place.
struct EditRow_t
{
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    int y;
    bool bNegative;
    const char* pszName;
    double lfMinimum;
    double lfMaximum;
};
constexpr EditRow_t EDIT_ROWS[CDialogCITSSettings::EDITS] = {
    {"Ramp Voltage 1 [mV]: ", IDC_EDIT_RAMP_VOLTAGE1, IDC_SCROLLBAR_RAMP_VOLTAGE1, 22, true, "Ramp Voltage1",
     -NO_LIMIT, NO_LIMIT},
    {"Ramp Voltage 2 [mV]: ", IDC_EDIT_RAMP_VOLTAGE2, IDC_SCROLLBAR_RAMP_VOLTAGE2, 36, true, "Ramp Voltage2",
     -NO_LIMIT, NO_LIMIT},
    {"Start Overvoltage [%]: ", IDC_EDIT_START_VOLTAGE_ADDON, IDC_SCROLLBAR_START_VOLTAGE_ADDON, 50, false,
     "Start Voltage add-on", 0, 100},
    {"Ramp I-V Points: ", IDC_EDIT_RAMP_POINTS, IDC_SCROLLBAR_RAMP_POINTS, 74, false, "Ramp Points", 2,
     NO_LIMIT},
    {"Samples/ I-V Point:", IDC_EDIT_SAMPLES_PER_POINT, IDC_SCROLLBAR_SAMPLES_PER_POINT, 88, false,
     "Samples/I-V Point", 1, NO_LIMIT},
    {"Stabilization Samples:", IDC_EDIT_STAB_SAMPLES_FEEDOFF, IDC_SCROLLBAR_STAB_SAMPLES_FEEDOFF, 102, false,
     "Stabilization Samples (Feedback OFF)", 0, NO_LIMIT},
    {"Topography Points: ", IDC_EDIT_TOPO_POINTS, IDC_SCROLLBAR_TOPO_POINTS, 126, false, "Topography Points",
     8, 4096},
    {"Samples/Topo Point:", IDC_EDIT_CONTROL_SAMPLES, IDC_SCROLLBAR_CONTROL_SAMPLES, 140, false,
     "Samples/Topo Point", 1, NO_LIMIT},
    {"Stabilization Samples:", IDC_EDIT_STAB_SAMPLES_FEEDON, IDC_SCROLLBAR_STAB_SAMPLES_FEEDON, 154, false,
     "Stabilization Samples (Feedback ON)", 0, NO_LIMIT},
    {"Column:", IDC_EDIT_IV_PLOT_COLUMN, IDC_SCROLLBAR_IV_PLOT_COLUMN, 186, false, "IV Plot column", 0,
     NO_LIMIT},
};

std::vector<CDialog::UnitItem_t> Layout()
{
    std::vector<CDialog::UnitItem_t> arrItems = {
        {"Static", "", SS_LEFT, 6, 4, 12, 12, IDC_BUTTON_CITS_ACTIVE},
        {"Button", "Feedback OFF :", BS_GROUPBOX, 4, 64, 148, 52, IDC_STATIC},
        {"Button", "Feedback ON :", BS_GROUPBOX, 4, 116, 148, 52, IDC_STATIC},
        {"Edit", "", ES_READONLY | ES_LEFT | WS_BORDER, 4, 170, 148, 12, IDC_EDIT_TOTAL_TIME_PER_FWDLINE},
        {"Button", "Show 2D plot", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 188, 56, 10, IDC_CHECK_SHOW_IV_PLOT},
        {"Static", "Channel:", SS_LEFT, 6, 206, 40, 10, IDC_STATIC},
        {"Button", "Update", BS_PUSHBUTTON | WS_TABSTOP, 58, 222, 40, 14, IDC_BUTTON_UPDATE},
    };
    for (const EditRow_t& row : EDIT_ROWS)
    {
        const bool bColumn = row.nEditID == IDC_EDIT_IV_PLOT_COLUMN;
        const int x = bColumn ? 64 : 8;
        arrItems.push_back({"Static", row.pszLabel, SS_LEFT, x, row.y + 2, bColumn ? 28 : 80, 10,
                            bColumn ? IDC_STATIC_IV_PLOT_COLUMN : IDC_STATIC});
        arrItems.push_back({"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, bColumn ? 94 : 90, row.y,
                            bColumn ? 30 : 40, 12, row.nEditID});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, bColumn ? 126 : 132, row.y, 16, 12, row.nScrollID});
    }
    return arrItems;
}

CSpectroscopyImagingAcquisitionView* ShownView()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CSpectroscopyImagingAcquisitionView*>(
                        pFrame->GetSpectroscopyImagingAcquisitionView(0))
                  : nullptr;
}

// The work on the settings in mode "CITS", the current mode kept, under the lock the DSP thread
// reads them with.
template <typename Work> void InCITSMode(Work work)
{
    CDADoc* pDoc = GetDADoc();
    if (!pDoc)
        return;
    pDoc->WriteSpectroscopyImagingSettings(
        [&work](CSpectroscopyImagingSettings& settings)
        {
            const CString mode = settings.GetScanningMode();
            settings.SetScanningMode(CSpectroscopyImagingSettings::MODE_CITS, true);
            work(settings, mode);
            settings.SetScanningMode(mode, true);
        });
}
} // namespace

CDialogCITSSettings* GetDialogCITSSettings()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogCITSSettings*>(pFrame->m_pDialogCITSSettings) : nullptr;
}

CDialogCITSSettings::CDialogCITSSettings()
{
    for (int i = 0; i < EDITS; ++i)
    {
        const bool bColumn = i == EDIT_PLOT_COLUMN;
        m_arrEdits[static_cast<std::size_t>(i)] =
            std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, bColumn ? WHITE : YELLOW,
                                                bColumn ? LIGHT_GREY : LIGHT_YELLOW, RGB(0, 0, 0));
    }
}

CDialogCITSSettings::~CDialogCITSSettings() = default;

BOOL CDialogCITSSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 240);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    return CreateDialogItems(Layout(), this, m_arrControls) &&
           m_comboChannel.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                 DialogUnitRect(48, 204, 100, 60), this, IDC_COMBO_CITS_SETTINGS_CHANNEL);
}

double CDialogCITSSettings::ComputeTotalTime(int iRampPoints, int iSamples, int iStabilizationOff,
                                             int iSamplesPerTopoPoint, int iStabilizationOn, int iStartAddOn,
                                             int iTopographyPoints, double lfLoopFrequency)
{
    if (!(lfLoopFrequency > 0.0))
        return 0.0;
    const double lfPerPoint = static_cast<double>(iRampPoints) * iSamples + iStabilizationOff +
                              iSamplesPerTopoPoint + iStabilizationOn +
                              iStartAddOn * static_cast<double>(iRampPoints) * iSamples / 100.0;
    return iTopographyPoints * lfPerPoint * 1000.0 / lfLoopFrequency;
}

void CDialogCITSSettings::OrderRampVoltages(double lfVoltage1, double lfVoltage2, double lfBias,
                                            double* plfStart, double* plfEnd)
{
    const bool bFirstNearer = std::fabs(lfVoltage1 - lfBias) <= std::fabs(lfVoltage2 - lfBias);
    *plfStart = bFirstNearer ? lfVoltage1 : lfVoltage2;
    *plfEnd = bFirstNearer ? lfVoltage2 : lfVoltage1;
}

void CDialogCITSSettings::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit& edit = *GetEdit(i);
        const bool bReadOnly = i == EDIT_TOPOGRAPHY_POINTS || i == EDIT_PLOT_COLUMN;
        edit.SubclassEdit(static_cast<int>(row.nEditID), this, row.bNegative, i == EDIT_PLOT_COLUMN ? 3 : 9,
                          0, !bReadOnly, 0.0, row.pszName);
        if (i == EDIT_PLOT_COLUMN)
            edit.SetSteps(0, 1, 1, 1);
        else if (i != EDIT_TOPOGRAPHY_POINTS)
            edit.SetSteps(1, 0.1, 0.01, 0.001);
        edit.SetMinimum(row.lfMinimum, true);
        if (row.lfMaximum != NO_LIMIT)
            edit.SetMaximum(row.lfMaximum, true);
    }
    std::vector<double> arrPoints;
    for (int i = CDialogSpectroscopyImagingTopography::MIN_TOPOGRAPHY_POINTS;
         i <= CDialogSpectroscopyImagingTopography::MAX_TOPOGRAPHY_POINTS; i *= 2)
        arrPoints.push_back(i);
    GetEdit(EDIT_TOPOGRAPHY_POINTS)->SetAllowedValuesFromArray(arrPoints);
    m_iconActive.SubclassIcon(static_cast<int>(IDC_BUTTON_CITS_ACTIVE), this);
    m_bInitializing = false;
    UpdateFromSettings(true);
    OnUpdate();
    FillChannelCombo();
    SetWindowText(CAPTION);
}

void CDialogCITSSettings::UpdateFromSettings(bool bValues)
{
    if (!GetSafeHwnd() || m_bInitializing)
        return;
    struct Shown_t
    {
        double tValues[EDITS] = {};
        CString strChannel;
        bool bShowPlot = false;
    } shown;
    InCITSMode(
        [&shown](CSpectroscopyImagingSettings& settings, const CString&)
        {
            shown.tValues[EDIT_RAMP_VOLTAGE_1] = settings.GetRampStart().GetValue(MILLIVOLTS);
            shown.tValues[EDIT_RAMP_VOLTAGE_2] = settings.GetRampEnd().GetValue(MILLIVOLTS);
            shown.tValues[EDIT_START_ADD_ON] = settings.GetStartRampAddOn();
            shown.tValues[EDIT_RAMP_POINTS] = settings.GetRampPoints();
            shown.tValues[EDIT_SAMPLES_PER_POINT] = settings.GetSamplesPerRampPoint();
            shown.tValues[EDIT_STABILIZATION_OFF] = settings.GetStabilizationSamplesFeedbackOff();
            shown.tValues[EDIT_TOPOGRAPHY_POINTS] = settings.GetTopographyPoints();
            shown.tValues[EDIT_SAMPLES_PER_TOPO_POINT] = settings.GetSamplesPerTopoPoint();
            shown.tValues[EDIT_STABILIZATION_ON] = settings.GetStabilizationSamplesFeedbackOn();
            shown.tValues[EDIT_PLOT_COLUMN] = settings.m_iRampPlotColumn;
            if (const CChannel* pChannel = settings.GetInputChannel(0))
                shown.strChannel = pChannel->GetName();
            shown.bShowPlot = settings.IsShowRampPlot();
        });
    if (bValues)
    {
        GetEdit(EDIT_PLOT_COLUMN)->SetMaximum(shown.tValues[EDIT_TOPOGRAPHY_POINTS] - 1, true);
        for (int i = 0; i < EDITS; ++i)
        {
            GetEdit(i)->SetValue(shown.tValues[i]);
            GetEdit(i)->RefreshColor(false, true);
        }
    }
    SelectComboStringExact(&m_comboChannel, -1, shown.strChannel);
    m_bShowPlot = shown.bShowPlot;
    CheckDlgButton(static_cast<int>(IDC_CHECK_SHOW_IV_PLOT), m_bShowPlot ? BST_CHECKED : BST_UNCHECKED);
    UpdateTotalTime();
}

void CDialogCITSSettings::UpdateTotalTime()
{
    auto value = [this](int iEdit) { return static_cast<int>(GetEdit(iEdit)->GetValue()); };
    m_lfTotalTime = ComputeTotalTime(value(EDIT_RAMP_POINTS), value(EDIT_SAMPLES_PER_POINT),
                                     value(EDIT_STABILIZATION_OFF), value(EDIT_SAMPLES_PER_TOPO_POINT),
                                     value(EDIT_STABILIZATION_ON), value(EDIT_START_ADD_ON),
                                     value(EDIT_TOPOGRAPHY_POINTS), GetDSPLoopFrequency());
    m_strTotalTime.Format("Total Time: %.0f ms / Forward Line", m_lfTotalTime);
    if (GetSafeHwnd())
        SetDlgItemText(static_cast<int>(IDC_EDIT_TOTAL_TIME_PER_FWDLINE), m_strTotalTime);
}

void CDialogCITSSettings::OnUpdate()
{
    if (!GetSafeHwnd() || m_bInitializing)
        return;
    const CTopo* pTopo = GetTopo();
    double lfStart = 0.0;
    double lfEnd = 0.0;
    OrderRampVoltages(GetEdit(EDIT_RAMP_VOLTAGE_1)->GetValue(), GetEdit(EDIT_RAMP_VOLTAGE_2)->GetValue(),
                      pTopo ? pTopo->m_lfBias.load() : 0.0, &lfStart, &lfEnd);
    auto value = [this](int iEdit) { return static_cast<int>(GetEdit(iEdit)->GetValue()); };
    const int iPoints = value(EDIT_TOPOGRAPHY_POINTS);
    const int iColumn = value(EDIT_PLOT_COLUMN);
    const bool bShowPlot = m_bShowPlot;
    bool bPointsChanged = false;
    bool bRunning = false;
    InCITSMode(
        [&](CSpectroscopyImagingSettings& settings, const CString& mode)
        {
            settings.SetRampStart(CMeasure(lfStart, MILLIVOLTS));
            settings.SetRampEnd(CMeasure(lfEnd, MILLIVOLTS));
            settings.SetRampPoints(value(EDIT_RAMP_POINTS));
            settings.SetSamplesPerRampPoint(value(EDIT_SAMPLES_PER_POINT));
            settings.SetStabilizationSamplesFeedbackOff(value(EDIT_STABILIZATION_OFF));
            settings.SetSamplesPerTopoPoint(value(EDIT_SAMPLES_PER_TOPO_POINT));
            settings.SetStabilizationSamplesFeedbackOn(value(EDIT_STABILIZATION_ON));
            settings.SetStartRampAddOn(value(EDIT_START_ADD_ON));
            bPointsChanged = iPoints != settings.GetTopographyPoints();
            if (bPointsChanged)
                settings.SetTopographyPoints(iPoints);
            settings.m_iRampPlotColumn = iColumn;
            settings.SetShowRampPlot(bShowPlot);
            // The scan follows the points only while CITS itself runs.
            bRunning = settings.m_bActive && mode == CSpectroscopyImagingSettings::MODE_CITS;
        });
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_arrEdits)
        pEdit->RefreshColor(false, true);
    CDialogSpectroscopyImagingSettings* pBar = GetDialogSpectroscopyImagingSettings();
    if (bPointsChanged && bRunning)
    {
        if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
            pTopoBar->SetPoints(iPoints, true);
        if (CDialogSpectroscopyImagingTopography* pPage = pBar ? pBar->GetTopographyPage() : nullptr)
            pPage->SetTopographyPointsEdit(iPoints, true);
    }
    if (pBar)
        pBar->RefreshPagesIfModeSelected(CSpectroscopyImagingSettings::MODE_CITS);
    UpdateTotalTime();
}

void CDialogCITSSettings::SetTopographyPointsEdit(int iPoints)
{
    GetEdit(EDIT_TOPOGRAPHY_POINTS)->SetValue(iPoints);
}

void CDialogCITSSettings::SetTopographyPointsAndUpdate(int iPoints)
{
    SetTopographyPointsEdit(iPoints);
    OnUpdate();
}

void CDialogCITSSettings::MirrorPoints(int iPoints)
{
    if (!IsCITSMode())
        return;
    if (CTopoDlgBar* pTopoBar = GetTopoDlgBar())
        pTopoBar->SetPointsEdit(iPoints);
    if (CDialogSpectroscopyImagingSettings* pBar = GetDialogSpectroscopyImagingSettings())
        if (CDialogSpectroscopyImagingTopography* pPage = pBar->GetTopographyPage())
            pPage->SetTopographyPointsEdit(iPoints, false);
}

void CDialogCITSSettings::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if ((nSBCode == SB_LINELEFT || nSBCode == SB_LINERIGHT) && pScrollBar)
        for (int i = 0; i < EDITS; ++i)
            if (static_cast<int>(EDIT_ROWS[i].nScrollID) == pScrollBar->GetDlgCtrlID())
            {
                GetEdit(i)->Step(nSBCode == SB_LINERIGHT);
                if (i == EDIT_TOPOGRAPHY_POINTS)
                    MirrorPoints(static_cast<int>(GetEdit(i)->GetValue()));
                UpdateTotalTime();
                break;
            }
    CZoltDialogBar::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CDialogCITSSettings::OnShowPlot()
{
    m_bShowPlot = IsDlgButtonChecked(static_cast<int>(IDC_CHECK_SHOW_IV_PLOT)) == BST_CHECKED;
    OnUpdate();
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && IsCITSMode())
    {
        if (m_bShowPlot)
            pFrame->OpenCurveRampInSpectroscopyImagingAcquisitionView(0);
        else
            pFrame->CloseCurveRampInSpectroscopyImagingAcquisitionView(0);
    }
    if (CSpectroscopyImagingAcquisitionView* pView = ShownView())
        pView->RedrawImages();
}

void CDialogCITSSettings::OnChannelChange()
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    CChannel* pChannel = pInputs ? pInputs->FindChannel(m_comboChannel.GetSelectedText()) : nullptr;
    if (!pChannel || !pSettings || pChannel == pSettings->GetInputChannel(0))
        return;
    if (CDADoc* pDoc = GetDADoc())
        pDoc->WriteSpectroscopyImagingSettings([pChannel](CSpectroscopyImagingSettings& settings)
                                               { settings.SetInputChannel(pChannel, 0); });
    OnUpdate();
}

void CDialogCITSSettings::FillChannelCombo()
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (!pSettings || !m_comboChannel.GetSafeHwnd())
        return;
    FillComboBox(&m_comboChannel, pSettings->GetAcquiredInputChannelNames());
    if (const CChannel* pChannel = pSettings->GetInputChannel(0))
        SelectComboStringExact(&m_comboChannel, -1, pChannel->GetName());
}

void CDialogCITSSettings::OnClose()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->SendMessage(WM_COMMAND, ID_SCANNING_CITS_SETTINGS, 0);
}

LRESULT CDialogCITSSettings::OnNumericChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateTotalTime();
    return 0;
}

LRESULT CDialogCITSSettings::OnNumericEnter(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnUpdate();
    return 0;
}

LRESULT CDialogCITSSettings::OnTopoBarApplied(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return 0;
}

void CDialogCITSSettings::OnUpdateActive(CCmdUI* pCmdUI)
{
    if (m_iconActive.GetSafeHwnd())
        m_iconActive.SetActive(pCmdUI, IsCITSMode());
}

void CDialogCITSSettings::OnUpdatePlotColumn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bShowPlot ? TRUE : FALSE);
}

void CDialogCITSSettings::OnUpdateUpdate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

BOOL CDialogCITSSettings::PreTranslateMessage(MSG* pMsg)
{
    const BOOL bHandled = CZoltDialogBar::PreTranslateMessage(pMsg);
    CNumericColorEdit* pPoints = GetEdit(EDIT_TOPOGRAPHY_POINTS);
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && pMsg->hwnd == pPoints->GetSafeHwnd())
    {
        const int iApplied = static_cast<int>(pPoints->GetAppliedValue());
        pPoints->SetValue(iApplied);
        pPoints->RefreshColor(false, true);
        MirrorPoints(iApplied);
    }
    return bHandled;
}
