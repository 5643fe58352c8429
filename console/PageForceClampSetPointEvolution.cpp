#include "console/PageForceClampSetPointEvolution.h"

#include <algorithm>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/CurveSheetMessages.h"
#include "console/ModelessPropertySheetForceClamp.h"
#include "console/PageForceClampSettings.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "data/Curve.h"
#include "foundation/FormattedString.h"
#include "foundation/Rounding.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "shell/SystemCondition.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr double ICON_FRACTION = 0.9;
constexpr int FEEDBACK_CLOSED = 145;
constexpr char TYPE_CONSTANT[] = "Constant";
constexpr char TYPE_RAMP[] = "Ramp";
constexpr int ROWS = CPageForceClampSetPointEvolution::ROWS;

// The controls of each row.
struct RowIds_t
{
    UINT nDelete;
    UINT nNumber;
    UINT nType;
    UINT arrEdits[CPageForceClampSetPointEvolution::ROW_EDITS];
    UINT arrSpins[CPageForceClampSetPointEvolution::ROW_EDITS];
};
constexpr RowIds_t ROW_IDS[ROWS] = {
    {IDC_BUTTON_TC_DEL_INT_0,
     IDC_STATIC_FC_INT_0,
     IDC_COMBO_FC_TYPE_INT_0,
     {IDC_EDIT_FC_INIT_SP_INT_0, IDC_EDIT_FC_END_SP_INT_0, IDC_EDIT_FC_TIME_INT_0},
     {IDC_SPIN_FC_INIT_SP_0, IDC_SPIN_FC_FINAL_SP_0, IDC_SPIN_FC_TIME_0}},
    {IDC_BUTTON_TC_DEL_INT_1,
     IDC_STATIC_FC_INT_1,
     IDC_COMBO_FC_TYPE_INT_1,
     {IDC_EDIT_FC_INIT_SP_INT_1, IDC_EDIT_FC_END_SP_INT_1, IDC_EDIT_FC_TIME_INT_1},
     {IDC_SPIN_FC_INIT_SP_1, IDC_SPIN_FC_FINAL_SP_1, IDC_SPIN_FC_TIME_1}},
    {IDC_BUTTON_TC_DEL_INT_2,
     IDC_STATIC_FC_INT_2,
     IDC_COMBO_FC_TYPE_INT_2,
     {IDC_EDIT_FC_INIT_SP_INT_2, IDC_EDIT_FC_END_SP_INT_2, IDC_EDIT_FC_TIME_INT_2},
     {IDC_SPIN_FC_INIT_SP_2, IDC_SPIN_FC_FINAL_SP_2, IDC_SPIN_FC_TIME_2}},
};
// Per field of a row: decimals, negatives, value name.
struct RowField_t
{
    int iDecimals;
    bool bNegative;
    const char* pszName;
};
constexpr RowField_t ROW_FIELDS[CPageForceClampSetPointEvolution::ROW_EDITS] = {
    {3, true, "Initial SetPoint"}, {3, true, "Final SetPoint"}, {0, false, "Time"}};
