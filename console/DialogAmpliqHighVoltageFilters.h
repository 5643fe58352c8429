#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

inline constexpr UINT IDD_DIALOG_AMPLIQ_HIGH_VOLTAGE_FILTERS = 833;
// Per filter (XY, Z, bias, extra) the "High bandwidth" radio, and "Low noise" right after it.
inline constexpr UINT IDC_RADIO_AMPLIQ_XY_HIGH_BANDWIDTH = 5824;
inline constexpr UINT IDC_RADIO_AMPLIQ_EXTRA_LOW_NOISE = 5831;

// The acquisition frame's bar of the Ampliq unit's four high-voltage filters, each "High
// bandwidth" or "Low noise"; opening it sends the stored choices, a click sends the four at once.
// GUI thread.
class CDialogAmpliqHighVoltageFilters : public CZoltDialogBar
{
public:
    CDialogAmpliqHighVoltageFilters();
    ~CDialogAmpliqHighVoltageFilters() override;

    const char* GetRuntimeClassName() const override { return "CDialogAmpliqHighVoltageFilters"; }

    // The radios from the unit's stored settings, which are then sent.
    void InitToolTips() override;

protected:
    BOOL OnInitDialog() override;
    void OnFilterRadio(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    // Checks the row's radio of the value and sets the Ampliq unit's filter with it.
    void ApplyRow(int iRow, int iValue);

    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
