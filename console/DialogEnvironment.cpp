#include "console/DialogEnvironment.h"

#include "acquisition/SavingOptions.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "data/ButtonPreview.h"
#include "data/Curve.h"
#include "devices/TemperatureController.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogEnvironment, CDialogBarResizing)
ON_MESSAGE(WM_TEMPERATURE_VALUES_UPDATED, &CDialogEnvironment::OnValuesUpdated)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogEnvironment::OnEditEnter)
ON_COMMAND(IDC_CHECK_ENVIRONMENT_UPDATE, &CDialogEnvironment::OnUpdateEvery)
ON_COMMAND(IDC_RADIO_ENVIRONMENT_TEMPERATURE, &CDialogEnvironment::OnShowTemperature)
ON_COMMAND(IDC_RADIO_ENVIRONMENT_HUMIDITY, &CDialogEnvironment::OnShowHumidity)
ON_COMMAND(IDC_BUTTON_ENVIRONMENT_START, &CDialogEnvironment::OnStartPause)
ON_COMMAND(IDC_BUTTON_ENVIRONMENT_RESET, &CDialogEnvironment::OnReset)
ON_COMMAND(IDC_BUTTON_ENVIRONMENT_SAVE, &CDialogEnvironment::OnSave)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_UPDATE_COMMAND_UI(IDC_BUTTON_ENVIRONMENT_SAVE, &CDialogEnvironment::OnUpdateSave)
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Environment";
constexpr char MUTEX_NAME[] = "Zolt Environment";
constexpr char START_TIME_KEY[] = "Acquisition start time";
constexpr char TEMPERATURE_ENDING[] = ".Temperature.curve";
constexpr char HUMIDITY_ENDING[] = ".Humidity.curve";
constexpr double SAVE_ICON_FRACTION = 0.9;
constexpr int SAVED_BOX_MS = 2000;

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(
        pParent, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
        CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0));
}

std::unique_ptr<CCurve> MakeCurve(const char* pszYUnit, const char* pszYText)
{
    auto pCurve = std::make_unique<CCurve>("min", pszYUnit, 0);
    pCurve->SetXAxisText(CFormattedString("Time [#x]", false));
    pCurve->SetYAxisText(CFormattedString(pszYText, false));
    return pCurve;
}

// The bar's buttons and labels: id, whether a button and its style, text, place in dialog units.
struct Control_t
{
    UINT nID;
    bool bButton;
    DWORD dwButtonStyle;
    const char* pszText;
    int x, y, cx, cy;
};
constexpr Control_t CONTROLS[] = {
    {IDC_STATIC, false, 0, "Temperature (*C):", 4, 8, 76, 10},
    {IDC_STATIC, false, 0, "Relative humidity (%):", 4, 24, 76, 10},
    {IDC_CHECK_ENVIRONMENT_UPDATE, true, BS_AUTOCHECKBOX, "Update every", 4, 38, 60, 12},
    {IDC_STATIC, false, 0, "seconds", 116, 40, 34, 10},
    {IDC_GROUP_ENVIRONMENT_CURVE, true, BS_GROUPBOX, "Long time curve", 2, 54, 152, 136},
    {IDC_RADIO_ENVIRONMENT_TEMPERATURE, true, BS_AUTORADIOBUTTON, "Temperature", 8, 66, 64, 10},
    {IDC_RADIO_ENVIRONMENT_HUMIDITY, true, BS_AUTORADIOBUTTON, "Humidity", 80, 66, 64, 10},
    {IDC_STATIC_ENVIRONMENT_START, false, 0, "", 8, 156, 140, 10},
    {IDC_BUTTON_ENVIRONMENT_START, true, BS_PUSHBUTTON, "Start", 8, 170, 44, 14},
    {IDC_BUTTON_ENVIRONMENT_RESET, true, BS_PUSHBUTTON, "Reset", 56, 170, 44, 14},
    {IDC_BUTTON_ENVIRONMENT_SAVE, true, BS_PUSHBUTTON, "", 124, 168, 20, 18},
};
} // namespace

CDialogEnvironment::CDialogEnvironment(CTemperatureController* pSource)
    : CObjectWithMutex(MUTEX_NAME, 1), m_pSource(pSource), m_pMeasuredTemperature(MakeEdit(this)),
      m_pHumidity(MakeEdit(this)), m_pUpdatePeriod(MakeEdit(this)),
      m_pTemperatureCurve(MakeCurve("*C", "Temperature [#y]")),
      m_pHumidityCurve(MakeCurve("%", "Relative humidity [#y]")),
      m_pPreview(std::make_unique<CButtonPreview>())
{
    CreateMutexes();
}

CDialogEnvironment::~CDialogEnvironment()
{
    // The preview only shows the curves, which the bar owns.
    m_pPreview->SetGraph(nullptr);
    CloseMutexes();
}

