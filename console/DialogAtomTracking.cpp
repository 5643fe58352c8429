#include "console/DialogAtomTracking.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "acquisition/AtomTrackingData.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericEdit.h"
#include "data/Curve.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MutexHold.h"
#include "foundation/RealPoint.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/GuiThread.h"
#include "resources/Resource.h"
#include "shell/ZoltFileDialog.h"

namespace
{
constexpr int STEP_ADDITIVE = 0;
constexpr int STEP_MULTIPLICATIVE = 1;
constexpr int ANY_DIGITS = 9;
constexpr int ACTION_WAIT_MS = 5;
constexpr double SAVE_ICON_FRACTION = 0.9;
constexpr double NO_LIMIT = -1.0e300;

// One numeric edit: its control and scroll bar, the name of its log lines, sign, decimals, steps
// and the limits it holds (NO_LIMIT: none on that side).
struct Edit_t
{
    UINT nID;
    UINT nScrollID;
    const char* pszName;
    bool bNegative;
    int iDecimals;
    int iStepMode;
    double lfPlain;
    double lfShift;
    double lfCtrl;
    double lfMinimum;
    double lfMaximum;
};
constexpr Edit_t EDIT_ROWS[] = {
    {IDC_EDIT_RADIUS, IDC_SCROLL_RADIUS, "Radius", false, 4, STEP_MULTIPLICATIVE, 0.1, 0.01, 0.001, 0.0,
     NO_LIMIT},
    {IDC_EDIT_FREQUENCY_AT, IDC_SCROLL_FREQUENCY_AT, "Frequency", false, 4, STEP_MULTIPLICATIVE, 0.1, 0.01,
     0.001, 1.0, 1000.0},
    {IDC_EDIT_POINTS_NUM, IDC_SCROLL_POINTS_NUM, "Points number", false, 0, STEP_ADDITIVE, 1, 10, 100, 1.0,
     NO_LIMIT},
    {IDC_EDIT_ITERATIONS_NUM, IDC_SCROLL_ITERATIONS_NUM, "Iterations number", false, 0, STEP_ADDITIVE, 1, 2,
     5, 1.0, NO_LIMIT},
    {IDC_EDIT_MAX_STEP, IDC_SCROLL_MAX_STEP, "Maximum Step", false, 4, STEP_MULTIPLICATIVE, 0.1, 0.01, 0.001,
     0.0, NO_LIMIT},
    {IDC_EDIT_CIRCLE, IDC_SCROLL_CIRCLE, "Power Strength", true, 4, STEP_MULTIPLICATIVE, 0.1, 0.01, 0.001,
     NO_LIMIT, NO_LIMIT},
};
static_assert(std::size(EDIT_ROWS) == CDialogAtomTracking::EDITS);

constexpr UINT SPIRAL_CONTROLS[] = {
    IDC_STATIC_POINTS_NUM,     IDC_EDIT_POINTS_NUM,     IDC_SCROLL_POINTS_NUM,
    IDC_STATIC_ITERATIONS_NUM, IDC_EDIT_ITERATIONS_NUM, IDC_SCROLL_ITERATIONS_NUM,
    IDC_STATIC_MAX_STEP,       IDC_EDIT_MAX_STEP,       IDC_SCROLL_MAX_STEP};
constexpr UINT CIRCUMFERENCE_CONTROLS[] = {IDC_RADIO_SEARCH_MAX, IDC_RADIO_SEARCH_MIN, IDC_STATIC_CIRCLE,
                                           IDC_EDIT_CIRCLE, IDC_SCROLL_CIRCLE};
constexpr const char* POWER_STRENGTH_TIP =
    "We recommend that the value should be 10 times the size of the atom in nm.";

constexpr UINT PREVIEW_IDS[] = {IDC_BUTTON_AT_CURVE_XY, IDC_BUTTON_AT_CURVE_XT, IDC_BUTTON_AT_CURVE_YT};
constexpr UINT SAVE_IDS[] = {ID_ATOM_TRACKING_SAVE_CURVE_XY, ID_ATOM_TRACKING_SAVE_CURVE_XT,
                             ID_ATOM_TRACKING_SAVE_CURVE_YT};
constexpr const char* SAVE_NAMES[] = {"AtomTrackingGenericCurveXY", "AtomTrackingGenericCurveXT",
                                      "AtomTrackingGenericCurveYT"};
constexpr const char* X_UNITS[] = {"nm", "s", "s"};

std::vector<CDialog::UnitItem_t> MakeTemplate()
{
    constexpr DWORD EDIT_STYLE = WS_BORDER | WS_TABSTOP | ES_LEFT;
    std::vector<CDialog::UnitItem_t> arrItems = {
        {"Button", "", BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 6, 6, 22, 20, IDC_BUTTON_AT_ACTIVE},
        {"Button", "Spiral", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 50, 6, 60, 10, IDC_RADIO_SPHERE},
        {"Button", "Circumference", BS_AUTORADIOBUTTON, 50, 18, 60, 10, IDC_RADIO_CIRCLE},
        {"Static", "Radius (nm):", SS_LEFT, 6, 36, 70, 10, IDC_STATIC},
        {"Static", "Frequency (Hz):", SS_LEFT, 6, 52, 70, 10, IDC_STATIC},
        {"Static", "Points number:", SS_LEFT, 6, 68, 70, 10, IDC_STATIC_POINTS_NUM},
        {"Static", "Iterations number: ", SS_LEFT, 6, 84, 70, 10, IDC_STATIC_ITERATIONS_NUM},
        {"Static", "Maximum Step (nm):", SS_LEFT, 6, 100, 70, 10, IDC_STATIC_MAX_STEP},
        // The circumference's controls take the spiral's place.
        {"Button", "Seach Maximum", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 6, 68, 70, 10,
         IDC_RADIO_SEARCH_MAX},
        {"Button", "Search Minimum", BS_AUTORADIOBUTTON, 80, 68, 70, 10, IDC_RADIO_SEARCH_MIN},
        {"Static", "Power Strength:", SS_LEFT, 6, 84, 70, 10, IDC_STATIC_CIRCLE},
    };
    const int EDIT_TOPS[] = {34, 50, 66, 82, 98, 82};
    for (std::size_t i = 0; i < std::size(EDIT_ROWS); ++i)
    {
        arrItems.push_back({"Edit", "", EDIT_STYLE, 80, EDIT_TOPS[i], 50, 12, EDIT_ROWS[i].nID});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, 132, EDIT_TOPS[i], 16, 12, EDIT_ROWS[i].nScrollID});
    }
    const char* const PREVIEW_TEXTS[] = {"Curve of the drift XY", "Curve of the drift X(t)",
                                         "Curve of the drift Y(t)"};
    for (int i = 0; i < CDialogAtomTracking::CURVES; ++i)
    {
        const int x = 156 + i * 124;
        arrItems.push_back({"Static", PREVIEW_TEXTS[i], SS_LEFT, x, 6, 100, 10, IDC_STATIC});
        arrItems.push_back({"Button", "", BS_OWNERDRAW, x, 18, 120, 100, PREVIEW_IDS[i]});
        arrItems.push_back({"Button", "", BS_PUSHBUTTON | WS_TABSTOP, x + 100, 120, 20, 18, SAVE_IDS[i]});
    }
    return arrItems;
}