constexpr int ROW_X[CPageForceClampSetPointEvolution::ROW_EDITS] = {80, 150, 220};
constexpr int ROW_WIDTH[CPageForceClampSetPointEvolution::ROW_EDITS] = {55, 55, 40};

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    std::vector<CDialog::UnitItem_t> items = {
        {"Static", "SetPoint Unit:", 0, 5, 7, 55, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 62, 5, 50, 80,
         IDC_COMBO_FC_COMBO_SP_UNIT},
        {"Button", "", BS_OWNERDRAW, 5, 22, 270, 100, IDC_BUTTON_FORCE_CLAMP_CURVES_VIEW},
        {"Static", "#", 0, 19, 128, 12, 8, IDC_STATIC},
        {"Static", "Type", 0, 32, 128, 45, 8, IDC_STATIC},
        {"Static", "Initial SetPoint (V)", 0, 80, 128, 68, 8, IDC_STATIC_FC_INIT_SP},
        {"Static", "Final SetPoint (V)", 0, 150, 128, 68, 8, IDC_STATIC_FC_FINAL_SP},
        {"Static", "Time (ms)", 0, 220, 128, 45, 8, IDC_STATIC},
        {"ScrollBar", "", SBS_VERT, 272, 140, 8, 44, IDC_SCROLLBAR_TC_INTERVALS},
        {"Edit", "", WS_TABSTOP, 5, 192, 30, 12, IDC_EDIT_FC_INIT_ADD_INTERVAL},
        {"ScrollBar", "", SBS_VERT, 36, 192, 8, 12, IDC_SPIN_ADD_INTERVAL},
        {"Button", "Insert before", WS_TABSTOP, 50, 191, 60, 14, IDC_BUTTON_FORCE_CLAMP_ADD_BEFORE},
        {"Button", "Insert after", WS_TABSTOP, 115, 191, 60, 14, IDC_BUTTON_FORCE_CLAMP_ADD_AFTER},
        {"Static", "Final SetPoint is: 0.000 V", 0, 5, 210, 200, 8, IDC_STATIC_FC_FINAL_SP_IS},
        {"Button", "Start", WS_TABSTOP, 5, 225, 270, 22, IDC_BUTTON_FORCE_CLAMP_START},
    };
    for (int r = 0; r < ROWS; ++r)
    {
        const int y = 140 + 16 * r;
        const RowIds_t& ids = ROW_IDS[r];
        items.push_back({"Button", "X", WS_TABSTOP, 5, y, 12, 12, ids.nDelete});
        items.push_back({"Static", "", 0, 19, y + 2, 12, 8, ids.nNumber});
        items.push_back({"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 32, y, 45, 60, ids.nType});
        for (int k = 0; k < CPageForceClampSetPointEvolution::ROW_EDITS; ++k)
        {
            items.push_back({"Edit", "", WS_TABSTOP, ROW_X[k], y, ROW_WIDTH[k], 12, ids.arrEdits[k]});
            items.push_back(
                {"ScrollBar", "", SBS_VERT, ROW_X[k] + ROW_WIDTH[k] + 1, y, 8, 12, ids.arrSpins[k]});
        }
    }
    return items;
}

CChannelInput* FeedbackChannel()
{
    const CFeedback* pFeedback = GetFeedback();
    return pFeedback ? pFeedback->m_pChannel.load() : nullptr;
}

CString SelectedText(const CComboBox& combo)
{
    CString strText;
    if (combo.GetSafeHwnd() && combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), strText);
    return strText;
}
} // namespace

BEGIN_MESSAGE_MAP(CPageForceClampSetPointEvolution, CPropertyPageResizing)
ON_WM_DESTROY()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CPageForceClampSetPointEvolution::OnNumericValueChanged)
ON_MESSAGE(WM_VSCROLL, &CPageForceClampSetPointEvolution::OnVScroll)
ON_MESSAGE(WM_FEEDBACK_CHANNEL_CHANGED, &CPageForceClampSetPointEvolution::OnFeedbackChannelChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_FC_TYPE_INT_0, IDC_COMBO_FC_TYPE_INT_2,
                 &CPageForceClampSetPointEvolution::OnSelChangeType)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_FC_COMBO_SP_UNIT, &CPageForceClampSetPointEvolution::OnSelChangeUnit)
ON_COMMAND_RANGE(IDC_BUTTON_TC_DEL_INT_0, IDC_BUTTON_TC_DEL_INT_2,
                 &CPageForceClampSetPointEvolution::OnButtonDelete)
