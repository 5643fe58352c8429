#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CNumericEdit;
class CScrollBar;

inline constexpr UINT IDD_DIALOG_SNOM_SETTINGS = 238;
inline constexpr UINT IDC_EDIT_SNOM_GAIN = 4650;
inline constexpr UINT IDC_SCROLLBAR_SNOM_GAIN = 4651;
// The frame's command that shows or hides the bar ("&Snom Settings").

// The acquisition frame's "Snom Settings" bar: the gain of the near-field optical detector,
// stored in the document's SNOM settings (which send it to the board) whenever the edit commits
// or confirms a value or its spin steps it. GUI thread only.
class CDialogSnomSettings : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Snom Settings";
    static constexpr double MAXIMUM_GAIN = 10.0;

    CDialogSnomSettings();
    ~CDialogSnomSettings() override;
    CDialogSnomSettings(const CDialogSnomSettings&) = delete;
    CDialogSnomSettings& operator=(const CDialogSnomSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogSnomSettings"; }
    // The edit once the controls exist, with the settings' gain.
    void InitToolTips() override;
    CNumericEdit* GetEdit() const { return m_pEdit.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnEditCommitted(WPARAM wParam, LPARAM lParam);
    // The gain can be set while the settings exist.
    void OnUpdateGain(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The edit's value becomes the gain.
    void StoreGain();

    std::unique_ptr<CNumericEdit> m_pEdit;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
