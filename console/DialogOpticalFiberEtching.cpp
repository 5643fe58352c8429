#include "console/DialogOpticalFiberEtching.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "acquisition/AcquiredImagesHold.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ButtonMaxMinLevel.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

namespace
{
constexpr double NO_LIMIT = std::numeric_limits<double>::quiet_NaN();
constexpr int SETS = ETCHING_SETS;

// A row of edits: its label, value name, format, limits and steps (mode 0 added, 1 factors).
struct QuantityRow_t
{
    UINT nFirstEdit;
    UINT nFirstScroll;
    const char* pszLabel;
    const char* pszName;
    int iDecimals;
    bool bSigned;
    int iIntegerDigits;
    double lfMinimum;
    double lfMaximum;
    int iStepMode;
    double lfPlain, lfShift, lfCtrl;
};
constexpr QuantityRow_t QUANTITY_ROWS[] = {
    {IDC_EDIT_OPTICAL_FIBER_ETCHING_SIZE_OLD, IDC_SCROLL_OPTICAL_FIBER_ETCHING_SIZE_OLD,
     "Size (nm):", "Scan size", 4, false, 7, NO_LIMIT, NO_LIMIT, 1, 0.1, 0.01, 0.001},
    {IDC_EDIT_OPTICAL_FIBER_ETCHING_FREQUENCY_OLD, IDC_SCROLL_OPTICAL_FIBER_ETCHING_FREQUENCY_OLD,
     "Frequency (Hz):", "Frequency", 3, false, 7, NO_LIMIT, NO_LIMIT, 1, 0.1, 0.01, 0.001},
    {IDC_EDIT_OPTICAL_FIBER_ETCHING_ROUND_OLD, IDC_SCROLL_OPTICAL_FIBER_ETCHING_ROUND_OLD,
     "Round scan (%):", "Round scan percent", 2, false, 2, 0.0, 99.0, 0, 1.0, 0.1, 0.01},
    {IDC_EDIT_OPTICAL_FIBER_ETCHING_BIAS_OLD, IDC_SCROLL_OPTICAL_FIBER_ETCHING_BIAS_OLD, "Bias (mV):", "Bias",
     4, true, 7, NO_LIMIT, NO_LIMIT, 1, 0.1, 0.01, 0.001},
    {IDC_EDIT_OPTICAL_FIBER_ETCHING_SET_POINT_OLD, IDC_SCROLL_OPTICAL_FIBER_ETCHING_SET_POINT_OLD,
     "Set point (V):", "Feedback's Set Point", 4, true, 1, -3.0, 3.0, 1, 0.1, 0.01, 0.001},
    {IDC_EDIT_OPTICAL_FIBER_ETCHING_P_OLD, IDC_SCROLL_OPTICAL_FIBER_ETCHING_P_OLD, "P:", "Feedback's P", 4,
     false, 7, NO_LIMIT, NO_LIMIT, 1, 0.05, 0.01, 0.001},
    {IDC_EDIT_OPTICAL_FIBER_ETCHING_I_OLD, IDC_SCROLL_OPTICAL_FIBER_ETCHING_I_OLD, "I:", "Feedback's I", 4,
     false, 7, NO_LIMIT, NO_LIMIT, 1, 0.05, 0.01, 0.001},
    // The previous set has no threshold: its id is the open one less one, never made.
    {IDC_EDIT_OPTICAL_FIBER_ETCHING_THRESHOLD_OPEN - 1, IDC_SCROLL_OPTICAL_FIBER_ETCHING_THRESHOLD_OPEN - 1,
     "Threshold (V):", "Threshold", 3, false, 1, 0.001, 3.0, 1, 0.1, 0.01, 0.001},
};
static_assert(std::size(QUANTITY_ROWS) == CDialogOpticalFiberEtching::QUANTITIES);

// The lists: the feedback channel of each set, then the light channel of the Open and Close sets.
struct ListRow_t
{
    UINT nID;
    int iSet;
    bool bLight;
};
constexpr ListRow_t LIST_ROWS[] = {
    {IDC_COMBO_OPTICAL_FIBER_ETCHING_FEEDBACK_CHANNEL_OLD, ETCHING_SET_PREVIOUS, false},
    {IDC_COMBO_OPTICAL_FIBER_ETCHING_FEEDBACK_CHANNEL_OPEN, ETCHING_SET_OPEN, false},
    {IDC_COMBO_OPTICAL_FIBER_ETCHING_FEEDBACK_CHANNEL_CLOSE, ETCHING_SET_CLOSE, false},
    {IDC_COMBO_OPTICAL_FIBER_ETCHING_CHANNEL_OPEN, ETCHING_SET_OPEN, true},
    {IDC_COMBO_OPTICAL_FIBER_ETCHING_CHANNEL_CLOSE, ETCHING_SET_CLOSE, true},
};

constexpr const char* START_TEXT = "Start light detection";
constexpr const char* STOP_TEXT = "Stop light detection";
constexpr const char* RESTART_TEXT = "Restart light detection";
constexpr const char* STATUS_OFF = "Light detection Off";
constexpr const char* STATUS_ON = "Light detection On";
constexpr const char* STATUS_FOUND = "Let there be light: and there was light";
constexpr const char* FEEDBACK_WARNING =
    "Danger: changing Feedback Channel while beeing in Feedback might danger "
    "your tip.\nYou may want to do Secure first.";

// The template: labels on the left, a column per set, the buttons and the filter below.
constexpr int COLUMN_X[] = {78, 150, 222};
constexpr int ROW_Y0 = 20;
constexpr int ROW_DY = 16;
constexpr int LIST_DROP = 100;
// The light-intensity bar, right of the sets.
constexpr int BAR_X = 298;
constexpr int BAR_WIDTH = 24;
constexpr int DIALOG_WIDTH = BAR_X + BAR_WIDTH + 6;
// The picture of the detection's state, below the Close set.
constexpr int PICTURE_WIDTH = 68;
constexpr int PICTURE_HEIGHT = 44;
constexpr float DAC_FULL_SCALE = 32767.0f;

float BarLevel(int iDAC)
{
    return static_cast<float>(iDAC) / DAC_FULL_SCALE * 2.0f - 1.0f;
}

int RowY(int iRow)
{
    return ROW_Y0 + iRow * ROW_DY;
}

// The rows of the template: the seven quantities up to the set point's row, the feedback list
// before the set point, the threshold and the light list after I.
int TemplateRow(int iQuantity)
{
    return iQuantity < CDialogOpticalFiberEtching::QUANTITY_SET_POINT ? iQuantity : iQuantity + 1;
}

std::vector<CDialog::UnitItem_t> MakeTemplate()
{
    constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
    constexpr DWORD LIST = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP;
    std::vector<CDialog::UnitItem_t> arrItems = {
        {"Static", "Previous settings", SS_LEFT, COLUMN_X[0], 6, 68, 10, IDC_STATIC},
        {"Static", "Open settings", SS_LEFT, COLUMN_X[1], 6, 68, 10, IDC_STATIC},
        {"Static", "Close settings", SS_LEFT, COLUMN_X[2], 6, 68, 10, IDC_STATIC},
    };
    for (int q = 0; q < CDialogOpticalFiberEtching::QUANTITIES; ++q)
    {
        const QuantityRow_t& row = QUANTITY_ROWS[q];
        const int y = RowY(TemplateRow(q));
        arrItems.push_back({"Static", row.pszLabel, SS_LEFT, 4, y + 2, 72, 10, IDC_STATIC});
        for (int s = q == CDialogOpticalFiberEtching::QUANTITY_THRESHOLD ? 1 : 0; s < SETS; ++s)
        {
            const UINT n = static_cast<UINT>(s);
            arrItems.push_back({"Edit", "", EDIT, COLUMN_X[s], y, 52, 12, row.nFirstEdit + n});
            arrItems.push_back(
                {"ScrollBar", "", SBS_HORZ, COLUMN_X[s] + 54, y, 14, 12, row.nFirstScroll + n});
        }
    }
    arrItems.push_back({"Static", "Feedback channel:", SS_LEFT, 4, RowY(4) + 2, 72, 10, IDC_STATIC});
    arrItems.push_back({"Static", "Light channel:", SS_LEFT, 4, RowY(9) + 2, 72, 10, IDC_STATIC});
    for (const ListRow_t& list : LIST_ROWS)
        arrItems.push_back(
            {"ComboBox", "", LIST, COLUMN_X[list.iSet], RowY(list.bLight ? 9 : 4), 68, LIST_DROP, list.nID});
    for (int s = ETCHING_SET_OPEN; s < SETS; ++s)
    {
        const UINT n = static_cast<UINT>(s - ETCHING_SET_OPEN);
        arrItems.push_back({"Button", "Update", PUSH, COLUMN_X[s], RowY(10), 68, 13,
                            IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_OPEN + n});
        arrItems.push_back({"Button", START_TEXT, PUSH, COLUMN_X[s], RowY(11), 68, 13,
                            IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN + n});
    }
    arrItems.push_back(
        {"Button", "Restore", PUSH, COLUMN_X[0], RowY(11), 68, 13, IDC_BUTTON_OPTICAL_FIBER_ETCHING_RESTORE});
    arrItems.push_back(
        {"Static", "Detection low-pass filter power (%):", SS_LEFT, 4, RowY(12) + 2, 130, 10, IDC_STATIC});
    arrItems.push_back(
        {"Edit", "", EDIT, COLUMN_X[1], RowY(12), 52, 12, IDC_EDIT_OPTICAL_FIBER_ETCHING_FILTER_POWER});
    arrItems.push_back({"ScrollBar", "", SBS_HORZ, COLUMN_X[1] + 54, RowY(12), 14, 12,
                        IDC_SCROLL_OPTICAL_FIBER_ETCHING_FILTER_POWER});
    arrItems.push_back({"Static", STATUS_OFF, SS_LEFT, 4, RowY(13) + 2, 200, 10,
                        IDC_STATIC_OPTICAL_FIBER_ETCHING_DETECTION});
    arrItems.push_back({"Static", "", SS_OWNERDRAW, COLUMN_X[2], RowY(12), PICTURE_WIDTH, PICTURE_HEIGHT,
                        IDC_STATIC_OPTICAL_FIBER_ETCHING_BITMAP});
    arrItems.push_back(
        {"Static", "Light", SS_CENTER, BAR_X, 6, BAR_WIDTH, 10, IDC_STATIC_OPTICAL_FIBER_ETCHING_BAR_TITLE});
    arrItems.push_back({"Button", "", BS_OWNERDRAW, BAR_X, ROW_Y0, BAR_WIDTH, RowY(13) - ROW_Y0,
                        IDC_BUTTON_OPTICAL_FIBER_ETCHING_BAR});
    return arrItems;
}

double ValueOf(const COpticalFiberEtchingData& data, int iQuantity, int iSet)
{
    switch (iQuantity)
    {
    case CDialogOpticalFiberEtching::QUANTITY_SIZE:
        return data.GetScanSize(iSet);
    case CDialogOpticalFiberEtching::QUANTITY_FREQUENCY:
        return data.GetFrequency(iSet).GetValue("Hz");
    case CDialogOpticalFiberEtching::QUANTITY_ROUND:
        return data.GetRoundScanPercent(iSet);
    case CDialogOpticalFiberEtching::QUANTITY_BIAS:
        return data.GetBias(iSet);
    case CDialogOpticalFiberEtching::QUANTITY_SET_POINT:
        return data.GetSetPoint(iSet).GetValue("");
    case CDialogOpticalFiberEtching::QUANTITY_P:
        return data.GetP(iSet);
    case CDialogOpticalFiberEtching::QUANTITY_I:
        return data.GetI(iSet);
    default:
        return data.GetThreshold(iSet);
    }
}

// The data's channel list of a row.
CChannelInput* ListChannel(const COpticalFiberEtchingData& data, const ListRow_t& list)
{
    return list.bLight ? data.GetThresholdChannel(list.iSet) : data.GetFeedbackChannel(list.iSet);
}

bool Detecting(const COpticalFiberEtchingData& data, int iSet)
{
    return iSet == ETCHING_SET_OPEN ? data.IsOpenDetectionOn() : data.IsCloseDetectionOn();
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogOpticalFiberEtching, CDialogRestorable)
ON_WM_CLOSE()
ON_WM_HSCROLL()
ON_COMMAND_RANGE(IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_OPEN, IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_CLOSE,
                 &CDialogOpticalFiberEtching::OnUpdateSet)
ON_COMMAND_RANGE(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN, IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_CLOSE,
                 &CDialogOpticalFiberEtching::OnStartButton)
ON_COMMAND(IDC_BUTTON_OPTICAL_FIBER_ETCHING_RESTORE, &CDialogOpticalFiberEtching::OnRestore)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_OPTICAL_FIBER_ETCHING_FEEDBACK_CHANNEL_OLD,
                 IDC_COMBO_OPTICAL_FIBER_ETCHING_CHANNEL_CLOSE, &CDialogOpticalFiberEtching::OnChannelChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogOpticalFiberEtching::OnEditEnter)