ON_COMMAND(IDC_BUTTON_FORCE_CLAMP_ADD_BEFORE, &CPageForceClampSetPointEvolution::OnButtonInsertBefore)
ON_COMMAND(IDC_BUTTON_FORCE_CLAMP_ADD_AFTER, &CPageForceClampSetPointEvolution::OnButtonInsertAfter)
ON_COMMAND(IDC_BUTTON_FORCE_CLAMP_START, &CPageForceClampSetPointEvolution::OnButtonStart)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_TC_DEL_INT_0, &CPageForceClampSetPointEvolution::OnUpdateDelete)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FORCE_CLAMP_ADD_BEFORE, &CPageForceClampSetPointEvolution::OnUpdateInsert)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FORCE_CLAMP_ADD_AFTER, &CPageForceClampSetPointEvolution::OnUpdateInsert)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FORCE_CLAMP_START, &CPageForceClampSetPointEvolution::OnUpdateStart)
END_MESSAGE_MAP()

CPageForceClampSetPointEvolution::CPageForceClampSetPointEvolution()
    : CPropertyPageResizing(IDD_PROPPAGE_FORCE_CLAMP_SET_POINT_EVOLUTION),
      m_pInsertEdit(std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0))
{
    SetCaption("SetPoint Evolution");
    for (auto& row : m_arrRowEdits)
        for (std::unique_ptr<CNumericColorEdit>& pEdit : row)
            pEdit = std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0);
    SetTemplateInDialogUnits(280, 252, TemplateItems());
}

CPageForceClampSetPointEvolution::~CPageForceClampSetPointEvolution()
{
    m_preview.SetGraph(nullptr);
}

CNumericColorEdit* CPageForceClampSetPointEvolution::GetRowEdit(int iRow, RowEdit_e eEdit) const
{
    return iRow >= 0 && iRow < ROWS ? m_arrRowEdits[static_cast<std::size_t>(iRow)][eEdit].get() : nullptr;
}

void CPageForceClampSetPointEvolution::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPageResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_FC_COMBO_SP_UNIT, m_comboUnit);
    DDX_Control(pDX, IDC_BUTTON_FORCE_CLAMP_CURVES_VIEW, m_preview);
}

BOOL CPageForceClampSetPointEvolution::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    SyncUnitList(false);
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const int iCount = pSettings ? pSettings->GetNumberOfIntervals() : 0;
    m_pInsertEdit->SubclassEdit(IDC_EDIT_FC_INIT_ADD_INTERVAL, this, false, 0x7FFF, 0, true, 1.0,
                                "Insert interval");
    m_pInsertEdit->SetSteps(0, 1.0, 10.0, 10.0);
    m_pInsertEdit->SetMinimum(1.0, true);
    m_pInsertEdit->SetMaximum(std::max(iCount, 1), false);
    for (int r = 0; r < ROWS; ++r)
    {
        if (auto* pType = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(ROW_IDS[r].nType))))
        {
            pType->AddString(TYPE_CONSTANT);
            pType->AddString(TYPE_RAMP);
        }
        for (int k = 0; k < ROW_EDITS; ++k)
        {
            const RowField_t& field = ROW_FIELDS[k];
            CNumericColorEdit* pEdit = GetRowEdit(r, static_cast<RowEdit_e>(k));
            pEdit->SubclassEdit(static_cast<int>(ROW_IDS[r].arrEdits[k]), this, field.bNegative, 0x7FFF,
                                field.iDecimals, true, 0.0, field.pszName);
            pEdit->SetSteps(0, 0.1, 0.01, 0.001);
        }
        SetButtonIcon(IDI_ICON_REMOVE,
                      static_cast<CButton*>(GetDlgItem(static_cast<int>(ROW_IDS[r].nDelete))), ICON_FRACTION);
        AddToolTip(ROW_IDS[r].nDelete, "Deletes this interval, shifting back the subsequent intervals.");
        AddToolTip(
            ROW_IDS[r].nType,
            "Interval Type:<br>\xB7<b>Constant</b>: SetPoint has a fixed value across the whole interval."
            "<br>\xB7<b>Ramp</b>: SetPoint varies from Initial to Final value across the whole "
            "interval.</b>");
    }
    m_bRowsReady = true;
    AddToolTip(IDC_BUTTON_FORCE_CLAMP_ADD_BEFORE, "");
    AddToolTip(IDC_BUTTON_FORCE_CLAMP_ADD_AFTER, "");
    UpdateInsertToolTips();
    AddToolTip(IDC_BUTTON_FORCE_CLAMP_START, "Starts / Stops the Force Clamp process");
    m_preview.SetGraph(nullptr);
    m_preview.InitPreview();
    UpdateScrollRange();
    FillRows();
    Replot();
    return TRUE;
}