int CurveOfSave(UINT nID)
{
    const auto* pEnd = std::end(SAVE_IDS);
    const auto* pFound = std::find(std::begin(SAVE_IDS), pEnd, nID);
    return pFound == pEnd ? -1 : static_cast<int>(pFound - std::begin(SAVE_IDS));
}

void SetCurveAxisTexts(CCurve* pCurve)
{
    CString strText;
    strText.Format("X [%s]", pCurve->GetXUnit().GetString());
    pCurve->SetXAxisText(CFormattedString(strText, true));
    strText.Format("Y [%s]", pCurve->GetYUnit().GetString());
    pCurve->SetYAxisText(CFormattedString(strText, true));
}

// Step j of the record as a point of the curve.
CRealPoint PointOf(const CAtomTrackingData& data, int iCurve, int j)
{
    switch (iCurve)
    {
    case CDialogAtomTracking::CURVE_XY:
        return {data.m_arrX[j], data.m_arrY[j]};
    case CDialogAtomTracking::CURVE_XT:
        return {data.m_arrTime[j], data.m_arrX[j]};
    default:
        return {data.m_arrTime[j], data.m_arrY[j]};
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogAtomTracking, CDialogResizing)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND(IDC_BUTTON_AT_ACTIVE, &CDialogAtomTracking::OnActive)
ON_COMMAND_RANGE(IDC_RADIO_SPHERE, IDC_RADIO_CIRCLE, &CDialogAtomTracking::OnAlgorithm)
ON_COMMAND_RANGE(IDC_RADIO_SEARCH_MAX, IDC_RADIO_SEARCH_MIN, &CDialogAtomTracking::OnSearchSign)
ON_COMMAND_RANGE(ID_ATOM_TRACKING_SAVE_CURVE_XY, ID_ATOM_TRACKING_SAVE_CURVE_YT, &CDialogAtomTracking::OnSave)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogAtomTracking::OnEditChanged)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogAtomTracking::OnEditChanged)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CDialogAtomTracking::OnIdleUpdateCmdUI)
ON_MESSAGE(WM_ATOM_TRACKING_RESET, &CDialogAtomTracking::OnReset)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_AT_ACTIVE, &CDialogAtomTracking::OnUpdateActive)
ON_UPDATE_COMMAND_UI_RANGE(IDC_RADIO_SPHERE, IDC_RADIO_CIRCLE, &CDialogAtomTracking::OnUpdatePath)
ON_UPDATE_COMMAND_UI_RANGE(IDC_EDIT_RADIUS, IDC_SCROLL_CIRCLE, &CDialogAtomTracking::OnUpdateParameter)
ON_UPDATE_COMMAND_UI_RANGE(ID_ATOM_TRACKING_SAVE_CURVE_XY, ID_ATOM_TRACKING_SAVE_CURVE_YT,
                           &CDialogAtomTracking::OnUpdateSave)
