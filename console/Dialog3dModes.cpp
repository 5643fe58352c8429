#include "console/Dialog3dModes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <tuple>

#include "acquisition/3dModes.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/LayerChannel3dModes.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "devices/Electronics.h"
#include "dsp/DspAccessors.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "litho/LithoCodeManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "shell/ToolbarNames.h"

namespace
{
// An edit row: its label, edit, scroll bar and first value name.
struct EditRow_t
{
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    const char* pszName;
    int x;
    int y;
};
// In the order of CDialog3dModes::eEdit.
constexpr EditRow_t ROWS[] = {
    {IDC_STATIC_FAST_SCAN_AMPLITUDE, "Range:", IDC_EDIT_FAST_SCAN_AMPLITUDE, IDC_SCROLL_FAST_SCAN_AMPLITUDE,
     "Fast Scan Amplitude", 6, 66},
    {IDC_STATIC_FAST_SCAN_OFFSET, "Offset:", IDC_EDIT_FAST_SCAN_OFFSET, IDC_SCROLL_FAST_SCAN_OFFSET,
     "Fast Scan Offset", 6, 80},
    {IDC_STATIC_SLOW_SCAN_AMPLITUDE, "Range:", IDC_EDIT_SLOW_SCAN_AMPLITUDE, IDC_SCROLL_SLOW_SCAN_AMPLITUDE,
     "Slow Scan Amplitude", 6, 110},
    {IDC_STATIC_SLOW_SCAN_OFFSET, "Offset:", IDC_EDIT_SLOW_SCAN_OFFSET, IDC_SCROLL_SLOW_SCAN_OFFSET,
     "Slow Scan Offset", 6, 124},
    {IDC_STATIC, "Speed (lines/sec):", IDC_EDIT_FREQUENCY, IDC_SCROLL_FREQUENCY, "Frequency", 6, 144},
    {IDC_STATIC_FEEDBACK_TIME, "Feedback time(ms):", IDC_EDIT_FEEBACK_ON_TOP_TIME, 0, "Feedback on top time",
     6, 188},
    {IDC_STATIC, "Column:", IDC_EDIT_3DMODES_CUSTOM_COLUMN, IDC_SCROLL_3DMODES_CUSTOM_COLUMN,
     "Initial Column", 6, 218},
    {IDC_STATIC, "Line:", IDC_EDIT_3DMODES_CUSTOM_LINE, IDC_SCROLL_3DMODES_CUSTOM_LINE, "Initial Line", 6,
     232},
};

constexpr DWORD CHECK_PUSH = BS_AUTOCHECKBOX | BS_PUSHLIKE;
constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_BUTTON_3D_MODES_ACTIVE, "", CHECK_PUSH, 4, 4, 16, 14},
    {IDC_STATIC, "Scanning channels", BS_GROUPBOX, 2, 20, 156, 36},
    {IDC_STATIC_3D_MODES_FAST_SCAN, "Fast Scan (nm)", BS_GROUPBOX, 2, 56, 156, 40},
    {IDC_STATIC_3D_MODES_SLOW_SCAN, "Slow Scan (nm)", BS_GROUPBOX, 2, 100, 156, 40},
    {IDC_STATIC_FEDBACK_FIELDS, "", BS_GROUPBOX, 2, 160, 156, 44},
    {IDC_CHECK_FEED_BACK_CLOSE_ON_TOP, "Feedback closed on top", BS_AUTOCHECKBOX, 6, 172, 148, 12},
    {IDC_STATIC, "Acquisition point", BS_GROUPBOX, 2, 206, 156, 42},
    {IDC_BUTTON_3DMODES_AUTO, "Auto", CHECK_PUSH, 124, 218, 30, 14},
    {IDSEND, "&Update", BS_PUSHBUTTON, 108, 252, 48, 14},
};

constexpr const char* AXIS_Z = "Z";
constexpr const char* AXIS_BIAS = "Bias";
// Half the outputs' 20 V span.
constexpr double HALF_OUTPUT_SPAN_VOLTS = 10.0;
constexpr double Z_DAC_LIMIT = 65536.0;
constexpr const char* RANGE_CALLER = "3D Modes";

double BiasOffset()
{
    double lfOffset = 0.0;
    ReadActiveHead([&lfOffset](const CHeadSettings& head) { lfOffset = head.GetBiasOffset(); });
    return lfOffset;
}

CString OutputName(const char* pszPrimary)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    const CChannel* pChannel = pOutputs ? pOutputs->FindChannel(pszPrimary, false) : nullptr;
    return pChannel ? pChannel->GetName() : CString();
}

bool HasLockIn(int iIndex)
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit && pUnit->GetLockIn(iIndex) != nullptr;
}

// The function that drives the output at a board code, "" when none does.
CString UserOfCode(int iCode)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (!pOutputs || pOutputs->GetChannelCount() == 0 || iCode == C3dModes::CODE_XY ||
        iCode == C3dModes::CODE_FREQUENCY)
        return CString();
    const auto* pOutput = dynamic_cast<const CChannelOutput*>(pOutputs->GetChannel(iCode));
    const int iUsage = pOutput ? pOutput->GetUsage() : OUTPUT_USAGE_NONE;
    return iUsage == OUTPUT_USAGE_NONE ? CString() : GetChannelUserName(iUsage);
}

CRemoteControlResponse* NewResponse(const CRemoteControlCommandInfo* pCommand, int iStatus)
{
    auto* pResponse = new (std::nothrow) CRemoteControlResponse(pCommand->GetTag(), iStatus, CString());
    if (!pResponse)
        LogMessage("[CDialog3dModes::OnRemoteCommand] Out of memory for the answer");
    return pResponse;
}

// The jumping question's answer, kept for the run once the user asks not to be asked again.
bool s_bDontAskJumping = false;
int s_iJumpingAnswer = IDYES;
} // namespace