ON_MESSAGE(WM_FIBER_ETCHING_FINISHED, &CDialogOpticalFiberEtching::OnLightFound)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogOpticalFiberEtching::CDialogOpticalFiberEtching(CWnd* pParent)
    : CDialogRestorable(IDD_DIALOG_OPTICAL_FIBER_ETCHING, pParent)
{
    auto make = [this]
    {
        return std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
    };
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = make();
    m_pFilterPower = make();
    m_pBar = std::make_unique<CButtonMaxMinLevel>();
    m_pBar->m_bVertical = true;
    m_pBar->m_bShowSecondRange = true;
    m_pBar->SetBarColor(BAR_COLOR);
    m_pBar->SetBackgroundColors(RGB(0, 0, 0), BAR_MARK_COLOR, BAR_MARK_COLOR);
    for (std::unique_ptr<CZoltComboBox>& pList : m_tpLists)
        pList = std::make_unique<CZoltComboBox>();
    SetPlacementKey(PLACEMENT_KEY);
    SetTemplateInDialogUnits(DIALOG_WIDTH, RowY(12) + PICTURE_HEIGHT + 6, MakeTemplate());
}

CDialogOpticalFiberEtching::~CDialogOpticalFiberEtching()
{
    if (GetDspWindow(DSP_WINDOW_FIBER_ETCHING_DIALOG) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_FIBER_ETCHING_DIALOG, nullptr);
    COpticalFiberEtchingData::SetPanelApplier(nullptr);
}

