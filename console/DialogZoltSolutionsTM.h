#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CNumericColorEdit;

inline constexpr UINT IDD_DIALOG_ZOLT_TM = 840;
inline constexpr UINT IDC_EDIT_MEASURED_TEMP1 = 5942;
inline constexpr UINT IDC_EDIT_MEASURED_TEMP2 = 5944;
inline constexpr UINT IDC_EDIT_MEASURED_TEMP3 = 5946;
inline constexpr UINT IDC_EDIT_MEASURED_TEMP4 = 5948;
inline constexpr UINT IDC_EDIT_PS_CURRENT = 5949;
inline constexpr UINT IDC_EDIT_PS_VOLTAGE = 5950;

// The acquisition frame's bar of the companion temperature monitor: its four temperatures in
// kelvin and the power source's voltage and current, read-only, refreshed whenever the monitor's
// polling thread read them. Without a monitor it stays empty. GUI thread.
class CDialogZoltSolutionsTM : public CZoltDialogBar
{
public:
    // The six fields: T1 to T4, the voltage, the current.
    static constexpr int FIELDS = 6;

    CDialogZoltSolutionsTM();
    ~CDialogZoltSolutionsTM() override;

    const char* GetRuntimeClassName() const override { return "CDialogZoltSolutionsTM"; }

    void InitToolTips() override;
    CNumericColorEdit* GetField(int iField) const;

protected:
    BOOL OnInitDialog() override;
    LRESULT OnValuesUpdated(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::array<std::unique_ptr<CNumericColorEdit>, FIELDS> m_tpFields;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    HWND m_hPanelWindow = nullptr;
};

// The acquisition frame's companion-monitor bar; null while the frame has none.
CDialogZoltSolutionsTM* GetDialogZoltSolutionsTM();