BEGIN_MESSAGE_MAP(CDialog3dModes, CZoltDialogBar)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_COMMAND(IDSEND, &CDialog3dModes::OnApply)
ON_COMMAND(IDC_BUTTON_3D_MODES_ACTIVE, &CDialog3dModes::OnStartStop)
ON_COMMAND(IDC_CHECK_FEED_BACK_CLOSE_ON_TOP, &CDialog3dModes::OnFeedbackCheck)
ON_COMMAND(IDC_BUTTON_3DMODES_AUTO, &CDialog3dModes::OnAuto)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_FAST_SCAN_CHANNEL, &CDialog3dModes::OnAxesChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SLOW_SCAN_CHANNEL, &CDialog3dModes::OnAxesChanged)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialog3dModes::OnEditCommitted)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialog3dModes::OnEditChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialog3dModes::OnEditEnter)
ON_MESSAGE(WM_Z_GAIN_CHANGED, &CDialog3dModes::OnZGainChanged)
ON_MESSAGE(WM_SCAN_PARAMETERS_APPLIED, &CDialog3dModes::OnScanParametersApplied)
ON_MESSAGE(WM_LOCKIN_CHANGED, &CDialog3dModes::OnLockInChanged)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_3D_MODES_ACTIVE, &CDialog3dModes::OnUpdateStart)
ON_UPDATE_COMMAND_UI(IDC_EDIT_3DMODES_CUSTOM_COLUMN, &CDialog3dModes::OnUpdateColumn)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_3DMODES_CUSTOM_COLUMN, &CDialog3dModes::OnUpdateColumn)
ON_UPDATE_COMMAND_UI(IDC_EDIT_3DMODES_CUSTOM_LINE, &CDialog3dModes::OnUpdateLine)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_3DMODES_CUSTOM_LINE, &CDialog3dModes::OnUpdateLine)
ON_UPDATE_COMMAND_UI(IDC_STATIC_FAST_SCAN_OFFSET, &CDialog3dModes::OnUpdateFastOffset)
ON_UPDATE_COMMAND_UI(IDC_EDIT_FAST_SCAN_OFFSET, &CDialog3dModes::OnUpdateFastOffset)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_FAST_SCAN_OFFSET, &CDialog3dModes::OnUpdateFastOffset)
ON_UPDATE_COMMAND_UI(IDC_STATIC_SLOW_SCAN_OFFSET, &CDialog3dModes::OnUpdateSlowOffset)
ON_UPDATE_COMMAND_UI(IDC_EDIT_SLOW_SCAN_OFFSET, &CDialog3dModes::OnUpdateSlowOffset)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_SLOW_SCAN_OFFSET, &CDialog3dModes::OnUpdateSlowOffset)
END_MESSAGE_MAP()

CDialog3dModes::CDialog3dModes()
{
    for (std::size_t i = 0; i < m_tpEdits.size(); ++i)
    {
        const bool bTime = i == EDIT_FEEDBACK_ON_TOP_TIME;
        const COLORREF crNormal = bTime ? RGB(255, 255, 255) : CNumericColorEdit::BAR_COLOR;
        const COLORREF crModified = bTime ? RGB(200, 200, 200) : CNumericColorEdit::BAR_MODIFIED_COLOR;
        m_tpEdits[i] = std::make_unique<CNumericColorEdit>(this, crNormal, crNormal, crModified, crModified,
                                                           RGB(0, 0, 0));
    }
}

CDialog3dModes::~CDialog3dModes() = default;

BOOL CDialog3dModes::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 160, 270);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    const DWORD dwChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    for (const auto& [pszLabel, pCombo, nID, y] :
         {std::tuple{"Fast:", &m_comboFastChannel, IDC_COMBO_FAST_SCAN_CHANNEL, 30},
          std::tuple{"Slow:", &m_comboSlowChannel, IDC_COMBO_SLOW_SCAN_CHANNEL, 42}})
    {
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(8, y + 2, 30, 10), this,
                            IDC_STATIC) ||
            !pCombo->Create(dwChild | CBS_DROPDOWNLIST | WS_VSCROLL, DialogUnitRect(40, y, 110, 80), this,
                            nID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
    }
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = ROWS[i];
        const int xEdit = i == EDIT_COLUMN || i == EDIT_LINE ? 40 : 78;
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(row.x + 4, row.y + 2, xEdit - row.x - 6, 10), this,
                            row.nLabelID) ||
            !GetEdit(i)->Create(dwChild | WS_BORDER | ES_LEFT, DialogUnitRect(xEdit, row.y, 48, 12), this,
                                row.nEditID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        if (row.nScrollID == 0)
            continue;
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(xEdit + 50, row.y, 16, 12),
                             this, row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pScroll));
    }
    return TRUE;
}

void CDialog3dModes::InitToolTips()
{
    C3dModes* p3dModes = Get3dModes();
    if (m_bFirstInit)
    {
        CZoltDialogBar::InitToolTips();
        const struct
        {
            bool bNegative;
            int iDecimals;
        } formats[EDITS] = {{true, 4},  {true, 4},  {true, 4},  {true, 4},
                            {false, 3}, {false, 0}, {false, 0}, {false, 0}};
        const double tlfValues[EDITS] = {0.0,
                                         0.0,
                                         0.0,
                                         0.0,
                                         p3dModes ? p3dModes->m_lfScanFrequency.load() : 0.0,
                                         p3dModes ? p3dModes->m_lfFeedbackOnTopTime : 0.0,
                                         p3dModes ? static_cast<double>(p3dModes->m_iInitialColumn) : 0.0,
                                         p3dModes ? static_cast<double>(p3dModes->m_iInitialLine) : 0.0};
        for (int i = 0; i < EDITS; ++i)
        {
            const EditRow_t& row = ROWS[i];
            CNumericColorEdit* pEdit = GetEdit(i);
            pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, formats[i].bNegative, 7,
                                formats[i].iDecimals, true, tlfValues[i], row.pszName, -1,
                                row.nScrollID != 0 ? static_cast<int>(row.nScrollID) : -1);
            if (i == EDIT_FREQUENCY)
                pEdit->SetSteps(1, 0.05, 0.01, 0.001);
            else if (i == EDIT_COLUMN || i == EDIT_LINE)
                pEdit->SetSteps(1, 1.0, 10.0, 10.0);
            else
                pEdit->SetSteps(1, 1.0, 0.1, 0.01);
            pEdit->RefreshColor(false, true);
        }
        m_bAutoPosition = p3dModes && p3dModes->m_bAutomaticInitialPosition;
        CheckDlgButton(static_cast<int>(IDC_BUTTON_3DMODES_AUTO),
                       m_bAutoPosition ? BST_CHECKED : BST_UNCHECKED);
        OnAuto();
        FillAxisLists();
        m_bFirstInit = false;
        m_iPoints = GetPoints();
        SetWindowText(CAPTION);
    }
    SelectStoredAxes();
    UpdateLabels();
    ShowAxisFields(true);
    ShowAxisFields(false);
    RefreshStartButton();
    UpdateFeedbackGroup(p3dModes && p3dModes->IsActive());
    UpdateValidRanges();
}

