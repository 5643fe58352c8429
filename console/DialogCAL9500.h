#pragma once

#include <memory>
#include <vector>

#include "controls/DialogLayout.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CNumericColorEdit;

inline constexpr UINT IDD_DIALOG_CAL9500 = 693;
inline constexpr UINT IDC_EDIT_MEASURED_TEMP = 4879;
inline constexpr UINT IDC_STATIC_MEASURED_TEMP = 4880;
inline constexpr UINT IDC_STATIC_SETPOINT_TEMP = 4881;
inline constexpr UINT IDC_EDIT_SETPOINT_TEMP = 4882;
inline constexpr UINT IDC_SCROLLBAR_SETPOINT_TEMP = 4883;

// The acquisition frame's bar of the CAL 9500 temperature controller: the measured temperature,
// refreshed whenever the controller's polling thread says it read one, and a set point that
// "Update" sends. Without a controller it stays empty and does nothing. GUI thread.
class CDialogCAL9500 : public CZoltDialogBar
{
public:
    CDialogCAL9500();
    ~CDialogCAL9500() override;

    const char* GetRuntimeClassName() const override { return "CDialogCAL9500"; }

    // The edits take the controller's values when there is one.
    void InitToolTips() override;
    // Sends the set point; the bar waits for the controller's write sequence.
    void OnUpdate();

    CNumericColorEdit* GetMeasuredTemperatureEdit() const { return m_pMeasuredTemperature.get(); }
    CNumericColorEdit* GetSetPointEdit() const { return m_pSetPoint.get(); }

protected:
    BOOL OnInitDialog() override;
    LRESULT OnValuesUpdated(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CNumericColorEdit> m_pMeasuredTemperature;
    std::unique_ptr<CNumericColorEdit> m_pSetPoint;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    // The window the controller posts its readings to, registered with it.
    HWND m_hPanelWindow = nullptr;
};
