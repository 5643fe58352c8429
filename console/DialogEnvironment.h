#pragma once

#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "foundation/ObjectWithMutex.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Time.h"
#include "platform/win/Types.h"

class CButton;
class CButtonPreview;
class CCmdUI;
class CCurve;
class CNumericColorEdit;
class CTemperatureController;

inline constexpr UINT IDD_DIALOG_ENVIRONMENT = 825;
inline constexpr UINT IDC_EDIT_ENVIRONMENT_TEMPERATURE = 4879;
inline constexpr UINT IDC_EDIT_ENVIRONMENT_HUMIDITY = 5471;
inline constexpr UINT IDC_CHECK_ENVIRONMENT_UPDATE = 5864;
inline constexpr UINT IDC_EDIT_ENVIRONMENT_PERIOD = 5865;
inline constexpr UINT IDC_GROUP_ENVIRONMENT_CURVE = 5472;
inline constexpr UINT IDC_RADIO_ENVIRONMENT_TEMPERATURE = 5423;
inline constexpr UINT IDC_RADIO_ENVIRONMENT_HUMIDITY = 5466;
inline constexpr UINT IDC_BUTTON_ENVIRONMENT_PREVIEW = 5467;
inline constexpr UINT IDC_STATIC_ENVIRONMENT_START = 5519;
inline constexpr UINT IDC_BUTTON_ENVIRONMENT_START = 5468;
inline constexpr UINT IDC_BUTTON_ENVIRONMENT_RESET = 5469;
inline constexpr UINT IDC_BUTTON_ENVIRONMENT_SAVE = 5470;
// The record's timer: one sample each period.
inline constexpr UINT_PTR ENVIRONMENT_TIMER_ID = 43533;
inline constexpr UINT ENVIRONMENT_SAMPLE_MS = 30000;

// The acquisition frame's bar of the head's temperature and relative humidity (a temperature
// source whose second value is the humidity): the last values its polling thread read, its polling
// period, and a long-time record of both, one sample every 30 s against minutes since the first,
// saved as two curve files named after the acquisition's next file. GUI thread.
class CDialogEnvironment : public CDialogBarResizing, public CObjectWithMutex
{
public:
    // The source is not owned; null leaves the bar empty.
    explicit CDialogEnvironment(CTemperatureController* pSource);
    ~CDialogEnvironment() override;

    const char* GetRuntimeClassName() const override { return "CDialogEnvironment"; }

    void InitToolTips() override;

    void OnStartPause();
    void OnReset();
    void OnSave();
    bool IsRecording() const { return m_uTimer != 0; }

    const std::vector<double>& GetTimes() const { return m_adTime; }
    const std::vector<double>& GetTemperatures() const { return m_adTemperature; }
    const std::vector<double>& GetHumidities() const { return m_adHumidity; }
    CCurve* GetTemperatureCurve() const { return m_pTemperatureCurve.get(); }
    CCurve* GetHumidityCurve() const { return m_pHumidityCurve.get(); }
    CNumericColorEdit* GetTemperatureEdit() const { return m_pMeasuredTemperature.get(); }
    CNumericColorEdit* GetHumidityEdit() const { return m_pHumidity.get(); }
    CNumericColorEdit* GetUpdatePeriodEdit() const { return m_pUpdatePeriod.get(); }
    CButtonPreview* GetPreview() const { return m_pPreview.get(); }

protected:
    BOOL OnInitDialog() override;
    LRESULT OnValuesUpdated(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    void OnUpdateEvery();
    void OnShowTemperature();
    void OnShowHumidity();
    void OnTimer(UINT_PTR nIDEvent);
    void OnUpdateSave(CCmdUI* pCmdUI);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void ApplyUpdatePeriod(bool bPolling);
    void RecordStartTime();
    void RebuildCurves();
    void ShowCurve(CCurve* pCurve);
    // One curve written to the base name and the ending; the report line added on success.
    bool SaveCurve(CCurve* pCurve, const CString& strPath, CString& strReport);

    CTemperatureController* m_pSource;
    std::unique_ptr<CNumericColorEdit> m_pMeasuredTemperature;
    std::unique_ptr<CNumericColorEdit> m_pHumidity;
    std::unique_ptr<CNumericColorEdit> m_pUpdatePeriod;
    std::unique_ptr<CCurve> m_pTemperatureCurve;
    std::unique_ptr<CCurve> m_pHumidityCurve;
    std::vector<double> m_adTime;
    std::vector<double> m_adTemperature;
    std::vector<double> m_adHumidity;
    int m_startClock = 0;
    SYSTEMTIME m_startTime{};
    UINT_PTR m_uTimer = 0;
    std::unique_ptr<CButtonPreview> m_pPreview;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
