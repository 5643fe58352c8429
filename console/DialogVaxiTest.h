#pragma once

#include <memory>

#include "platform/ui/Font.h"
#include "shell/ZoltDialog.h"

class CNumericEdit;

inline constexpr UINT IDD_DIALOG_VAXI_TEST = 490;
inline constexpr int IDC_STATIC_VAXI_STATUS = 5708;
inline constexpr int IDC_BUTTON_VAXI_IDENTIFY = 5709;
inline constexpr int IDC_EDIT_VAXI_INSTRUCTIONS = 5710;
inline constexpr int IDC_BUTTON_VAXI_CLEAR = 5711;
inline constexpr int IDC_BUTTON_VAXI_RUN = 5712;
inline constexpr int IDC_EDIT_VAXI_RECEIVED = 5713;
// "None", "1st Dynamic board", "2nd Dynamic board", "External" of each modulation.
inline constexpr int IDC_RADIO_VAXI_BIAS_MODULATION0 = 5714;
inline constexpr int IDC_RADIO_VAXI_Z_MODULATION0 = 5718;
inline constexpr int IDC_EDIT_VAXI_DAC0 = 5819;
inline constexpr int IDC_SCROLL_VAXI_DAC0 = 5820;
inline constexpr int IDC_EDIT_VAXI_DAC1 = 5821;
inline constexpr int IDC_SCROLL_VAXI_DAC1 = 5822;
inline constexpr int IDC_STATIC_VAXI_TEMPERATURE1 = 5888;
inline constexpr int IDC_STATIC_VAXI_DAC0_LABEL = 5892;
inline constexpr int IDC_STATIC_VAXI_DAC1_LABEL = 5893;
inline constexpr UINT_PTR VAXI_TEST_TIMER_ID = 43545;
inline constexpr UINT VAXI_TEST_TIMER_MS = 1000;

// The Arduino-based unit's test panel: the link's state and identity, the two auxiliary DACs, the
// modulation sources, the temperature sensors, and raw link commands typed line by line, whose
// replies are shown for the reading commands. GUI thread only.
class CDialogVaxiTest : public CZoltDialog
{
public:
    // How long a reading command's reply is awaited.
    static constexpr DWORD REPLY_TIMEOUT_MS = 200;

    explicit CDialogVaxiTest(CWnd* pParent = nullptr);
    ~CDialogVaxiTest() override;
    const char* GetRuntimeClassName() const override { return "CDialogVaxiTest"; }

    BOOL OnInitDialog() override;
    void OnCheck();
    void OnRun();
    void ShowTemperatures();
    // The status text and the Check button follow the unit's link; left alone without a unit.
    void UpdateStatus();
    // The line, its outer blanks removed, begins with one of the commands that answer.
    static bool IsReadingCommand(const CString& line);
    static CString FormatTemperature(int iSensor, double lfVolts);

protected:
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnModulation(UINT nID);
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnApplyValue(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
    std::unique_ptr<CNumericEdit> m_pDAC0;
    std::unique_ptr<CNumericEdit> m_pDAC1;
};