CNumericColorEdit* CDialogOpticalFiberEtching::GetEdit(int iQuantity, int iSet) const
{
    if (iQuantity < 0 || iQuantity >= QUANTITIES || iSet < 0 || iSet >= SETS ||
        (iQuantity == QUANTITY_THRESHOLD && iSet == ETCHING_SET_PREVIOUS))
        return nullptr;
    return m_tpEdits[static_cast<std::size_t>(iQuantity * SETS + iSet)].get();
}

BOOL CDialogOpticalFiberEtching::OnInitDialog()
{
    CDialogRestorable::OnInitDialog();
    SetWindowText(CAPTION);
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    if (pData)
        pData->StorePreviousSettings();
    for (int q = 0; q < QUANTITIES; ++q)
    {
        const QuantityRow_t& row = QUANTITY_ROWS[q];
        for (int s = 0; s < SETS; ++s)
            if (CNumericColorEdit* pEdit = GetEdit(q, s))
            {
                const UINT n = static_cast<UINT>(s);
                pEdit->SubclassEdit(static_cast<int>(row.nFirstEdit + n), this, row.bSigned,
                                    row.iIntegerDigits, row.iDecimals, s != ETCHING_SET_PREVIOUS,
                                    pData ? ValueOf(*pData, q, s) : 0.0, row.pszName);
                pEdit->SetSteps(row.iStepMode, row.lfPlain, row.lfShift, row.lfCtrl);
                // A stored value outside the limits shows as the nearest one allowed.
                if (!std::isnan(row.lfMinimum))
                {
                    pEdit->SetMinimum(row.lfMinimum, true);
                    pEdit->SetMaximum(row.lfMaximum, true);
                    pEdit->SetValue(std::clamp(pEdit->GetValue(), row.lfMinimum, row.lfMaximum));
                }
                pEdit->RefreshColor(false, true);
                if (s == ETCHING_SET_PREVIOUS)
                    for (const UINT nID : {row.nFirstEdit, row.nFirstScroll})
                        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
                            pControl->EnableWindow(FALSE);
            }
    }
    m_pFilterPower->SubclassEdit(IDC_EDIT_OPTICAL_FIBER_ETCHING_FILTER_POWER, this, false, 2, 2, true,
                                 pData ? pData->GetLowPassFilterPower() : 0.0, "Low-pass filter power");
    m_pFilterPower->SetSteps(1, 0.1, 0.01, 0.001);
    m_pFilterPower->SetMinimum(0.0, true);
    m_pFilterPower->SetMaximum(99.99, true);
    for (std::size_t i = 0; i < m_tpLists.size(); ++i)
        m_tpLists[i]->SubclassDlgItem(LIST_ROWS[i].nID, this);
    if (CWnd* pList = GetDlgItem(IDC_COMBO_OPTICAL_FIBER_ETCHING_FEEDBACK_CHANNEL_OLD))
        pList->EnableWindow(FALSE);
    if (CWnd* pRestore = GetDlgItem(IDC_BUTTON_OPTICAL_FIBER_ETCHING_RESTORE))
        pRestore->ShowWindow(SW_HIDE);
    FillChannelLists();
    // The bar starts empty.
    m_pBar->SubclassDlgItem(IDC_BUTTON_OPTICAL_FIBER_ETCHING_BAR, this);
    m_picture.SubclassDlgItem(IDC_STATIC_OPTICAL_FIBER_ETCHING_BITMAP, this);
    m_picture.SetBitmapID(IDB_BITMAP_OPTICAL_FIBER_ETCHING);
    m_pBar->SetLevels(-1.0f, -1.0f);
    m_pBar->SetSecondLevels(-1.0f, -1.0f);
    COpticalFiberEtchingData::SetPanelApplier(&CDialogOpticalFiberEtching::ApplyToPanels);
    SetDspWindow(DSP_WINDOW_FIBER_ETCHING_DIALOG, GetSafeHwnd());
    return TRUE;
}