void CDialog3dModes::FillAxisLists()
{
    for (const bool bFast : {true, false})
    {
        CComboBox& list = AxisList(bFast);
        list.ResetContent();
        list.AddString(C3dModes::AXIS_XY);
        const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
        if (!pOutputs || pOutputs->GetChannelCount() == 0)
        {
            list.AddString(AXIS_Z);
            list.AddString(AXIS_BIAS);
            continue;
        }
        for (const char* pszPrimary : {"Channel 3", "Channel 4", "Channel 12", "Channel 13", "Channel 14"})
            if (const CString strName = OutputName(pszPrimary); !strName.IsEmpty())
                list.AddString(strName);
        if (HasLockIn(0))
            if (const CString strName = OutputName("Channel 16"); !strName.IsEmpty())
                list.AddString(strName);
        if (HasLockIn(1))
        {
            if (const CString strName = OutputName("Channel 11"); !strName.IsEmpty())
                list.AddString(strName);
            list.AddString(C3dModes::AXIS_FREQUENCY_2ND);
        }
        bool bExternalBias = false;
        ReadActiveHead([&bExternalBias](const CHeadSettings& head)
                       { bExternalBias = head.IsMolecularImagingApproach() && head.m_bExternalBias; });
        if (bExternalBias)
            if (const CString strName = OutputName("Channel 9"); !strName.IsEmpty())
                list.AddString(strName);
    }
    m_bFrequencyItemsAdded = false;
    AddFrequencyItems();
}

void CDialog3dModes::AddFrequencyItems()
{
    if (m_bFrequencyItemsAdded || !HasLockIn(0) || !m_comboFastChannel.GetSafeHwnd())
        return;
    m_comboFastChannel.AddString(C3dModes::AXIS_FREQUENCY);
    m_comboSlowChannel.AddString(C3dModes::AXIS_FREQUENCY);
    m_bFrequencyItemsAdded = true;
}

void CDialog3dModes::SelectStoredAxes()
{
    const C3dModes* p3dModes = Get3dModes();
    for (const bool bFast : {true, false})
    {
        CComboBox& list = AxisList(bFast);
        const CString strName =
            p3dModes ? (bFast ? p3dModes->GetFastChannel() : p3dModes->GetSlowChannel()) : "";
        int iFound = 0;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CString strItem;
            list.GetLBText(i, strItem);
            if (strItem == strName)
                iFound = i;
        }
        list.SetCurSel(iFound);
    }
}

void CDialog3dModes::UpdateLabels()
{
    C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return;
    for (const bool bFast : {true, false})
    {
        const CString strName = bFast ? p3dModes->GetFastChannel() : p3dModes->GetSlowChannel();
        const int iCode = bFast ? p3dModes->m_iFastChannelCode : p3dModes->m_iSlowChannelCode;
        const CString strAxis = bFast ? "Fast Scan " : "Slow Scan ";
        CNumericColorEdit* pFirst = GetEdit(bFast ? EDIT_FAST_AMPLITUDE : EDIT_SLOW_AMPLITUDE);
        CNumericColorEdit* pSecond = GetEdit(bFast ? EDIT_FAST_OFFSET : EDIT_SLOW_OFFSET);
        CString strLabel = "Start:";
        CString strSecondLabel = "Finish:";
        CString strUnit = iCode == C3dModes::CODE_OUTPUT_16 || iCode == C3dModes::CODE_OUTPUT_11 ? "V" : "mV";
        if (strName == C3dModes::AXIS_XY || iCode == C3dModes::CODE_Z)
        {
            strLabel = "Range:";
            strSecondLabel = "Offset:";
            strUnit = "nm";
            pFirst->SetName(strAxis + "Range");
            pSecond->SetName(strAxis + "Offset");
        }
        else if (C3dModes::IsFrequency(strName))
        {
            strLabel = "Amplitude:";
            strSecondLabel = "Offset:";
            strUnit = "KHz";
            pFirst->SetName(strAxis + "Amplitude");
            pSecond->SetName(strAxis + "Offset");
        }
        else
        {
            pFirst->SetName(strAxis + "Start");
            pSecond->SetName(strAxis + "Finish");
        }
        SetDlgItemText(
            static_cast<int>(bFast ? IDC_STATIC_FAST_SCAN_AMPLITUDE : IDC_STATIC_SLOW_SCAN_AMPLITUDE),
            strLabel);
        SetDlgItemText(static_cast<int>(bFast ? IDC_STATIC_FAST_SCAN_OFFSET : IDC_STATIC_SLOW_SCAN_OFFSET),
                       strSecondLabel);
        if (bFast)
            p3dModes->SetFastScanUnits(strUnit);
        else
            p3dModes->SetSlowScanUnits(strUnit);
        CString strGroup;
        strGroup.Format(bFast ? "Fast Scan (%s)" : "Slow Scan (%s)", strUnit.GetString());
        SetDlgItemText(
            static_cast<int>(bFast ? IDC_STATIC_3D_MODES_FAST_SCAN : IDC_STATIC_3D_MODES_SLOW_SCAN),
            strGroup);
        // Volts outputs take no minus sign.
        const bool bVolts = iCode == C3dModes::CODE_OUTPUT_16 || iCode == C3dModes::CODE_OUTPUT_11;
        pFirst->SetAllowNegative(!bVolts);
        pSecond->SetAllowNegative(!bVolts);
    }
}