END_MESSAGE_MAP()

CDialogAtomTracking::CDialogAtomTracking(CWnd* pParent) : CDialogResizing(IDD_DIALOG_ATOM_TRACKING, pParent)
{
    for (std::unique_ptr<CNumericEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericEdit>(this);
    SetPlacementKey(PLACEMENT_KEY);
    SetTemplateInDialogUnits(530, 144, MakeTemplate());
}

CDialogAtomTracking::~CDialogAtomTracking()
{
    // The previews only show the curves, which the panel owns.
    for (CButtonPreviewWithTools& preview : m_tPreviews)
        preview.SetGraph(nullptr);
}

CNumericEdit* CDialogAtomTracking::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

const CCurve* CDialogAtomTracking::GetCurve(int iCurve) const
{
    return iCurve >= 0 && iCurve < CURVES ? m_tpCurves[static_cast<std::size_t>(iCurve)].get() : nullptr;
}

void CDialogAtomTracking::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    for (int i = 0; i < CURVES; ++i)
        DDX_Control(pDX, static_cast<int>(PREVIEW_IDS[i]), m_tPreviews[static_cast<std::size_t>(i)]);
}

BOOL CDialogAtomTracking::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    const CAtomTrackingData* pData = GetAtomTrackingData();
    const double values[] = {pData ? pData->m_lfRadius : 0.0,
                             pData ? pData->m_lfFrequency : 0.0,
                             pData ? static_cast<double>(pData->m_iPoints) : 0.0,
                             pData ? static_cast<double>(pData->m_iIterations) : 0.0,
                             pData ? pData->m_lfStep : 0.0,
                             pData ? pData->m_lfCircleCteProp : 0.0};
    for (int i = 0; i < EDITS; ++i)
    {
        const Edit_t& row = EDIT_ROWS[i];
        CNumericEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nID), this, row.bNegative, ANY_DIGITS, row.iDecimals, true,
                            values[i], row.pszName, -1, static_cast<int>(row.nScrollID));
        pEdit->SetSteps(row.iStepMode, row.lfPlain, row.lfShift, row.lfCtrl);
        if (row.lfMinimum != NO_LIMIT)
            pEdit->SetMinimum(row.lfMinimum, true);
        if (row.lfMaximum != NO_LIMIT)
            pEdit->SetMaximum(row.lfMaximum, true);
    }
    for (int i = 0; i < CURVES; ++i)
    {
        auto pCurve = std::make_unique<CCurve>(X_UNITS[i], "nm", 0);
        pCurve->SetSize(1, 0, true);
        SetCurveAxisTexts(pCurve.get());
        CButtonPreviewWithTools& preview = m_tPreviews[static_cast<std::size_t>(i)];
        preview.SetGraph(pCurve.get());
        preview.InitPreview();
        m_tpCurves[static_cast<std::size_t>(i)] = std::move(pCurve);
        SetButtonIcon(IDI_ICON_SAVE, static_cast<CButton*>(GetDlgItem(static_cast<int>(SAVE_IDS[i]))),
                      SAVE_ICON_FRACTION);
    }
    const bool bCircumference = pData && pData->m_bAlgorithm;
    const bool bMinimum = pData && pData->m_bAlgorithmCircleSign;
    CheckDlgButton(static_cast<int>(bCircumference ? IDC_RADIO_CIRCLE : IDC_RADIO_SPHERE), BST_CHECKED);
    CheckDlgButton(static_cast<int>(bMinimum ? IDC_RADIO_SEARCH_MIN : IDC_RADIO_SEARCH_MAX), BST_CHECKED);
    AddToolTip(IDC_BUTTON_AT_ACTIVE, "Activates / deactivates Atom Tracking");
    for (const UINT nID : {IDC_STATIC_CIRCLE, IDC_EDIT_CIRCLE, IDC_SCROLL_CIRCLE})
        AddToolTip(nID, POWER_STRENGTH_TIP);
    UpdateOnButton();
    ShowAlgorithmControls();
    m_bInitialising = false;
    return TRUE;
}