void CDialogOpticalFiberEtching::FillChannelLists()
{
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    for (std::size_t i = 0; i < m_tpLists.size(); ++i)
    {
        CZoltComboBox& list = *m_tpLists[i];
        list.ResetContent();
        for (int c = 0; pInputs && c < pInputs->GetChannelCount(); ++c)
            if (const CChannel* pChannel = pInputs->GetChannel(c))
                list.AddString(pChannel->GetName());
        const CChannelInput* pChannel = pData ? ListChannel(*pData, LIST_ROWS[i]) : nullptr;
        if (pChannel && SelectComboStringExact(&list, -1, pChannel->GetName()) >= 0)
            continue;
        // A stored channel no longer there: the first one stands for it.
        list.SetCurSel(0);
        if (pData && pInputs && pInputs->GetChannelCount() > 0 && !LIST_ROWS[i].bLight)
            if (const CChannel* pFirst = pInputs->GetChannel(0))
                pData->SetFeedbackChannel(LIST_ROWS[i].iSet, pFirst->GetPrimaryNumber());
    }
}

void CDialogOpticalFiberEtching::FollowScanPanels()
{
    CDialogOpticalFiberEtching* pDialog = GetDialogOpticalFiberEtching();
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    if (!pDialog || !pDialog->GetSafeHwnd() || !pDialog->IsWindowVisible() || !pData)
        return;
    if (const int iSet = pData->UpdateFromCurrentSettings(); iSet >= 0)
        pDialog->ShowSet(iSet);
}

