#pragma once

#include <memory>

#include "shell/ZoltDialog.h"

class CVaxi;

inline constexpr UINT IDD_DIALOG_VAXI_MONITORS = 404;
inline constexpr int IDC_COMBO_VAXI_MON_A = 5810;
inline constexpr int IDC_COMBO_VAXI_MON_B = 5811;
inline constexpr int IDC_COMBO_VAXI_MON_C = 5812;
inline constexpr int IDC_COMBO_VAXI_MON_D = 5813;
inline constexpr int IDC_COMBO_VAXI_INTERNAL1_SIGNAL = 5814;
inline constexpr int IDC_COMBO_VAXI_INTERNAL1_INDEX = 5815;
inline constexpr int IDC_COMBO_VAXI_INTERNAL2_SIGNAL = 5816;
inline constexpr int IDC_COMBO_VAXI_INTERNAL2_INDEX = 5823;

// What the Arduino-based unit's four BNC monitors and its two internal signals carry. Live, it
// works on the frame's unit; otherwise on a unit of its own without a link, whose choices are
// only stored (and saved when the panel ends). GUI thread only.
class CDialogVaxiMonitors : public CZoltDialog
{
public:
    CDialogVaxiMonitors(bool bLive, CWnd* pParent = nullptr);
    ~CDialogVaxiMonitors() override;
    const char* GetRuntimeClassName() const override { return "CDialogVaxiMonitors"; }

    BOOL OnInitDialog() override;
    CVaxi* GetUnit() const { return m_pUnit; }

protected:
    void OnMonitorChanged(UINT nID);
    void OnSignalChanged(UINT nID);
    void OnIndexChanged(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    CVaxi* m_pUnit = nullptr;
    std::unique_ptr<CVaxi> m_pOwnUnit;
};