void CPageForceClampSetPointEvolution::OnDestroy()
{
    for (const RowIds_t& ids : ROW_IDS)
        DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(static_cast<int>(ids.nDelete))));
    CPropertyPageResizing::OnDestroy();
}

void CPageForceClampSetPointEvolution::SyncUnitList(bool bKeepSettingsUnit)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    const CChannelInput* pChannel = FeedbackChannel();
    if (!pSettings || !m_comboUnit.GetSafeHwnd())
        return;
    const CString strKept = pSettings->GetSetPointUnit();
    m_comboUnit.ResetContent();
    if (pChannel)
    {
        for (int i = 0; i < pChannel->GetUnitCount(); ++i)
            m_comboUnit.AddString(pChannel->GetUnitName(i));
        const CString strUnit = bKeepSettingsUnit ? strKept : pChannel->GetUnitName();
        if (SelectComboStringExact(&m_comboUnit, -1, strUnit) < 0 && m_comboUnit.GetCount() > 0)
            m_comboUnit.SetCurSel(0);
        pSettings->SetSetPointUnit(SelectedText(m_comboUnit));
    }
    if (!m_pProgramme)
        m_pProgramme = std::make_unique<CCurve>("ms", pSettings->GetSetPointUnit(), 0);
    m_pProgramme->SetYUnit(pSettings->GetSetPointUnit());
    m_pProgramme->SetXAxisText(CFormattedString("Time [#x]", true));
    m_pProgramme->SetYAxisText(CFormattedString("SetPoint [#y]", true));
    UpdateHeadings();
}

void CPageForceClampSetPointEvolution::UpdateHeadings()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const CString strUnit = pSettings ? pSettings->GetSetPointUnit() : CString();
    CString strText;
    strText.Format("Initial SetPoint (%s)", strUnit.GetString());
    SetDlgItemText(IDC_STATIC_FC_INIT_SP, strText);
    strText.Format("Final SetPoint (%s)", strUnit.GetString());
    SetDlgItemText(IDC_STATIC_FC_FINAL_SP, strText);
    const int iCount = pSettings ? pSettings->GetNumberOfIntervals() : 0;
    const double lfFinal = iCount > 0 ? pSettings->GetInterval(iCount - 1).m_lfFinalSetPoint : 0.0;
    strText.Format("Final SetPoint is: %.3lf %s", lfFinal, strUnit.GetString());
    SetDlgItemText(IDC_STATIC_FC_FINAL_SP_IS, strText);
}

void CPageForceClampSetPointEvolution::UpdateInsertToolTips()
{
    const int k = SaturateToInt(m_pInsertEdit->GetValue());
    CString strTip;
    strTip.Format("Adds a new interval before interval %d", k);
    UpdateToolTip(IDC_BUTTON_FORCE_CLAMP_ADD_BEFORE, strTip);
    strTip.Format("Adds a new interval after interval %d", k);
    UpdateToolTip(IDC_BUTTON_FORCE_CLAMP_ADD_AFTER, strTip);
}

void CPageForceClampSetPointEvolution::RefreshAll()
{
    if (!GetSafeHwnd())
        return;
    SyncUnitList(true);
    UpdateScrollRange();
    FillRows();
    Replot();
}

