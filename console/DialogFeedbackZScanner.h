#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "platform/win/Types.h"

class CCmdUI;
class CScrollBar;

// The frame's "Z closed loop scanner" bar: the Z scanner's closed loop, always on or only while the
// main loop is off, its power, the detector's calibration and channel, the scan channel, the FZ
// (IZ) displacement correction and the detectors' electronics. Update (or Enter in an edit)
// stores the edits. While the acquisition is stopped the switch goes to the board at once;
// otherwise an off is left pending for the DSP thread. GUI thread only.
class CDialogFeedbackZScanner : public CDialogBarResizing
{
public:
    static constexpr const char* CAPTION = "Z closed loop scanner";

    enum eEdit
    {
        EDIT_P,
        EDIT_GAIN,
        EDIT_OFFSET,
        EDITS
    };

    CDialogFeedbackZScanner();
    ~CDialogFeedbackZScanner() override;
    CDialogFeedbackZScanner(const CDialogFeedbackZScanner&) = delete;
    CDialogFeedbackZScanner& operator=(const CDialogFeedbackZScanner&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogFeedbackZScanner"; }
    void InitToolTips() override;

    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }
    UINT GetOnOffIcon() const { return m_nOnOffIcon; }
    CString GetKindText() const { return m_strKind; }
    void OnUpdate();
    void OnOnOff();
    void SetPEdit(double lfP);
    void RefreshElectronicsCheck();

protected:
    BOOL OnInitDialog() override;
    void OnUpdateCommand() { OnUpdate(); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnAlwaysOn();
    void OnWhenMainIsOff();
    void OnCustomScanChannel();
    void OnTurnOffElectronics();
    void OnCorrectDisplacement();
    void OnSelChangeCombo(UINT nID);
    LRESULT OnOnOffMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnChannelSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEnter(WPARAM wParam, LPARAM lParam);
    void OnUpdateWhileOff(CCmdUI* pCmdUI);
    void OnUpdateScanChannel(CCmdUI* pCmdUI);
    void OnUpdateOffset(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void UpdateOnOffButton();
    void FillCombos();

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    CZoltComboBox m_comboInput;
    CZoltComboBox m_comboScan;
    CString m_strKind;
    UINT m_nOnOffIcon = 0;
    bool m_bFirstInit = true;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
