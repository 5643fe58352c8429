#pragma once

#include <memory>
#include <vector>

#include "controls/DialogLayout.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CChannel;
class CNumericColorEdit;

inline constexpr UINT IDD_DIALOG_ELECTROCHEMISTRY = 588;
inline constexpr UINT IDC_STATIC_TIP_VOLTAGE = 4289;
inline constexpr UINT IDC_EDIT_TIP_VOLTAGE = 4290;
inline constexpr UINT IDC_SCROLLBAR_TIP_VOLTAGE = 4291;
inline constexpr UINT IDC_CHECK_APPLY_VOLTAGE_TO_CELL = 4292;
inline constexpr UINT IDC_RADIO_POTENTIOSTAT = 4293;
inline constexpr UINT IDC_RADIO_GALVANOSTAT = 4294;
inline constexpr UINT IDC_STATIC_SAMPLE_VOLTAGE = 4580;
inline constexpr UINT IDC_EDIT_SAMPLE_VOLTAGE = 4581;
inline constexpr UINT IDC_SCROLLBAR_SAMPLE_VOLTAGE = 4582;

// The acquisition frame's bar of the electrochemistry cell (CElectrochemistryData): the
// bipotentiostat's working mode, the cell switch, and the tip and sample voltages in the units
// and ranges of their output channels. Without the settings its handlers do nothing. GUI thread.
class CDialogElectrochemistry : public CZoltDialogBar
{
public:
    CDialogElectrochemistry();
    ~CDialogElectrochemistry() override;

    const char* GetRuntimeClassName() const override { return "CDialogElectrochemistry"; }

    void InitToolTips() override;
    // Each voltage edit whose output channel exists takes the channel's name and unit in its label
    // and the channel's span of +-10 V as its enforced range.
    void UpdateFromChannels();
    // Both edits' voltages sent, and shown back as applied.
    void OnUpdate();

    CNumericColorEdit* GetTipVoltageEdit() const { return m_pTipVoltage.get(); }
    CNumericColorEdit* GetSampleVoltageEdit() const { return m_pSampleVoltage.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnWorkingMode(UINT nID);
    void OnApplyVoltageToCell();
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void UpdateEditFromChannel(CNumericColorEdit& edit, UINT nLabelID, const CChannel* pChannel);

    std::unique_ptr<CNumericColorEdit> m_pTipVoltage;
    std::unique_ptr<CNumericColorEdit> m_pSampleVoltage;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