void CDialogOpticalFiberEtching::ShowSet(int iSet)
{
    const COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    if (!pData)
        return;
    for (int q = 0; q < QUANTITIES; ++q)
        if (CNumericColorEdit* pEdit = GetEdit(q, iSet))
        {
            pEdit->SetValue(ValueOf(*pData, q, iSet));
            pEdit->RefreshColor(false, true);
        }
    for (std::size_t i = 0; i < m_tpLists.size(); ++i)
        if (const CChannelInput* pChannel = ListChannel(*pData, LIST_ROWS[i]);
            pChannel && LIST_ROWS[i].iSet == iSet)
            SelectComboStringExact(m_tpLists[i].get(), -1, pChannel->GetName());
}

void CDialogOpticalFiberEtching::StoreSet(int iSet)
{
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    if (!pData)
        return;
    CTopoDlgBar* pBar = GetTopoDlgBar();
    auto value = [this, iSet](int iQuantity)
    {
        CNumericColorEdit* pEdit = GetEdit(iQuantity, iSet);
        pEdit->RefreshColor(false, true);
        return pEdit->GetValue();
    };
    if (iSet != ETCHING_SET_PREVIOUS)
        pData->SetThreshold(iSet, value(QUANTITY_THRESHOLD));
    pData->SetRoundScanPercent(iSet, value(QUANTITY_ROUND));
    // A size the scan's range refuses, or a bias beyond the converter, is not stored.
    if (const double lfSize = value(QUANTITY_SIZE); !pBar || pBar->CheckRange("Size", lfSize))
        pData->SetScanSize(iSet, lfSize);
    pData->SetFrequency(iSet, value(QUANTITY_FREQUENCY));
    if (const double lfBias = value(QUANTITY_BIAS); CheckBias("Bias", lfBias, nullptr) == 1)
        pData->SetBias(iSet, lfBias);
    pData->SetP(iSet, value(QUANTITY_P));
    pData->SetI(iSet, value(QUANTITY_I));
    pData->SetSetPoint(iSet, value(QUANTITY_SET_POINT));
    if (iSet != ETCHING_SET_PREVIOUS && Detecting(*pData, iSet))
        pData->ApplySettings(iSet, true);
    pData->SetLowPassFilterPower(m_pFilterPower->GetValue());
    m_pFilterPower->RefreshColor(false, true);
}