void CDialog3dModes::ShowAxisFields(bool bFast)
{
    const C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return;
    const CString strName = bFast ? p3dModes->GetFastChannel() : p3dModes->GetSlowChannel();
    const bool bStartFinish = C3dModes::IsStartFinishChannel(strName);
    double lfFirst = bFast ? p3dModes->GetFastAmplitude() : p3dModes->GetSlowAmplitude();
    double lfSecond = bFast ? p3dModes->GetFastCenter() : p3dModes->GetSlowCenter();
    if (bStartFinish)
    {
        lfFirst = bFast ? p3dModes->m_lfFastScanStart : p3dModes->m_lfSlowScanStart;
        lfSecond = bFast ? p3dModes->m_lfFastScanFinish : p3dModes->m_lfSlowScanFinish;
    }
    CNumericColorEdit* pFirst = GetEdit(bFast ? EDIT_FAST_AMPLITUDE : EDIT_SLOW_AMPLITUDE);
    CNumericColorEdit* pSecond = GetEdit(bFast ? EDIT_FAST_OFFSET : EDIT_SLOW_OFFSET);
    pFirst->SetValue(lfFirst);
    pSecond->SetValue(lfSecond);
    pFirst->RefreshColor(false, true);
    pSecond->RefreshColor(false, true);
}

void CDialog3dModes::UpdateFeedbackGroup(bool bActiveBefore)
{
    const C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return;
    const int nCheck = static_cast<int>(IDC_CHECK_FEED_BACK_CLOSE_ON_TOP);
    const bool bSlowZ = p3dModes->m_iSlowChannelCode == C3dModes::CODE_Z;
    const bool bSlowXY =
        p3dModes->GetSlowChannel() == C3dModes::AXIS_XY && p3dModes->GetFastChannel() != C3dModes::AXIS_XY;
    const int nShowGroup = bSlowZ || bSlowXY ? SW_SHOW : SW_HIDE;
    for (const UINT nID : {IDC_STATIC_FEDBACK_FIELDS, IDC_CHECK_FEED_BACK_CLOSE_ON_TOP})
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->ShowWindow(nShowGroup);
    for (const UINT nID : {IDC_STATIC_FEEDBACK_TIME, IDC_EDIT_FEEBACK_ON_TOP_TIME})
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->ShowWindow(bSlowZ ? SW_SHOW : SW_HIDE);
    if (bSlowZ)
    {
        SetDlgItemText(nCheck, "Feedback closed on top");
        CheckDlgButton(nCheck, p3dModes->m_bFeedbackOnTopEnable ? BST_CHECKED : BST_UNCHECKED);
    }
    else if (bSlowXY)
    {
        SetDlgItemText(nCheck, "XY Scan direction is Fast Scan direction");
        CheckDlgButton(nCheck, p3dModes->m_bXYScanDirectionIsFast ? BST_CHECKED : BST_UNCHECKED);
    }
    if (CWnd* pCheck = GetDlgItem(nCheck))
        pCheck->EnableWindow(bSlowXY && bActiveBefore ? FALSE : TRUE);
}

void CDialog3dModes::UpdateValidRanges()
{
    const C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return;
    for (const bool bFast : {true, false})
    {
        const bool bZ =
            (bFast ? p3dModes->m_iFastChannelCode : p3dModes->m_iSlowChannelCode) == C3dModes::CODE_Z;
        for (const int iEdit :
             {bFast ? EDIT_FAST_AMPLITUDE : EDIT_SLOW_AMPLITUDE, bFast ? EDIT_FAST_OFFSET : EDIT_SLOW_OFFSET})
        {
            // Z sweeps only below the surface.
            if (bZ)
                GetEdit(iEdit)->SetValidRangeNegative(false);
            else
                GetEdit(iEdit)->SetValidRangeAll();
            GetEdit(iEdit)->Invalidate();
        }
    }
}

void CDialog3dModes::OnAxesChanged()
{
    C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return;
    const bool bWasActive = p3dModes->IsActive();
    if (bWasActive)
        p3dModes->Activate(false);
    CString tstrNames[2];
    for (int i = 0; i < 2; ++i)
    {
        CComboBox& list = AxisList(i == 0);
        const int iSel = list.GetCurSel() >= 0 ? list.GetCurSel() : 0;
        if (list.GetCount() > 0)
            list.GetLBText(iSel, tstrNames[i]);
    }
    const bool bFastChanged = tstrNames[0] != p3dModes->GetFastChannel();
    const bool bSlowChanged = tstrNames[1] != p3dModes->GetSlowChannel();
    p3dModes->SetFastChannel(tstrNames[0]);
    p3dModes->SetSlowChannel(tstrNames[1]);
    UpdateLabels();
    // A new axis starts from nothing.
    if (bFastChanged)
    {
        p3dModes->m_lfFastScanAmplitude = p3dModes->m_lfFastScanOffset = 0.0;
        p3dModes->m_lfFastScanStart = p3dModes->m_lfFastScanFinish = 0.0;
        ShowAxisFields(true);
    }
    if (bSlowChanged)
    {
        p3dModes->m_lfSlowScanAmplitude = p3dModes->m_lfSlowScanOffset = 0.0;
        p3dModes->m_lfSlowScanStart = p3dModes->m_lfSlowScanFinish = 0.0;
        ShowAxisFields(false);
    }
    if (p3dModes->HasFrequencyAxis())
        p3dModes->TakeOutputAttenuation();
    UpdateFeedbackGroup(bWasActive);
    UpdateValidRanges();
    if (bWasActive)
        p3dModes->Activate(true);
    RefreshStartButton();
    UpdateDialogControls(this, FALSE);
    UpdateAcquisitionPoint();
}

void CDialog3dModes::OnFeedbackCheck()
{
    C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return;
    const bool bChecked =
        IsDlgButtonChecked(static_cast<int>(IDC_CHECK_FEED_BACK_CLOSE_ON_TOP)) == BST_CHECKED;
    if (p3dModes->m_iSlowChannelCode == C3dModes::CODE_Z)
        p3dModes->m_bFeedbackOnTopEnable = bChecked;
    else if (p3dModes->GetSlowChannel() == C3dModes::AXIS_XY)
        p3dModes->m_bXYScanDirectionIsFast = bChecked;
    UpdateDialogControls(this, FALSE);
}

void CDialog3dModes::OnAuto()
{
    m_bAutoPosition = IsDlgButtonChecked(static_cast<int>(IDC_BUTTON_3DMODES_AUTO)) == BST_CHECKED;
    C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return;
    if (!m_bAutoPosition)
    {
        const int iLast = std::max(GetPoints() - 1, 0);
        for (const int iEdit : {EDIT_COLUMN, EDIT_LINE})
        {
            CNumericColorEdit* pEdit = GetEdit(iEdit);
            if (pEdit->GetValue() > iLast)
            {
                pEdit->SetValue(iLast);
                pEdit->RefreshColor(false, true);
                (iEdit == EDIT_COLUMN ? p3dModes->m_iInitialColumn : p3dModes->m_iInitialLine) = iLast;
            }
        }
    }
    p3dModes->m_bAutomaticInitialPosition = m_bAutoPosition;
    UpdateDialogControls(this, FALSE);
    UpdateAcquisitionPoint();
}