void CPageForceClampSetPointEvolution::UpdateScrollRange()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const int iCount = pSettings ? pSettings->GetNumberOfIntervals() : 0;
    m_iFirstRow = std::clamp(m_iFirstRow, 0, std::max(iCount - ROWS, 0));
    if (auto* pBar = static_cast<CScrollBar*>(GetDlgItem(IDC_SCROLLBAR_TC_INTERVALS)))
    {
        pBar->SetScrollRange(0, std::max(iCount - 1, 0), TRUE);
        pBar->SetScrollPos(m_iFirstRow, TRUE);
    }
    if (m_pInsertEdit->GetSafeHwnd())
        m_pInsertEdit->SetMaximum(std::max(iCount, 1), false);
}

void CPageForceClampSetPointEvolution::FillRows()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const int iCount = pSettings ? pSettings->GetNumberOfIntervals() : 0;
    const bool bWasReady = m_bRowsReady;
    // The rows show their intervals: no field writes back what it is given.
    m_bRowsReady = false;
    for (int r = 0; r < ROWS; ++r)
    {
        const RowIds_t& ids = ROW_IDS[r];
        const int i = m_iFirstRow + r;
        const bool bShown = i < iCount;
        std::vector<UINT> arrIds = {ids.nDelete, ids.nNumber, ids.nType};
        for (int k = 0; k < ROW_EDITS; ++k)
        {
            arrIds.push_back(ids.arrEdits[k]);
            arrIds.push_back(ids.arrSpins[k]);
        }
        for (const UINT nID : arrIds)
            if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
                pWnd->ShowWindow(bShown ? SW_SHOW : SW_HIDE);
        if (!bShown)
            continue;
        const CForceClampInterval interval = pSettings->GetInterval(i);
        CString strNumber;
        strNumber.Format("%d", i + 1);
        SetDlgItemText(ids.nNumber, strNumber);
        if (auto* pType = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(ids.nType))))
            pType->SetCurSel(interval.m_bConstant ? 0 : 1);
        GetRowEdit(r, ROW_INITIAL)->SetValue(interval.m_lfInitialSetPoint, false, true);
        GetRowEdit(r, ROW_FINAL)->SetValue(interval.m_lfFinalSetPoint, false, true);
        GetRowEdit(r, ROW_TIME)->SetValue(interval.m_iTime, false, true);
        for (const UINT nID : {ids.arrEdits[ROW_FINAL], ids.arrSpins[ROW_FINAL]})
            if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
                pWnd->ShowWindow(interval.m_bConstant ? SW_HIDE : SW_SHOW);
    }
    m_bRowsReady = bWasReady;
    UpdateHeadings();
}

void CPageForceClampSetPointEvolution::Replot()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    if (!pSettings || !m_pProgramme)
        return;
    const int iCount = pSettings->GetNumberOfIntervals();
    if (m_pProgramme->GetNumberOfLines() != 1 || m_pProgramme->GetNumberOfPoints(0) != 2 * iCount)
        m_pProgramme->SetSize(1, 2 * iCount, true);
    double t = 0.0;
    for (int i = 0; i < iCount; ++i)
    {
        const CForceClampInterval interval = pSettings->GetInterval(i);
        m_pProgramme->SetPoint(0, 2 * i, t, interval.m_lfInitialSetPoint);
        m_pProgramme->SetPoint(0, 2 * i + 1, t + interval.m_iTime, interval.m_lfFinalSetPoint);
        t += interval.m_iTime;
    }
    m_preview.SetGraph(m_pProgramme.get());
    if (m_preview.GetSafeHwnd())
    {
        m_preview.InitPreview();
        m_preview.Invalidate();
    }
    UpdateHeadings();
}