bool CDialogOpticalFiberEtching::IsDetecting()
{
    const COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    return pData && (pData->IsOpenDetectionOn() || pData->IsCloseDetectionOn());
}

void CDialogOpticalFiberEtching::ShowDetectionState(int iSet, bool bOn, const char* pszButton,
                                                    const char* pszStatus, UINT nPicture)
{
    m_picture.SetBitmapID(nPicture);
    const UINT nOffset = static_cast<UINT>(iSet - ETCHING_SET_OPEN);
    const UINT nOther = IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN + (1 - nOffset);
    if (CWnd* pButton = GetDlgItem(static_cast<int>(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN + nOffset)))
        pButton->SetWindowText(pszButton);
    if (CWnd* pOther = GetDlgItem(static_cast<int>(nOther)))
        pOther->EnableWindow(bOn ? FALSE : TRUE);
    if (CWnd* pStatus = GetDlgItem(IDC_STATIC_OPTICAL_FIBER_ETCHING_DETECTION))
        pStatus->SetWindowText(pszStatus);
}

void CDialogOpticalFiberEtching::OnStart(int iSet)
{
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    if (!pData || (iSet != ETCHING_SET_OPEN && iSet != ETCHING_SET_CLOSE))
        return;
    auto setDetection = [pData, iSet](bool bOn)
    {
        if (iSet == ETCHING_SET_OPEN)
            pData->SetOpenDetection(bOn);
        else
            pData->SetCloseDetection(bOn);
    };
    if (Detecting(*pData, iSet))
    {
        setDetection(false);
        if (CTopoDlgBar* pBar = GetTopoDlgBar())
            pBar->OnSend();
        ShowDetectionState(iSet, false, START_TEXT, STATUS_OFF, IDB_BITMAP_OPTICAL_FIBER_ETCHING);
        return;
    }
    // A feedback on another channel than the set's may hurt the tip as it changes.
    const CFeedback* pFeedback = GetFeedback();
    const CChannelInput* pRunning = pFeedback ? pFeedback->GetChannel() : nullptr;
    const CChannelInput* pWanted = pData->GetFeedbackChannel(iSet);
    CMicro* pMicro = GetMicro();
    if (pWanted && pRunning && pWanted->GetPrimaryNumber() != pRunning->GetPrimaryNumber() && pMicro &&
        !pMicro->IsWithdrawing())
    {
        const int iAnswer = m_bWithdrawBeforeStart
                                ? IDYES
                                : ShowMessageBox(FEEDBACK_WARNING, MB_YESNOCANCEL | MB_ICONWARNING);
        if (iAnswer == IDCANCEL || iAnswer == 0)
            return;
        if (iAnswer == IDYES)
        {
            m_bWithdrawBeforeStart = true;
            pMicro->ZWithdrawAndRefresh();
        }
    }
    setDetection(true);
    m_iActiveSet = iSet;
    ShowDetectionState(iSet, true, STOP_TEXT, STATUS_ON,
                       iSet == ETCHING_SET_OPEN ? IDB_BITMAP_OPTICAL_FIBER_ETCHING_ACTIVE
                                                : IDB_BITMAP_OPTICAL_FIBER_ETCHING_CLOSING);
    DrawIntensityBar();
}

LRESULT CDialogOpticalFiberEtching::OnLightFound(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    if (!pData)
        return 0;
    if (pData->IsOpenDetectionOn())
    {
        pData->SetOpenDetection(false);
        ShowDetectionState(ETCHING_SET_OPEN, false, RESTART_TEXT, STATUS_FOUND,
                           IDB_BITMAP_OPTICAL_FIBER_ETCHING_LIGHT_FOUND);
    }
    else if (pData->IsCloseDetectionOn())
    {
        pData->SetCloseDetection(false);
        ShowDetectionState(ETCHING_SET_CLOSE, false, RESTART_TEXT, STATUS_FOUND,
                           IDB_BITMAP_OPTICAL_FIBER_ETCHING);
    }
    else
        return 0;
    PlayBeep(static_cast<UINT>(-1));
    // The level the board saw at the crossing, shown while the tip goes up.
    if (const CDPRam* pDPRam = GetDPRam())
        m_iDetectedLevel = pDPRam->GetDPRamWord3();
    DrawIntensityBar();
    if (CMicro* pMicro = GetMicro())
        pMicro->ZWithdrawAndRefresh();
    m_iDetectedLevel = -1;
    return 0;
}

