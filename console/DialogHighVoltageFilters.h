#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CNumericColorEdit;

inline constexpr UINT IDD_DIALOG_HIGH_VOLTAGE_FILTERS = 533;
inline constexpr UINT IDC_EDIT_TESSAREL_XY_FILTER = 3340;
inline constexpr UINT IDC_EDIT_TESSAREL_Z_FILTER = 3342;
inline constexpr UINT IDC_SCROLLBAR_TESSAREL_X_FILTER = 3343;
inline constexpr UINT IDC_SCROLLBAR_TESSAREL_Z_FILTER = 3345;
// The text-command unit's filter levels.
inline constexpr int HIGH_VOLTAGE_FILTER_MAXIMUM = 2;

// The acquisition frame's bar of the control unit's XY and Z high-voltage filter levels (0 to 2):
// a changed level goes to the unit in use at once. GUI thread.
class CDialogHighVoltageFilters : public CZoltDialogBar
{
public:
    CDialogHighVoltageFilters();
    ~CDialogHighVoltageFilters() override;

    const char* GetRuntimeClassName() const override { return "CDialogHighVoltageFilters"; }

    // The edits show the unit's stored levels.
    void InitToolTips() override;
    CNumericColorEdit* GetXYEdit() const { return m_tpEdits[0].get(); }
    CNumericColorEdit* GetZEdit() const { return m_tpEdits[1].get(); }

protected:
    BOOL OnInitDialog() override;
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::array<std::unique_ptr<CNumericColorEdit>, 2> m_tpEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