LRESULT CPageForceClampSetPointEvolution::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (pEdit && pEdit == m_pInsertEdit.get())
    {
        UpdateInsertToolTips();
        return 0;
    }
    if (!m_bRowsReady || !pSettings || !pEdit)
        return 0;
    for (int r = 0; r < ROWS; ++r)
        for (int k = 0; k < ROW_EDITS; ++k)
        {
            if (GetRowEdit(r, static_cast<RowEdit_e>(k)) != pEdit)
                continue;
            const int i = m_iFirstRow + r;
            if (i >= pSettings->GetNumberOfIntervals())
                return 0;
            CForceClampInterval interval = pSettings->GetInterval(i);
            if (k == ROW_INITIAL)
            {
                interval.m_lfInitialSetPoint = pEdit->GetValue();
                if (interval.m_bConstant)
                    interval.m_lfFinalSetPoint = interval.m_lfInitialSetPoint;
            }
            else if (k == ROW_FINAL)
                interval.m_lfFinalSetPoint = pEdit->GetValue();
            else
                interval.m_iTime = SaturateToInt(pEdit->GetValue());
            pSettings->SetInterval(i, interval);
            if (!m_bScrolling)
                Replot();
            return 0;
        }
    return 0;
}

void CPageForceClampSetPointEvolution::OnSelChangeType(UINT nID)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    const int r = static_cast<int>(nID - IDC_COMBO_FC_TYPE_INT_0);
    const int i = m_iFirstRow + r;
    auto* pType = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
    if (!pSettings || !pType || r < 0 || r >= ROWS || i >= pSettings->GetNumberOfIntervals())
        return;
    CForceClampInterval interval = pSettings->GetInterval(i);
    const int bConstant = SelectedText(*pType) == TYPE_RAMP ? 0 : 1;
    if (bConstant != interval.m_bConstant)
    {
        // A new type starts from a level interval.
        interval.m_bConstant = bConstant;
        interval.m_lfFinalSetPoint = interval.m_lfInitialSetPoint;
        pSettings->SetInterval(i, interval);
        Replot();
    }
    FillRows();
}

void CPageForceClampSetPointEvolution::ScrollBy(int iRows)
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const int iCount = pSettings ? pSettings->GetNumberOfIntervals() : 0;
    if (iCount <= ROWS)
        return;
    m_iFirstRow = std::clamp(m_iFirstRow + iRows, 0, iCount - ROWS);
    m_bScrolling = true;
    FillRows();
    m_bScrolling = false;
    if (auto* pBar = static_cast<CScrollBar*>(GetDlgItem(IDC_SCROLLBAR_TC_INTERVALS)))
        pBar->SetScrollPos(m_iFirstRow, TRUE);
}

LRESULT CPageForceClampSetPointEvolution::OnVScroll(WPARAM wParam, LPARAM lParam)
{
    const UINT nCode = LOWORD(wParam);
    const CWnd* pBar = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    const int nID = pBar ? pBar->GetDlgCtrlID() : 0;
    const bool bUp = nCode == SB_LINEUP || nCode == SB_PAGELEFT;
    const bool bDown = nCode == SB_LINEDOWN || nCode == SB_PAGERIGHT;
    if (nID == IDC_SCROLLBAR_TC_INTERVALS)
    {
        if (bUp || bDown)
            ScrollBy(bUp ? -1 : 1);
        else if (nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION)
            ScrollBy(static_cast<int>(HIWORD(wParam)) - m_iFirstRow);
        return 0;
    }
    // A spin steps the field beside it by its plain step.
    if (nCode != SB_LINEUP && nCode != SB_LINEDOWN)
        return 0;
    if (nID == IDC_SPIN_ADD_INTERVAL)
    {
        m_pInsertEdit->Step(nCode == SB_LINEUP);
        return 0;
    }
    for (int r = 0; r < ROWS; ++r)
        for (int k = 0; k < ROW_EDITS; ++k)
            if (static_cast<UINT>(nID) == ROW_IDS[r].arrSpins[k])
                GetRowEdit(r, static_cast<RowEdit_e>(k))->Step(nCode == SB_LINEUP);
    return 0;
}

BOOL CPageForceClampSetPointEvolution::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*point*/)
{
    if (zDelta != 0)
        ScrollBy(zDelta > 0 ? -1 : 1);
    return TRUE;
}