CDialogOpticalFiberEtching::BarLevels_t CDialogOpticalFiberEtching::ComputeBarLevels(int iSet, int iLevel,
                                                                                     int iThreshold)
{
    const float d = BarLevel(iLevel);
    const float g = BarLevel(iThreshold);
    BarLevels_t levels;
    if (iSet == ETCHING_SET_CLOSE)
    {
        levels.bMark = true;
        levels.fMarkUpper = g;
        if (d > g)
        {
            levels.fFillLower = g;
            levels.fFillUpper = d;
        }
        return levels;
    }
    levels.fFillUpper = d;
    if (d < g)
    {
        levels.bMark = true;
        levels.fMarkLower = d;
        levels.fMarkUpper = g;
    }
    return levels;
}

void CDialogOpticalFiberEtching::OnLineAcquired(int iLine)
{
    m_iLine = iLine;
    DrawIntensityBar();
}

void CDialogOpticalFiberEtching::DrawIntensityBar()
{
    const COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    CDADoc* pDoc = GetDADoc();
    const CChannelInput* pChannel = pData ? pData->GetThresholdChannel(m_iActiveSet) : nullptr;
    if (!m_pBar || !m_pBar->GetSafeHwnd() || !pChannel || !pDoc)
        return;
    int iLevel = m_iDetectedLevel;
    if (iLevel < 0)
    {
        CAcquiredImagesHold hold(*pDoc, true, "CDialogOpticalFiberEtching::DrawIntensityBar");
        const CImageSTMAcquired* pImage =
            hold.IsHeld() ? pDoc->GetAcquiredImage(true, pChannel->GetMainDataIndex()) : nullptr;
        if (!pImage || m_iLine < 0 || m_iLine >= pImage->GetRows() || pImage->GetColumns() < 1)
            return;
        iLevel = static_cast<int>(std::abs(pImage->m_mxData[m_iLine][pImage->GetColumns() - 1]));
    }
    const BarLevels_t levels = ComputeBarLevels(m_iActiveSet, iLevel, pData->GetThresholdDAC(m_iActiveSet));
    m_pBar->m_bShowSecondRange = levels.bMark;
    m_pBar->SetSecondLevels(levels.fMarkUpper, levels.fMarkLower);
    m_pBar->SetLevels(levels.fFillUpper, levels.fFillLower);
}

HBRUSH CDialogOpticalFiberEtching::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The bar's title in its green on black.
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_STATIC_OPTICAL_FIBER_ETCHING_BAR_TITLE)
    {
        pDC->SetTextColor(BAR_COLOR);
        pDC->SetBkColor(RGB(0, 0, 0));
        return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
    return CDialogRestorable::OnCtlColor(pDC, pWnd, nCtlColor);
}

bool CDialogOpticalFiberEtching::ApplyToPanels(const COpticalFiberEtchingData& data, int iSet, bool bSend)
{
    CTopoDlgBar* pBar = GetTopoDlgBar();
    if (!pBar)
        return false;
    const bool bFrequency =
        pBar->SetFrequencyAndApply(data.GetFrequency(iSet).GetValue("Hz"), false, false, false);
    pBar->SetSizeAndApply(data.GetScanSize(iSet), false);
    if (CScanOptions* pOptions = GetScanOptions())
        pOptions->SetRoundPercent(data.GetRoundScanPercent(iSet), true);
    pBar->SetBiasEdit(data.GetBias(iSet), false, false);
    if (CFeedback* pFeedback = GetFeedback())
    {
        pFeedback->SetP(data.GetP(iSet), true, 0, true, false);
        pFeedback->SetI(data.GetI(iSet), true, 0, true, false);
        if (const CChannelInput* pChannel = data.GetFeedbackChannel(iSet))
            pFeedback->SetChannelByNumber(pChannel->GetPrimaryNumber());
    }
    pBar->SetSetPoint(data.GetSetPoint(iSet).GetValue(""), false, false, false);
    return (!bSend || pBar->OnSend()) && bFrequency;
}

void CDialogOpticalFiberEtching::OnUpdateSet(UINT nID)
{
    StoreSet(ETCHING_SET_OPEN + static_cast<int>(nID - IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_OPEN));
}

void CDialogOpticalFiberEtching::OnStartButton(UINT nID)
{
    OnStart(ETCHING_SET_OPEN + static_cast<int>(nID - IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN));
}

void CDialogOpticalFiberEtching::OnRestore()
{
    if (COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData())
        pData->ApplySettings(ETCHING_SET_PREVIOUS, true);
}

