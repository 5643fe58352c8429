#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CComboBox;
class CNumericColorEdit;
class CScrollBar;

inline constexpr UINT IDD_DIALOG_THERMO_VOLTAGE = 403;

// "Thermovoltage": the point-by-point thermovoltage mode of the acquisition document's settings:
// at every image point the set point may change, two outputs take fixed values, the 2nd feedback
// works for a while and the tip waits a control time. The bar switches the mode on the board and
// keeps the scan frequency at one that gives each point its time while the mode is on; a change
// the scan bar refuses is undone. The acquisition frame owns it. GUI thread only.
class CDialogThermoVoltage : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Thermovoltage";

    enum eEdit
    {
        EDIT_SET_POINT,
        EDIT_APPROACH_TIME,
        EDIT_OUTPUT_0,
        EDIT_OUTPUT_1,
        EDIT_2ND_FEEDBACK_TIME,
        EDIT_CONTROL_TIME,
        EDITS
    };

    CDialogThermoVoltage();
    ~CDialogThermoVoltage() override;
    CDialogThermoVoltage(const CDialogThermoVoltage&) = delete;
    CDialogThermoVoltage& operator=(const CDialogThermoVoltage&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogThermoVoltage"; }
    void InitToolTips() override;

    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }
    // The scan frequency that gives every point its time (1 / (2 x points x time per point)); 0
    // when a point takes no time.
    static double GetPointFrequency();
    // True while the mode is off; else the scan bar is asked for the point frequency and false
    // when it refuses.
    static bool CheckFrequency();
    // Update: every edit stored; a refused frequency puts the three times back.
    void OnUpdateEdits();
    // The scan bar's set-point unit changed: the set point is shown in the new unit.
    void OnSetPointUnitChanged();

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnActive();
    void OnFlag(UINT nID);
    void OnOutputChanged(UINT nID);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    void OnUpdateActive(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void RefreshActiveButton();
    void RefreshSetPointLabel();
    void FillOutputChannels();
    // The edit's value into the settings, or back out of them.
    static void Store(int iEdit, double lfValue);
    static double Stored(int iEdit);

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    // The lamp the switch shows.
    int m_iActiveLamp = 0;
};

// The acquisition frame's thermovoltage bar; null while the frame has none.
CDialogThermoVoltage* GetDialogThermoVoltage();
