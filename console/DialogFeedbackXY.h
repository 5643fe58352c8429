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

// The frame's "XY Feedback Control" bar of the closed-loop XY scanner: the loop's power and
// switch, the detectors' calibration, their channels and the scan channels the loops drive. Update
// (or Enter in an edit) stores the edits; the DSP thread writes them with the next scan
// parameters or XY gain change. A switch-off is left pending for the DSP thread, which ends the
// loop before its next line. GUI thread only.
class CDialogFeedbackXY : public CDialogBarResizing
{
public:
    static constexpr const char* CAPTION = "XY Feedback Control";

    enum eEdit
    {
        EDIT_P,
        EDIT_XG,
        EDIT_YG,
        EDIT_XO,
        EDIT_YO,
        EDITS
    };

    CDialogFeedbackXY();
    ~CDialogFeedbackXY() override;
    CDialogFeedbackXY(const CDialogFeedbackXY&) = delete;
    CDialogFeedbackXY& operator=(const CDialogFeedbackXY&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogFeedbackXY"; }
    void InitToolTips() override;

    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }
    UINT GetOnOffIcon() const { return m_nOnOffIcon; }
    CString GetKindText() const { return m_strKind; }
    void OnUpdate();
    void OnOnOff();
    // Shows a new power, as the lithography sets it.
    void SetPEdit(double lfP);
    // The electronics check shows the XY object's flag again.
    void RefreshElectronicsCheck();

protected:
    BOOL OnInitDialog() override;
    void OnUpdateCommand() { OnUpdate(); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnCustomScanChannels();
    void OnTurnOffElectronics();
    void OnSelChangeCombo(UINT nID);
    LRESULT OnOnOffMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEnter(WPARAM wParam, LPARAM lParam);
    void OnUpdateWhileOff(CCmdUI* pCmdUI);
    void OnUpdateScanChannel(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void UpdateOnOffButton();
    void FillCombos();

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::array<CZoltComboBox, 4> m_tCombos;
    CString m_strKind;
    UINT m_nOnOffIcon = 0;
    bool m_bFirstInit = true;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