int CDialog3dModes::GetPoints() const
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->m_iPoints.load() : 0;
}

bool CDialog3dModes::ColumnApplies() const
{
    const C3dModes* p3dModes = Get3dModes();
    if (!p3dModes || p3dModes->IsActive() || m_bAutoPosition)
        return false;
    const bool bFastXY = p3dModes->GetFastChannel() == C3dModes::AXIS_XY;
    const bool bSlowXY = p3dModes->GetSlowChannel() == C3dModes::AXIS_XY;
    return !bFastXY && !(bSlowXY && p3dModes->m_bXYScanDirectionIsFast);
}

bool CDialog3dModes::LineApplies() const
{
    const C3dModes* p3dModes = Get3dModes();
    if (!p3dModes || p3dModes->IsActive() || m_bAutoPosition)
        return false;
    const bool bFastXY = p3dModes->GetFastChannel() == C3dModes::AXIS_XY;
    const bool bSlowXY = p3dModes->GetSlowChannel() == C3dModes::AXIS_XY;
    return (bFastXY && !bSlowXY) || (!bFastXY && !bSlowXY) || (bSlowXY && p3dModes->m_bXYScanDirectionIsFast);
}

int CDialog3dModes::GetAcquisitionColumn() const
{
    return ColumnApplies() ? static_cast<int>(GetEdit(EDIT_COLUMN)->GetValue()) : -1;
}

void CDialog3dModes::UpdateAcquisitionPoint()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    CParentChannelsView* pScreen = pFrame ? pFrame->GetChannelViewer(0) : nullptr;
    auto* pLayer =
        pScreen ? dynamic_cast<CLayerChannel3dModes*>(pScreen->FindLayer(LAYER_KIND_3D_MODES, 0)) : nullptr;
    if (!pLayer)
        return;
    pLayer->SetPoint(GetAcquisitionColumn(), GetAcquisitionLine());
    pScreen->RepaintLayers();
}

int CDialog3dModes::GetAcquisitionLine() const
{
    return LineApplies() ? static_cast<int>(GetEdit(EDIT_LINE)->GetValue()) : -1;
}

bool CDialog3dModes::IsStartEnabled() const
{
    const C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return false;
    if (p3dModes->IsActive())
        return true;
    const CThreadDSP* pThread = GetThreadDSP();
    if (!pThread || !GetDPRam())
        return false;
    const int iAction = pThread->GetAction();
    constexpr int BUSY_ACTIONS[] = {1, 7, 8, 9, 10, 11, 12, 14, 18, 19};
    for (const int iBusy : BUSY_ACTIONS)
        if (iAction == iBusy)
            return false;
    // The board runs one scanning mode at a time.
    const CScanOptions* pOptions = GetScanOptions();
    const CDADoc* pDoc = GetDADoc();
    const CThermoVoltageSettings* pThermo = pDoc ? pDoc->m_pThermoVoltageSettings : nullptr;
    return !(pOptions && pOptions->m_bRetraceMode) && !pThread->m_bSpectroscopyImagingMode &&
           !(pThermo && pThermo->IsActive()) && (GetLithoCodeState() & LITHO_STATE_ACTIVE) == 0;
}

void CDialog3dModes::RefreshStartButton()
{
    const C3dModes* p3dModes = Get3dModes();
    const bool bActive = p3dModes && p3dModes->IsActive();
    SetSwitch(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_3D_MODES_ACTIVE))), bActive, true,
              &m_iStartLamp);
}

void CDialog3dModes::OnDestroy()
{
    DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_3D_MODES_ACTIVE))));
    m_iStartLamp = 0;
    CZoltDialogBar::OnDestroy();
}

void CDialog3dModes::ShowModeEnded()
{
    if (CWnd* pCheck = GetDlgItem(static_cast<int>(IDC_CHECK_FEED_BACK_CLOSE_ON_TOP)))
        pCheck->EnableWindow(TRUE);
    RefreshStartButton();
    UpdateDialogControls(this, FALSE);
    UpdateAcquisitionPoint();
}

void CDialog3dModes::OnStartStop()
{
    C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return;
    if (p3dModes->IsActive())
    {
        p3dModes->Activate(false);
        ShowModeEnded();
        return;
    }
    RefreshStartButton();
    if (const CScanOptions* pOptions = GetScanOptions(); pOptions && pOptions->m_bJumpingMode)
    {
        if (!s_bDontAskJumping)
            s_iJumpingAnswer =
                ShowMessageBoxEx(JUMPING_QUESTION, MB_YESNO | MB_ICONWARNING, "", &s_bDontAskJumping, 0);
        if (s_iJumpingAnswer != IDYES)
            return;
    }
    for (const auto& [iCode, pszText] : {std::pair{p3dModes->m_iFastChannelCode, FAST_CHANNEL_BUSY},
                                         std::pair{p3dModes->m_iSlowChannelCode, SLOW_CHANNEL_BUSY}})
        if (const CString strUser = UserOfCode(iCode); !strUser.IsEmpty())
        {
            ShowMessageBox(CString(pszText) + strUser, MB_ICONERROR);
            return;
        }
    p3dModes->m_iInitialColumn = static_cast<int>(GetEdit(EDIT_COLUMN)->GetValue());
    p3dModes->m_iInitialLine = static_cast<int>(GetEdit(EDIT_LINE)->GetValue());
    p3dModes->m_bAutomaticInitialPosition = m_bAutoPosition;
    if (!p3dModes->Activate(true))
        ShowMessageBox("The 3D modes could not be started", MB_ICONERROR);
    else if (p3dModes->GetSlowChannel() == C3dModes::AXIS_XY)
        if (CWnd* pCheck = GetDlgItem(static_cast<int>(IDC_CHECK_FEED_BACK_CLOSE_ON_TOP)))
            pCheck->EnableWindow(FALSE);
    RefreshStartButton();
    UpdateDialogControls(this, FALSE);
    UpdateAcquisitionPoint();
}