void CPageForceClampSetPointEvolution::Insert(int iIndex)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    if (!pSettings || pSettings->GetNumberOfIntervals() >= MAX_INTERVALS)
        return;
    pSettings->InsertInterval(iIndex, CForceClampInterval(0.0, 100));
    Replot();
    UpdateScrollRange();
    FillRows();
}

void CPageForceClampSetPointEvolution::OnButtonInsertBefore()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const int k = SaturateToInt(m_pInsertEdit->GetValue());
    if (pSettings && k >= 1 && k <= pSettings->GetNumberOfIntervals())
        Insert(k - 1);
}

void CPageForceClampSetPointEvolution::OnButtonInsertAfter()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const int k = SaturateToInt(m_pInsertEdit->GetValue());
    if (pSettings && k >= 1 && k <= pSettings->GetNumberOfIntervals())
        Insert(k);
}

void CPageForceClampSetPointEvolution::OnButtonDelete(UINT nID)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    const int i = m_iFirstRow + static_cast<int>(nID - IDC_BUTTON_TC_DEL_INT_0);
    // The programme keeps at least one interval.
    if (!pSettings || pSettings->GetNumberOfIntervals() <= 1)
        return;
    pSettings->RemoveInterval(i);
    Replot();
    UpdateScrollRange();
    FillRows();
}

void CPageForceClampSetPointEvolution::OnButtonStart()
{
    if (CWnd* pSheet = GetParent())
        pSheet->SendMessage(WM_FORCE_CLAMP_START, 0, 0);
}

void CPageForceClampSetPointEvolution::ChangeSetPointUnit(const CString& strUnit)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    if (!pSettings)
        return;
    const CString strOld = pSettings->GetSetPointUnit();
    pSettings->SetSetPointUnit(strUnit);
    if (strOld == strUnit)
        return;
    if (const CChannelInput* pChannel = FeedbackChannel())
        for (int i = 0; i < pSettings->GetNumberOfIntervals(); ++i)
        {
            CForceClampInterval interval = pSettings->GetInterval(i);
            interval.m_lfInitialSetPoint =
                pChannel->ConvertUnits(interval.m_lfInitialSetPoint, strOld, strUnit);
            interval.m_lfFinalSetPoint = pChannel->ConvertUnits(interval.m_lfFinalSetPoint, strOld, strUnit);
            pSettings->SetInterval(i, interval);
        }
    FillRows();
    if (m_pProgramme)
        m_pProgramme->SetYUnit(strUnit);
    Replot();
    const auto* pSheet = dynamic_cast<const CModelessPropertySheetForceClamp*>(GetParent());
    if (CPageForceClampSettings* pPage = pSheet ? pSheet->GetSettingsPage() : nullptr)
        pPage->OnSetPointUnitChanged(strOld, strUnit);
}

void CPageForceClampSetPointEvolution::OnSelChangeUnit()
{
    ChangeSetPointUnit(SelectedText(m_comboUnit));
}

LRESULT CPageForceClampSetPointEvolution::OnFeedbackChannelChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    if (!pSettings)
        return 0;
    SyncUnitList(false);
    // Set points of another channel mean nothing on this one.
    for (int i = 0; i < pSettings->GetNumberOfIntervals(); ++i)
    {
        CForceClampInterval interval = pSettings->GetInterval(i);
        interval.m_lfInitialSetPoint = 0.0;
        interval.m_lfFinalSetPoint = 0.0;
        pSettings->SetInterval(i, interval);
    }
    FillRows();
    Replot();
    return 0;
}

void CPageForceClampSetPointEvolution::OnUpdateDelete(CCmdUI* pCmdUI)
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    pCmdUI->Enable(pSettings && pSettings->GetNumberOfIntervals() > 1);
}

void CPageForceClampSetPointEvolution::OnUpdateInsert(CCmdUI* pCmdUI)
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    pCmdUI->Enable(pSettings && pSettings->GetNumberOfIntervals() < MAX_INTERVALS);
}

void CPageForceClampSetPointEvolution::OnUpdateStart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CSystemCondition(FEEDBACK_CLOSED).IsMet());
}