void CDialogAtomTracking::OnDestroy()
{
    KillTimer(TIMER_ID);
    for (const UINT nID : SAVE_IDS)
        DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))));
    DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(IDC_BUTTON_AT_ACTIVE)));
    m_iOnLamp = 0;
    CDialogResizing::OnDestroy();
}

void CDialogAtomTracking::ShowAlgorithmControls()
{
    const CAtomTrackingData* pData = GetAtomTrackingData();
    const bool bCircumference = pData && pData->m_bAlgorithm;
    for (const UINT nID : SPIRAL_CONTROLS)
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->ShowWindow(bCircumference ? SW_HIDE : SW_SHOW);
    for (const UINT nID : CIRCUMFERENCE_CONTROLS)
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->ShowWindow(bCircumference ? SW_SHOW : SW_HIDE);
}

void CDialogAtomTracking::UpdateOnButton()
{
    if (auto* pButton = dynamic_cast<CButton*>(GetDlgItem(IDC_BUTTON_AT_ACTIVE)))
    {
        const CAtomTrackingData* pData = GetAtomTrackingData();
        const bool bPressed = pData && (pData->m_bTrackingOn || pData->m_bCurveAcquisitionActive);
        const CMicro* pMicro = GetMicro();
        const bool bAvailable = pMicro && pMicro->m_bAcquisitionStopped;
        SetSwitch(pButton, bPressed, bAvailable, &m_iOnLamp);
        pButton->EnableWindow(bAvailable ? TRUE : FALSE);
    }
    if (GetSafeHwnd())
        SetFocus();
}

void CDialogAtomTracking::OnActive()
{
    CAtomTrackingData* pData = GetAtomTrackingData();
    if (!pData || pData->m_bCurveAcquisitionActive)
        return;
    CDPRam* pDPRam = GetDPRam();
    if (!pData->m_bTrackingOn)
    {
        SetTimer(TIMER_ID, TIMER_PERIOD_MS);
        m_iSavedAction = pDPRam ? pDPRam->GetDPRamAction() : DO_NOTHING;
        pData->Start();
        // A board holds DO_ATOM_TRACKING now; the simulated board leaves the mailbox as it was.
        m_iTrackingAction = pDPRam ? pDPRam->GetDPRamAction() : DO_ATOM_TRACKING;
        m_bTrackedOnce = true;
        pData->SetActive(true);
    }
    else
    {
        KillTimer(TIMER_ID);
        if (pDPRam)
            pDPRam->SetActionAndWait(m_iSavedAction, ACTION_WAIT_MS);
        pData->SetActive(false);
        // A continuous correction that was on starts again from the moved offsets.
        CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
        if (pDrift && pDrift->m_bContinuousXY)
            pDrift->SetContinuousXYCorrection(true, false, false, false);
    }
    UpdateOnButton();
}