void CDialog3dModes::OnApply()
{
    C3dModes* p3dModes = Get3dModes();
    CMicro* pMicro = GetMicro();
    if (!p3dModes)
        return;
    const double lfFastFirst = GetEdit(EDIT_FAST_AMPLITUDE)->GetValue();
    const double lfFastSecond = GetEdit(EDIT_FAST_OFFSET)->GetValue();
    const double lfSlowFirst = GetEdit(EDIT_SLOW_AMPLITUDE)->GetValue();
    const double lfSlowSecond = GetEdit(EDIT_SLOW_OFFSET)->GetValue();
    const bool bFastStartFinish = C3dModes::IsStartFinishChannel(p3dModes->GetFastChannel());
    const bool bSlowStartFinish = C3dModes::IsStartFinishChannel(p3dModes->GetSlowChannel());
    const bool bChanged =
        (bFastStartFinish
             ? lfFastFirst != p3dModes->m_lfFastScanStart || lfFastSecond != p3dModes->m_lfFastScanFinish
             : lfFastFirst != p3dModes->GetFastAmplitude() || lfFastSecond != p3dModes->GetFastCenter()) ||
        (bSlowStartFinish
             ? lfSlowFirst != p3dModes->m_lfSlowScanStart || lfSlowSecond != p3dModes->m_lfSlowScanFinish
             : lfSlowFirst != p3dModes->GetSlowAmplitude() || lfSlowSecond != p3dModes->GetSlowCenter());
    const bool bResize = bChanged && p3dModes->IsActive();
    const BOOL bStopped = bResize && pMicro && pMicro->StopThread(FALSE, TRUE, TRUE);
    if (bFastStartFinish)
    {
        p3dModes->m_lfFastScanStart = lfFastFirst;
        p3dModes->m_lfFastScanFinish = lfFastSecond;
    }
    else
    {
        p3dModes->m_lfFastScanAmplitude = lfFastFirst;
        p3dModes->m_lfFastScanOffset = lfFastSecond;
    }
    if (bSlowStartFinish)
    {
        p3dModes->m_lfSlowScanStart = lfSlowFirst;
        p3dModes->m_lfSlowScanFinish = lfSlowSecond;
    }
    else
    {
        p3dModes->m_lfSlowScanAmplitude = lfSlowFirst;
        p3dModes->m_lfSlowScanOffset = lfSlowSecond;
    }
    p3dModes->SetFrequency(GetEdit(EDIT_FREQUENCY)->GetValue());
    for (int i = 0; i < EDITS; ++i)
        if (i != EDIT_FEEDBACK_ON_TOP_TIME)
            GetEdit(i)->RefreshColor(false, true);
    if (!bResize)
        return;
    if (!p3dModes->Resize())
        LogMessage("[CDialog3dModes::OnApply] The board did not take the new ranges");
    if (bStopped)
        pMicro->RestartThread();
    MessageBeep(MB_OK);
}

int CDialog3dModes::EditOfName(const CString& strName) const
{
    for (int i = 0; i < EDITS; ++i)
        if (GetEdit(i)->GetName() == strName)
            return i;
    return -1;
}

bool CDialog3dModes::ValidateValue(const CString& strName, double lfValue)
{
    const C3dModes* p3dModes = Get3dModes();
    const int iEdit = EditOfName(strName);
    if (!p3dModes || iEdit < 0)
        return false;
    const CString strFast = p3dModes->GetFastChannel();
    const CString strSlow = p3dModes->GetSlowChannel();
    const double lfBiasOffset = BiasOffset() / 1000.0;
    const double lfAttenuation = p3dModes->m_lfOutputAttenuation;
    bool bAllowed = true;
    // A frequency sweep must keep the lock-in's excitation inside the outputs' span.
    const auto frequencyFits = [&](double lfAmplitude, double lfCenter)
    {
        if (lfAttenuation == 0.0)
            return false;
        const double a = std::fabs(lfAmplitude / lfAttenuation);
        const double c = lfCenter / lfAttenuation;
        return lfBiasOffset + a + c <= HALF_OUTPUT_SPAN_VOLTS &&
               lfBiasOffset - a + c >= -HALF_OUTPUT_SPAN_VOLTS;
    };
    if (strName == "Fast Scan Amplitude" || strName == "Fast Scan Range" ||
        strName == "Slow Scan Amplitude" || strName == "Slow Scan Range")
    {
        const bool bFast = strName.Left(4) == "Fast";
        const int iCode = bFast ? p3dModes->m_iFastChannelCode : p3dModes->m_iSlowChannelCode;
        // A frequency swept along the slow axis drives the same excitation as along the fast one.
        if (C3dModes::IsFrequency(bFast ? strFast : strSlow) && strName.Right(9) == "Amplitude")
            bAllowed = frequencyFits(lfValue, bFast ? p3dModes->GetFastCenter() : p3dModes->GetSlowCenter());
        else if (iCode == C3dModes::CODE_Z && lfValue != 0.0)
        {
            const CTopo* pTopo = GetTopo();
            const CPiezoSettings* pPiezo = GetActivePiezoSettings();
            const double lfDivisor = (pTopo ? pTopo->GetZGain(false) : 1.0) *
                                     (pPiezo ? std::fabs(pPiezo->GetZCalibration()) : 1.0);
            const double lfDAC = lfDivisor != 0.0 ? std::trunc(3276.8 / lfDivisor * lfValue) : 0.0;
            bAllowed = lfDivisor != 0.0 && std::fabs(lfDAC) <= Z_DAC_LIMIT;
        }
        else if (lfValue != 0.0)
        {
            // The sweep's area must fit the scanner around the scan's offsets, as a scan size must.
            CTopoDlgBar* pScanBar = GetTopoDlgBar();
            bAllowed = !pScanBar || pScanBar->CheckRange(RANGE_CALLER, lfValue);
        }
    }
    else if (strName == "Fast Scan Start" || strName == "Fast Scan Finish" || strName == "Slow Scan Start" ||
             strName == "Slow Scan Finish")
    {
        const CString strAxis = strName.Left(4) == "Fast" ? strFast : strSlow;
        const bool bBias = !strAxis.IsEmpty() && strAxis == OutputName("Channel 4");
        const double g = bBias ? GetBiasGain() : 1.0;
        const double k = bBias ? BiasOffset() : 0.0;
        bAllowed = lfValue == 0.0 || std::fabs(lfValue + k) <= 10000.0 * g;
    }
    else if (strName == "Fast Scan Offset")
    {
        if (C3dModes::IsFrequency(strFast))
            bAllowed = frequencyFits(p3dModes->GetFastAmplitude(), lfValue);
    }
    else if (strName == "Frequency")
    {
        CTopo::SetQuantizedFrequency(GetEdit(iEdit), lfValue, GetPoints());
        return true;
    }
    else if (strName == "Initial Column" || strName == "Initial Line")
        bAllowed = lfValue >= 0.0 && lfValue <= GetPoints() - 1;
    if (!bAllowed)
    {
        m_strErrorText = strName + NOT_ALLOWED;
        return false;
    }
    GetEdit(iEdit)->SetValue(lfValue);
    return true;
}