void CDialogOpticalFiberEtching::OnChannelChanged(UINT nID)
{
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    for (std::size_t i = 0; i < m_tpLists.size(); ++i)
    {
        const ListRow_t& row = LIST_ROWS[i];
        CZoltComboBox& list = *m_tpLists[i];
        if (row.nID != nID || !pData || !pInputs || list.GetCurSel() < 0)
            continue;
        CString strName;
        list.GetLBText(list.GetCurSel(), strName);
        auto* pChannel = dynamic_cast<CChannelInput*>(pInputs->FindChannel(strName));
        if (!pChannel)
            return;
        // While its detection runs the choice is the running feedback's.
        if (!row.bLight && row.iSet != ETCHING_SET_PREVIOUS && Detecting(*pData, row.iSet))
        {
            if (CFeedback* pFeedback = GetFeedback())
                pFeedback->SetChannel(pChannel);
            return;
        }
        if (row.bLight)
            pData->SetThresholdChannel(row.iSet, pChannel->GetPrimaryNumber());
        else
            pData->SetFeedbackChannel(row.iSet, pChannel->GetPrimaryNumber());
        StoreSet(row.iSet);
        return;
    }
}

void CDialogOpticalFiberEtching::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    if (nID == IDC_SCROLL_OPTICAL_FIBER_ETCHING_FILTER_POWER)
    {
        const double lfPower = m_pFilterPower->Step(nSBCode == SB_LINERIGHT);
        if (pData)
            pData->SetLowPassFilterPower(lfPower);
        m_pFilterPower->RefreshColor(false, true);
        return;
    }
    for (int q = 0; q < QUANTITIES; ++q)
        for (int s = ETCHING_SET_OPEN; s < SETS; ++s)
            if (QUANTITY_ROWS[q].nFirstScroll + static_cast<UINT>(s) == nID)
            {
                CNumericColorEdit* pEdit = GetEdit(q, s);
                const bool bUp = nSBCode == SB_LINERIGHT;
                if (q == QUANTITY_FREQUENCY)
                {
                    // The line frequencies the board can reach for the scan's points.
                    const CTopo* pTopo = GetTopo();
                    const int iPoints = pTopo ? pTopo->m_iPoints.load() : 1;
                    if (bUp)
                        CTopo::SetNextHigherFrequency(pEdit, pEdit->GetValue(), pEdit->GetDecimals(),
                                                      iPoints);
                    else
                        CTopo::SetNextLowerFrequency(pEdit, pEdit->GetValue(), pEdit->GetDecimals(), iPoints);
                    return;
                }
                if (q == QUANTITY_SIZE || q == QUANTITY_BIAS)
                {
                    // A step the scan bar would refuse is not taken.
                    const double lfStepped = pEdit->GetSteppedValue(bUp);
                    CTopoDlgBar* pBar = GetTopoDlgBar();
                    const bool bAllowed = q == QUANTITY_SIZE ? !pBar || pBar->CheckRange("Size", lfStepped)
                                                             : CheckBias("Bias", lfStepped, nullptr) == 1;
                    if (bAllowed)
                        pEdit->SetValue(lfStepped);
                    return;
                }
                const double lfValue = pEdit->Step(bUp);
                // The threshold is stored at once; the rest waits for Update.
                if (q == QUANTITY_THRESHOLD && pData)
                {
                    pData->SetThreshold(s, lfValue);
                    pEdit->RefreshColor(false, true);
                }
                return;
            }
}

LRESULT CDialogOpticalFiberEtching::OnEditEnter(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    for (int s = 0; s < SETS; ++s)
        StoreSet(s);
    return 0;
}

void CDialogOpticalFiberEtching::Close()
{
    if (IsDetecting())
    {
        ShowMessageBox(CANNOT_CLOSE, MB_ICONINFORMATION);
        return;
    }
    // Posted: the frame deletes this dialog, which must not happen inside its own handler.
    CMainDAFrame* pFrame = GetMainDAFrame();
    const HWND hFrame = pFrame ? pFrame->GetSafeHwnd() : nullptr;
    if (!hFrame || !::PostMessage(hFrame, WM_COMMAND, ID_SNOM_OPTICAL_FIBER_ETCHING, 0))
        ShowWindow(SW_HIDE);
}

void CDialogOpticalFiberEtching::OnOK()
{
    Close();
}

void CDialogOpticalFiberEtching::OnCancel()
{
    Close();
}

void CDialogOpticalFiberEtching::OnClose()
{
    Close();
}
