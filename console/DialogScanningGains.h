#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "platform/win/Types.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CScrollBar;

// The bar's template and its own button; the gain controls keep the ids of the scan control
// bar's gain controls (console/TopoDlgBar.h).
inline constexpr UINT IDD_DIALOG_SCANNING_GAINS = 249;
// The frame's command that shows or hides the bar ("Scanning &Gains").

// A small docked bar that mirrors the Z and XY high-voltage gains of the scan control bar: its
// spins step the gains through the values the control unit allows without applying them, "Auto"
// switches the automatic XY gain, and "Update" hands both gains to the scan control bar and sends
// the scan. The acquisition frame owns it. GUI thread only.
class CDialogScanningGains : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Scanning Gains";
    static constexpr const char* XY_GAIN_REFUSED_TEXT = "XY Gain not allowed";

    CDialogScanningGains();
    ~CDialogScanningGains() override;
    CDialogScanningGains(const CDialogScanningGains&) = delete;
    CDialogScanningGains& operator=(const CDialogScanningGains&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogScanningGains"; }
    // The bar's initialisation once its controls exist: the edits configured as the scan control
    // bar's, their values and the tooltips.
    void InitToolTips() override;

    // The Z and the XY gain edits, in that order.
    enum eEdit
    {
        EDIT_Z_GAIN,
        EDIT_XY_GAIN,
        EDITS
    };
    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }
    // "Update": both gains to the scan control bar, which sends the scan; an XY gain that the range
    // check refuses is replaced by the applied one, with a warning. False when the scan was not
    // sent or refused.
    bool OnUpdate();

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnUpdateCommand() { OnUpdate(); }
    void OnXYGainAuto();
    LRESULT OnScanParametersApplied(WPARAM wParam, LPARAM lParam);
    LRESULT OnXYGainChanged(WPARAM wParam, LPARAM lParam);
    void OnUpdateXYGainAuto(CCmdUI* pCmdUI);
    void OnUpdateXYGain(CCmdUI* pCmdUI);
    void OnUpdateZGain(CCmdUI* pCmdUI);
    void OnUpdateUpdate(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The XY edit shows the scan parameters' XY gain as applied.
    void ShowAppliedXYGain();

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