LRESULT CDialog3dModes::OnEditCommitted(WPARAM /*wParam*/, LPARAM lParam)
{
    for (int i = 0; i < EDITS; ++i)
    {
        CNumericColorEdit* pEdit = GetEdit(i);
        if (reinterpret_cast<LPARAM>(pEdit) != lParam || i == EDIT_FEEDBACK_ON_TOP_TIME)
            continue;
        double lfValue = pEdit->GetValue();
        if (lfValue < pEdit->GetMinimum())
            lfValue = pEdit->GetMinimum();
        if (!ValidateValue(pEdit->GetName(), lfValue))
        {
            pEdit->Revert();
            ShowMessageBox(m_strErrorText, MB_ICONERROR);
            pEdit->SetFocus();
            return 0;
        }
    }
    return 0;
}

LRESULT CDialog3dModes::OnEditChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    if (C3dModes* p3dModes = Get3dModes();
        p3dModes && reinterpret_cast<LPARAM>(GetEdit(EDIT_FEEDBACK_ON_TOP_TIME)) == lParam)
        p3dModes->m_lfFeedbackOnTopTime = GetEdit(EDIT_FEEDBACK_ON_TOP_TIME)->GetValue();
    return 0;
}

LRESULT CDialog3dModes::OnEditEnter(WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < EDITS; ++i)
        if (reinterpret_cast<LPARAM>(GetEdit(i)) == lParam)
        {
            if (i != EDIT_FEEDBACK_ON_TOP_TIME &&
                !ValidateValue(GetEdit(i)->GetName(), GetEdit(i)->GetValue()))
            {
                OnEditCommitted(wParam, lParam);
                return 0;
            }
            OnApply();
            UpdateAcquisitionPoint();
        }
    return 0;
}

void CDialog3dModes::RescaleAcquisitionPoint(int iOldPoints, int iNewPoints)
{
    if (iOldPoints <= 0 || iNewPoints <= 0 || iOldPoints == iNewPoints)
        return;
    for (const auto& [bApplies, iEdit] :
         {std::pair{ColumnApplies(), EDIT_COLUMN}, std::pair{LineApplies(), EDIT_LINE}})
    {
        if (!bApplies)
            continue;
        CNumericColorEdit* pEdit = GetEdit(iEdit);
        const int iScaled = static_cast<int>(pEdit->GetValue()) * iNewPoints / iOldPoints;
        pEdit->SetValue(std::min(iScaled, iNewPoints - 1));
        pEdit->RefreshColor(false, true);
    }
}

LRESULT CDialog3dModes::OnScanParametersApplied(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const int iPoints = GetPoints();
    if (iPoints != m_iPoints)
    {
        RescaleAcquisitionPoint(m_iPoints, iPoints);
        // The line frequency the 3D sweep can reach depends on the points.
        CNumericColorEdit* pFrequency = GetEdit(EDIT_FREQUENCY);
        CTopo::SetQuantizedFrequency(pFrequency, pFrequency->GetValue(), iPoints);
        if (C3dModes* p3dModes = Get3dModes())
            p3dModes->SetFrequency(pFrequency->GetValue());
        pFrequency->RefreshColor(false, true);
    }
    m_iPoints = iPoints;
    UpdateAcquisitionPoint();
    return 0;
}

LRESULT CDialog3dModes::OnZGainChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const C3dModes* p3dModes = Get3dModes();
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    const CChannel* pZ = pOutputs ? pOutputs->FindChannel("Channel 3", false) : nullptr;
    if (!p3dModes || !pZ)
        return 0;
    // A Z axis sweeps at most the Z output's whole span at the new gain.
    double lfMin = 0.0;
    double lfMax = 0.0;
    pZ->GetPhysicalRange(&lfMin, &lfMax);
    const double lfSpan = std::fabs(lfMax - lfMin);
    for (const auto& [iCode, iEdit] : {std::pair{p3dModes->m_iFastChannelCode, EDIT_FAST_AMPLITUDE},
                                       std::pair{p3dModes->m_iSlowChannelCode, EDIT_SLOW_AMPLITUDE}})
        if (iCode == C3dModes::CODE_Z)
        {
            GetEdit(iEdit)->SetMinimum(-lfSpan, true);
            GetEdit(iEdit)->SetMaximum(lfSpan, true);
        }
    return 0;
}

void CDialog3dModes::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    const bool bUp = nSBCode == SB_LINERIGHT;
    for (int i = 0; i < EDITS; ++i)
    {
        if (ROWS[i].nScrollID != nID)
            continue;
        CNumericColorEdit* pEdit = GetEdit(i);
        if (!CTopo::StepFrequency(pEdit, bUp, GetPoints()))
        {
            const double lfPrevious = pEdit->GetValue();
            const double lfStepped = pEdit->GetSteppedValue(bUp);
            if (!ValidateValue(pEdit->GetName(), lfStepped))
                pEdit->SetValue(lfPrevious);
        }
        pEdit->UpdateColor();
    }
    UpdateAcquisitionPoint();
}

LRESULT CDialog3dModes::OnLockInChanged(WPARAM wParam, LPARAM /*lParam*/)
{
    C3dModes* p3dModes = Get3dModes();
    if (!p3dModes || wParam != CCommonLockIn::LOCKIN_CHANGED_OUTPUT_ATTENUATION)
        return 0;
    const double lfBefore = p3dModes->m_lfOutputAttenuation;
    p3dModes->OnOutputAttenuationChanged();
    if (p3dModes->m_lfOutputAttenuation != lfBefore)
        HoldFrequencyAmplitude();
    return 0;
}

