#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CNumericColorEdit;
class CStatic;

// Posted by the lithography run to show a value it set on rear output 0, 1 or 2: wParam is a
// double made with new (the bar frees it) or null, which is ignored.
inline constexpr UINT WM_REAR_BNC_VALUE_12 = 0x8084;
inline constexpr UINT WM_REAR_BNC_VALUE_13 = 0x8085;
inline constexpr UINT WM_REAR_BNC_VALUE_14 = 0x8086;

// The rear BNC bar: a constant value for each of the three rear outputs ("Channel 12" to "Channel
// 14"), sent to the board by "Update" or Enter in any edit and remembered in the document's rear
// output values. The acquisition frame owns it. GUI thread only.
class CDialogRearBNC : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Tessarel rear BNC outputs";
    static constexpr unsigned OUTPUTS = 3;

    CDialogRearBNC();
    ~CDialogRearBNC() override;
    CDialogRearBNC(const CDialogRearBNC&) = delete;
    CDialogRearBNC& operator=(const CDialogRearBNC&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogRearBNC"; }
    void InitToolTips() override;

    CNumericColorEdit* GetEdit(unsigned k) const { return k < OUTPUTS ? m_pEditOutput[k].get() : nullptr; }
    // Shows the value in edit k as the applied one; sends nothing. k above 2 is ignored.
    void SetOutputValue(unsigned k, double lfValue);
    // The value last applied or shown by SetOutputValue, not one typed since; 0 for k above 2.
    double GetOutputValue(unsigned k) const;
    // Sends the three values to the board with the DSP thread held, and remembers them.
    void UpdateOutputs();
    // Labels and editing ranges from the channels, with a working board and a first lock-in.
    void UpdateLabelsAndRanges();
    // Whether output k's editors may change it: not while another function drives its channel.
    static bool IsOutputFree(unsigned k);

protected:
    BOOL OnInitDialog() override;
    void OnUpdate();
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    LRESULT OnFocusLost(WPARAM wParam, LPARAM lParam);
    LRESULT OnRearValue(UINT nMessage, WPARAM wParam, LPARAM lParam);
    LRESULT OnRearValue12(WPARAM wParam, LPARAM lParam);
    LRESULT OnRearValue13(WPARAM wParam, LPARAM lParam);
    LRESULT OnRearValue14(WPARAM wParam, LPARAM lParam);
    void OnUpdateButton(CCmdUI* pCmdUI);
    void OnUpdateOutput(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    std::array<std::unique_ptr<CNumericColorEdit>, OUTPUTS> m_pEditOutput;
    std::array<CStatic*, OUTPUTS> m_StaticOutput{};
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};

// The acquisition frame's rear BNC bar; null while the frame has none.
CDialogRearBNC* GetDialogRearBNC();