void CDialogAtomTracking::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_ID)
    {
        CDialogResizing::OnTimer(nIDEvent);
        return;
    }
    RefreshTrack();
}

void CDialogAtomTracking::RefreshTrack()
{
    CAtomTrackingData* pData = GetAtomTrackingData();
    if (!pData || !pData->m_bTrackingOn || pData->m_iNumSamples <= 0 || !m_tpCurves[0])
        return;
    // The record may grow meanwhile: only its first N steps are read.
    const int N = pData->m_iNumSamples;
    pData->SendParameters();
    const int iSize = std::min(N, CURVE_POINTS);
    const double lfStep = N >= CURVE_POINTS ? static_cast<double>(N) / CURVE_POINTS : 0.9;
    for (std::unique_ptr<CCurve>& pCurve : m_tpCurves)
        pCurve->SetSize(1, iSize, true);
    int iWritten = 0;
    {
        CMutexHold hold(*pData, 0, "CDialogAtomTracking::RefreshTrack");
        if (!hold.IsHeld())
            return;
        const int iAvailable = std::min<int>(N, static_cast<int>(pData->m_arrTime.GetSize()));
        double lfAccumulator = 1.0;
        for (int j = 0; j < iAvailable && iWritten < iSize; ++j)
        {
            if (lfAccumulator >= lfStep)
            {
                for (int c = 0; c < CURVES; ++c)
                {
                    const CRealPoint point = PointOf(*pData, c, j);
                    m_tpCurves[static_cast<std::size_t>(c)]->SetPoint(0, iWritten, point.x, point.y);
                }
                ++iWritten;
                lfAccumulator -= lfStep;
            }
            lfAccumulator += 1.0;
        }
    }
    // A short decimation repeats its last point in every slot left.
    for (std::unique_ptr<CCurve>& pCurve : m_tpCurves)
    {
        for (int i = std::max(iWritten, 1); i < iSize; ++i)
            pCurve->SetPoint(0, i, pCurve->GetX(0, i - 1), pCurve->GetY(0, i - 1));
        pCurve->UpdateLimits(false);
    }
    for (CButtonPreviewWithTools& preview : m_tPreviews)
        preview.Refresh(FALSE, TRUE);
    pData->EstimateDriftRate();
}

LRESULT CDialogAtomTracking::OnReset(WPARAM wParam, LPARAM /*lParam*/)
{
    if (CAtomTrackingData* pData = GetAtomTrackingData())
        pData->Reset(true, wParam == 0);
    return 0;
}

LRESULT CDialogAtomTracking::OnEditChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    if (!m_bInitialising)
        StoreEditValue(reinterpret_cast<const CNumericEdit*>(lParam));
    return 0;
}

LRESULT CDialogAtomTracking::OnIdleUpdateCmdUI(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // A pause of the scan, or the board leaving the tracking, shows without a message to the panel.
    UpdateDialogControls(this, FALSE);
    return 0;
}

void CDialogAtomTracking::StoreEditValue(const CNumericEdit* pEdit)
{
    CAtomTrackingData* pData = GetAtomTrackingData();
    if (!pData || !pEdit)
        return;
    const double lfValue = pEdit->GetValue();
    if (pEdit == GetEdit(EDIT_RADIUS))
        pData->m_lfRadius = lfValue;
    else if (pEdit == GetEdit(EDIT_FREQUENCY))
        pData->m_lfFrequency = lfValue;
    else if (pEdit == GetEdit(EDIT_POINTS))
        pData->m_iPoints = static_cast<int>(lfValue);
    else if (pEdit == GetEdit(EDIT_ITERATIONS))
        pData->m_iIterations = static_cast<int>(lfValue);
    else if (pEdit == GetEdit(EDIT_STEP))
        pData->m_lfStep = lfValue;
    else if (pEdit == GetEdit(EDIT_CIRCLE))
        pData->m_lfCircleCteProp = lfValue;
}

void CDialogAtomTracking::OnAlgorithm(UINT nID)
{
    if (CAtomTrackingData* pData = GetAtomTrackingData())
        pData->m_bAlgorithm = nID == IDC_RADIO_CIRCLE;
    ShowAlgorithmControls();
}