void CDialog3dModes::HoldFrequencyAmplitude()
{
    const C3dModes* p3dModes = Get3dModes();
    if (!p3dModes)
        return;
    // The same sweep drives the excitation further at a lower attenuation: what no longer fits
    // the outputs' span is offered at the largest amplitude that does, applied with Update.
    const bool bFast = C3dModes::IsFrequency(p3dModes->GetFastChannel());
    if (!bFast && !C3dModes::IsFrequency(p3dModes->GetSlowChannel()))
        return;
    CNumericColorEdit* pEdit = GetEdit(bFast ? EDIT_FAST_AMPLITUDE : EDIT_SLOW_AMPLITUDE);
    if (ValidateValue(pEdit->GetName(), bFast ? p3dModes->GetFastAmplitude() : p3dModes->GetSlowAmplitude()))
        return;
    pEdit->SetValue(
        bFast ? p3dModes->GetMaximumAmplitude(p3dModes->GetFastChannel(), p3dModes->GetFastCenter())
              : p3dModes->GetMaximumAmplitude(p3dModes->GetSlowChannel(), p3dModes->GetSlowCenter()));
    pEdit->UpdateColor();
}

void CDialog3dModes::OnUpdateStart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsStartEnabled() ? TRUE : FALSE);
}

void CDialog3dModes::OnUpdateColumn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ColumnApplies() ? TRUE : FALSE);
}

void CDialog3dModes::OnUpdateLine(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(LineApplies() ? TRUE : FALSE);
}

void CDialog3dModes::OnUpdateFastOffset(CCmdUI* pCmdUI)
{
    const C3dModes* p3dModes = Get3dModes();
    const bool bXY = !p3dModes || p3dModes->GetFastChannel() == C3dModes::AXIS_XY;
    if (pCmdUI->m_nID == IDC_STATIC_FAST_SCAN_OFFSET && p3dModes)
    {
        const bool bFinish = !bXY && p3dModes->m_iFastChannelCode != C3dModes::CODE_Z &&
                             !C3dModes::IsFrequency(p3dModes->GetFastChannel());
        pCmdUI->SetText(bFinish ? "Finish:" : "Offset:");
    }
    pCmdUI->Enable(bXY ? FALSE : TRUE);
}

void CDialog3dModes::OnUpdateSlowOffset(CCmdUI* pCmdUI)
{
    const C3dModes* p3dModes = Get3dModes();
    pCmdUI->Enable(p3dModes && p3dModes->GetSlowChannel() != C3dModes::AXIS_XY ? TRUE : FALSE);
}

CRemoteControlResponse* CDialog3dModes::OnRemoteCommand(CRemoteControlCommandInfo* pCommand)
{
    C3dModes* p3dModes = Get3dModes();
    if (!pCommand)
        return CZoltDialogBar::OnRemoteCommand(pCommand);
    const int iCommand = pCommand->GetCommandId();
    const bool bOwn = iCommand == REMOTE_COMMAND_3DMODES_START || iCommand == REMOTE_COMMAND_3DMODES_FINISH ||
                      iCommand == REMOTE_COMMAND_3DMODES_SET_ACQ_POINT_MODE ||
                      iCommand == REMOTE_COMMAND_3DMODES_SET_ACQ_POINT;
    // Without an acquisition document there is no mode to drive yet.
    if (!p3dModes)
        return bOwn ? NewResponse(pCommand, REMOTE_RESPONSE_NOT_AVAILABLE_NOW)
                    : CZoltDialogBar::OnRemoteCommand(pCommand);
    switch (iCommand)
    {
    case REMOTE_COMMAND_3DMODES_START:
    case REMOTE_COMMAND_3DMODES_FINISH:
    {
        if (!IsStartEnabled())
            return NewResponse(pCommand, REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
        const bool bStart = pCommand->GetCommandId() == REMOTE_COMMAND_3DMODES_START;
        if (bStart != p3dModes->IsActive())
            OnStartStop();
        // A start refused at the microscope, or not taken by the board, is no success.
        return NewResponse(pCommand, bStart == p3dModes->IsActive() ? REMOTE_RESPONSE_OK
                                                                    : REMOTE_RESPONSE_INTERNAL_ERROR);
    }
    case REMOTE_COMMAND_3DMODES_SET_ACQ_POINT_MODE:
    {
        const CString strMode = pCommand->GetArgument(0);
        if (strMode != "manual" && strMode != "auto")
            return NewResponse(pCommand, REMOTE_RESPONSE_INVALID_VALUE);
        const bool bAuto = strMode == "auto";
        if (bAuto != m_bAutoPosition)
        {
            CheckDlgButton(static_cast<int>(IDC_BUTTON_3DMODES_AUTO), bAuto ? BST_CHECKED : BST_UNCHECKED);
            OnAuto();
        }
        return NewResponse(pCommand, REMOTE_RESPONSE_OK);
    }
    case REMOTE_COMMAND_3DMODES_SET_ACQ_POINT:
    {
        const bool bColumn = ColumnApplies();
        const bool bLine = LineApplies();
        if (!bColumn && !bLine)
            return NewResponse(pCommand, REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
        const double lfColumn = StringToDouble(pCommand->GetArgument(0));
        const double lfLine = StringToDouble(pCommand->GetArgument(1));
        const int iLast = GetPoints() - 1;
        if (lfColumn < 0.0 || lfColumn > iLast || lfLine < 0.0 || lfLine > iLast)
            return NewResponse(pCommand, REMOTE_RESPONSE_INVALID_VALUE);
        for (const auto& [bApplies, iEdit, lfValue] :
             {std::tuple{bColumn, EDIT_COLUMN, lfColumn}, std::tuple{bLine, EDIT_LINE, lfLine}})
            if (bApplies)
            {
                GetEdit(iEdit)->SetValue(lfValue);
                GetEdit(iEdit)->UpdateColor();
            }
        UpdateAcquisitionPoint();
        return NewResponse(pCommand, REMOTE_RESPONSE_OK);
    }
    default:
        return CZoltDialogBar::OnRemoteCommand(pCommand);
    }
}

CDialog3dModes* GetDialog3dModes()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialog3dModes*>(pFrame->m_pDialog3dModes) : nullptr;
}