BOOL CDialogEnvironment::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 193);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const Control_t& control : CONTROLS)
    {
        const CRect rect = DialogUnitRect(control.x, control.y, control.cx, control.cy);
        std::unique_ptr<CWnd> pControl;
        if (control.bButton)
        {
            auto pButton = std::make_unique<CButton>();
            if (!pButton->Create(control.pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | control.dwButtonStyle,
                                 rect, this, control.nID))
                return FALSE;
            pControl = std::move(pButton);
        }
        else
        {
            auto pLabel = std::make_unique<CStatic>();
            if (!pLabel->Create(control.pszText, WS_CHILD | WS_VISIBLE | SS_LEFT, rect, this, control.nID))
                return FALSE;
            pControl = std::move(pLabel);
        }
        m_arrControls.push_back(std::move(pControl));
    }
    constexpr DWORD EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
    return m_pMeasuredTemperature->Create(EDIT_STYLE | ES_READONLY, DialogUnitRect(84, 6, 50, 12), this,
                                          IDC_EDIT_ENVIRONMENT_TEMPERATURE) &&
           m_pHumidity->Create(EDIT_STYLE | ES_READONLY, DialogUnitRect(84, 22, 50, 12), this,
                               IDC_EDIT_ENVIRONMENT_HUMIDITY) &&
           m_pUpdatePeriod->Create(EDIT_STYLE, DialogUnitRect(68, 38, 44, 12), this,
                                   IDC_EDIT_ENVIRONMENT_PERIOD) &&
           m_pPreview->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, DialogUnitRect(8, 80, 140, 72), this,
                              IDC_BUTTON_ENVIRONMENT_PREVIEW);
}

void CDialogEnvironment::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    if (!m_pSource)
        return;
    m_pMeasuredTemperature->SubclassEdit(static_cast<int>(IDC_EDIT_ENVIRONMENT_TEMPERATURE), this, true, 4, 1,
                                         false, m_pSource->GetStoredTemperature(), "Temperature");
    m_pHumidity->SubclassEdit(static_cast<int>(IDC_EDIT_ENVIRONMENT_HUMIDITY), this, true, 4, 1, false,
                              m_pSource->GetStoredSecondValue(), "Relative humidity");
    m_pUpdatePeriod->SubclassEdit(static_cast<int>(IDC_EDIT_ENVIRONMENT_PERIOD), this, false, 6, 0, true,
                                  m_pSource->GetUpdatePeriod(), "Update period");
    m_pUpdatePeriod->SetMinimum(1.0, true);
    const bool bPolling = m_pSource->GetUpdatePeriod() > 0.0;
    CheckDlgButton(static_cast<int>(IDC_CHECK_ENVIRONMENT_UPDATE), bPolling ? BST_CHECKED : BST_UNCHECKED);
    ApplyUpdatePeriod(bPolling);
    CheckDlgButton(static_cast<int>(IDC_RADIO_ENVIRONMENT_TEMPERATURE), BST_CHECKED);
    m_pPreview->InitPreview();
    ShowCurve(m_pTemperatureCurve.get());
    SetButtonIcon(IDI_ICON_SAVE,
                  static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_ENVIRONMENT_SAVE))),
                  SAVE_ICON_FRACTION);
    AddPanel(static_cast<int>(IDC_GROUP_ENVIRONMENT_CURVE), true, false);
    SetWindowText(TITLE);
    // A source whose panel is another window tells this bar too.
    m_pSource->SetWatcherWindow(GetSafeHwnd());
}

void CDialogEnvironment::OnDestroy()
{
    if (m_pSource && m_pSource->GetWatcherWindow() == GetSafeHwnd())
        m_pSource->SetWatcherWindow(nullptr);
    DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_ENVIRONMENT_SAVE))));
    CDialogBarResizing::OnDestroy();
}

void CDialogEnvironment::ApplyUpdatePeriod(bool bPolling)
{
    m_pUpdatePeriod->EnableWindow(bPolling ? TRUE : FALSE);
    // Whole seconds, as the edit shows them.
    m_pSource->SetUpdatePeriod(bPolling ? static_cast<double>(static_cast<int>(m_pUpdatePeriod->GetValue()))
                                        : 0.0);
}

LRESULT CDialogEnvironment::OnValuesUpdated(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_pSource)
    {
        m_pMeasuredTemperature->SetValue(m_pSource->GetStoredTemperature());
        m_pHumidity->SetValue(m_pSource->GetStoredSecondValue());
    }
    return 0;
}

LRESULT CDialogEnvironment::OnEditEnter(WPARAM wParam, LPARAM lParam)
{
    auto* pEdit = reinterpret_cast<CNumericColorEdit*>(lParam);
    if (!pEdit || !m_pSource)
        return 0;
    SendMessage(WM_NUMERIC_FOCUS_LOST, wParam, lParam);
    if (pEdit == m_pUpdatePeriod.get())
        m_pSource->SetUpdatePeriod(static_cast<double>(static_cast<int>(pEdit->GetValue())));
    pEdit->RefreshColor(false, false);
    return 0;
}

void CDialogEnvironment::OnUpdateEvery()
{
    if (m_pSource)
        ApplyUpdatePeriod(IsDlgButtonChecked(static_cast<int>(IDC_CHECK_ENVIRONMENT_UPDATE)) == BST_CHECKED);
}

void CDialogEnvironment::OnShowTemperature()
{
    ShowCurve(m_pTemperatureCurve.get());
}