void CDialogAtomTracking::OnSearchSign(UINT nID)
{
    if (CAtomTrackingData* pData = GetAtomTrackingData())
        pData->m_bAlgorithmCircleSign = nID == IDC_RADIO_SEARCH_MIN;
}

void CDialogAtomTracking::OnSave(UINT nID)
{
    SaveCurve(CurveOfSave(nID));
}

void CDialogAtomTracking::SaveCurve(int iCurve)
{
    CAtomTrackingData* pData = GetAtomTrackingData();
    if (!pData || iCurve < 0 || iCurve >= CURVES)
        return;
    auto pCurve = std::make_unique<CCurve>(X_UNITS[iCurve], "nm", 0);
    CZoltFileDialog dialog(FALSE, "cur", SAVE_NAMES[iCurve], OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "Generic curve files (*.cur)|*.cur||", this, 1);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    SetCurveAxisTexts(pCurve.get());
    {
        CMutexHold hold(*pData, 0, "CDialogAtomTracking::SaveCurve");
        if (!hold.IsHeld())
            return;
        const int iCount = std::min<int>(pData->m_iNumSamples, static_cast<int>(pData->m_arrTime.GetSize()));
        pCurve->SetSize(1, iCount, true);
        for (int j = 0; j < iCount; ++j)
        {
            const CRealPoint point = PointOf(*pData, iCurve, j);
            pCurve->SetPoint(0, j, point.x, point.y);
        }
    }
    pCurve->UpdateLimits(false);
    if (!pCurve->SaveToFile(dialog.GetPathName()))
        ShowMessageBox("Could not save file " + dialog.GetPathName(), MB_ICONERROR);
}

void CDialogAtomTracking::OnUpdateActive(CCmdUI* pCmdUI)
{
    CAtomTrackingData* pData = GetAtomTrackingData();
    const CDPRam* pDPRam = GetDPRam();
    // A foreign action ended the board's tracking: stopped once here, told after this update pass.
    if (pData && pData->m_bWatchAction && pData->m_bTrackingOn && !pData->m_bCurveAcquisitionActive &&
        pDPRam && pDPRam->GetDPRamAction() != m_iTrackingAction)
    {
        OnActive();
        LogMessage("[CDialogAtomTracking] Tracking stopped by the action %d", pDPRam->GetDPRamAction());
        PostToGuiThread([] { ShowMessageBox(STOPPED_BY_ANOTHER_ACTION, MB_ICONINFORMATION); });
    }
    const CMicro* pMicro = GetMicro();
    pCmdUI->Enable(pMicro && pMicro->m_bAcquisitionStopped ? TRUE : FALSE);
}

void CDialogAtomTracking::OnUpdateParameter(CCmdUI* pCmdUI)
{
    const CAtomTrackingData* pData = GetAtomTrackingData();
    pCmdUI->Enable(pData && !pData->m_bCurveAcquisitionActive ? TRUE : FALSE);
}

void CDialogAtomTracking::OnUpdatePath(CCmdUI* pCmdUI)
{
    const CAtomTrackingData* pData = GetAtomTrackingData();
    pCmdUI->Enable(pData && !pData->m_bCurveAcquisitionActive && !pData->m_bTrackingOn ? TRUE : FALSE);
}

void CDialogAtomTracking::OnUpdateSave(CCmdUI* pCmdUI)
{
    const CAtomTrackingData* pData = GetAtomTrackingData();
    pCmdUI->Enable(m_bTrackedOnce || (pData && !pData->m_bCurveAcquisitionActive) ? TRUE : FALSE);
}

void CDialogAtomTracking::OnClose()
{
    const CAtomTrackingData* pData = GetAtomTrackingData();
    if (pData && pData->m_bTrackingOn)
    {
        ShowMessageBox(STOP_BEFORE_CLOSING, MB_ICONINFORMATION);
        return;
    }
    // Posted: the frame deletes this panel, which must not happen inside its own handler.
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const HWND hFrame = pFrame ? pFrame->GetSafeHwnd() : nullptr;
    if (!hFrame || !::PostMessage(hFrame, WM_COMMAND, ID_ATOM_TRACKING, 0))
        ShowWindow(SW_HIDE);
}

void CDialogAtomTracking::OnOK() {}

void CDialogAtomTracking::OnCancel()
{
    OnClose();
}