void CDialogEnvironment::OnShowHumidity()
{
    ShowCurve(m_pHumidityCurve.get());
}

void CDialogEnvironment::ShowCurve(CCurve* pCurve)
{
    m_pPreview->SetGraph(pCurve);
    m_pPreview->Refresh(FALSE, TRUE);
}

void CDialogEnvironment::OnStartPause()
{
    CWnd* pButton = GetDlgItem(static_cast<int>(IDC_BUTTON_ENVIRONMENT_START));
    if (m_uTimer)
    {
        KillTimer(m_uTimer);
        m_uTimer = 0;
        pButton->SetWindowText("Start");
        return;
    }
    m_uTimer = SetTimer(ENVIRONMENT_TIMER_ID, ENVIRONMENT_SAMPLE_MS);
    pButton->SetWindowText("Pause");
    RecordStartTime();
    PostMessage(WM_TIMER, ENVIRONMENT_TIMER_ID, 0);
}

void CDialogEnvironment::OnReset()
{
    if (!LockMutex(0, "CDialogEnvironment::OnReset"))
        return;
    m_adTime.clear();
    m_adTemperature.clear();
    m_adHumidity.clear();
    ReleaseMutex(0);
    RecordStartTime();
    RebuildCurves();
}

void CDialogEnvironment::RecordStartTime()
{
    GetLocalTime(&m_startTime);
    CString strText;
    strText.Format("%s: %d:%02d", START_TIME_KEY, m_startTime.wHour, m_startTime.wMinute);
    SetDlgItemText(static_cast<int>(IDC_STATIC_ENVIRONMENT_START), strText);
}

void CDialogEnvironment::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != ENVIRONMENT_TIMER_ID)
    {
        CDialogBarResizing::OnTimer(nIDEvent);
        return;
    }
    // A tick posted before a pause arrives after it, and one without a source has nothing to take.
    if (!m_uTimer || !m_pSource || !LockMutex(0, "CDialogEnvironment::OnTimer"))
        return;
    const int now = GetProcessClock();
    if (m_adTime.empty())
        m_startClock = now;
    m_adTime.push_back((now - m_startClock) / 1000.0 / 60.0);
    m_adTemperature.push_back(m_pSource->GetStoredTemperature());
    m_adHumidity.push_back(m_pSource->GetStoredSecondValue());
    ReleaseMutex(0);
    RebuildCurves();
}

void CDialogEnvironment::RebuildCurves()
{
    if (!LockMutex(0, "CDialogEnvironment::RebuildCurves"))
        return;
    const int iCount = static_cast<int>(m_adTime.size());
    for (CCurve* pCurve : {m_pTemperatureCurve.get(), m_pHumidityCurve.get()})
    {
        const std::vector<double>& adValues =
            pCurve == m_pTemperatureCurve.get() ? m_adTemperature : m_adHumidity;
        pCurve->SetSize(1, iCount, true);
        for (int i = 0; i < iCount; ++i)
            pCurve->SetPoint(0, i, m_adTime[static_cast<size_t>(i)], adValues[static_cast<size_t>(i)]);
        pCurve->UpdateLimits(false);
    }
    ReleaseMutex(0);
    m_pPreview->Refresh(FALSE, TRUE);
}

void CDialogEnvironment::OnUpdateSave(CCmdUI* pCmdUI)
{
    // An emptied curve has no line left, whose stale count would otherwise be read.
    const CCurve* pCurve = m_pTemperatureCurve.get();
    pCmdUI->Enable(pCurve->GetNumberOfLines() > 0 && pCurve->GetNumberOfPoints(0) > 1 ? TRUE : FALSE);
}

bool CDialogEnvironment::SaveCurve(CCurve* pCurve, const CString& strPath, CString& strReport)
{
    if (!pCurve->SaveToFile(strPath))
    {
        ShowMessageBox("Could not save file " + strPath, MB_ICONERROR);
        return false;
    }
    strReport += strPath + "\n";
    return true;
}

void CDialogEnvironment::OnSave()
{
    CSavingOptions* pOptions = GetSavingOptions();
    if (!pOptions)
    {
        LogMessage("[CDialogEnvironment::OnSave] No saving options: nothing written");
        return;
    }
    const CString strBase = pOptions->GetCurrentFilePath();
    for (CCurve* pCurve : {m_pTemperatureCurve.get(), m_pHumidityCurve.get()})
        pCurve->GetHeader()->SetDateTime(CCurve::SECTION_MISCELLANEOUS, START_TIME_KEY,
                                         CDateTime(m_startTime));
    CString strReport;
    // The humidity is written even when the temperature could not be.
    const bool bTemperature = SaveCurve(m_pTemperatureCurve.get(), strBase + TEMPERATURE_ENDING, strReport);
    const bool bHumidity = SaveCurve(m_pHumidityCurve.get(), strBase + HUMIDITY_ENDING, strReport);
    if (!bTemperature || !bHumidity)
        return;
    ShowInfoMessage(strReport + "\nSaved successfully", "", SAVED_BOX_MS);
    pOptions->IncrementFileNumber();
}
