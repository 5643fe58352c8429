#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CNumericColorEdit;
class CScrollBar;
class CWnd;

// The bar's template and its controls.
inline constexpr UINT IDD_DIALOG_NON_LINEAR_SETTINGS = 581;
inline constexpr UINT IDC_STATIC_NON_LINEAR_C = 6901;
inline constexpr UINT IDC_EDIT_NON_LINEAR_C = 6902;
inline constexpr UINT IDC_SCROLL_NON_LINEAR_C = 6903;
inline constexpr UINT IDC_STATIC_NON_LINEAR_I = 6904;
inline constexpr UINT IDC_EDIT_NON_LINEAR_I = 6905;
inline constexpr UINT IDC_SCROLL_NON_LINEAR_I = 6906;
inline constexpr UINT IDC_BUTTON_NON_LINEAR_UPDATE = 6907;

// The acquisition's bar for the two constants of the scanner's exponential non-linearity
// correction: C (shown and typed multiplied by 10000) and I. The constants live in the document's
// CNonLinearData; without a document the bar only changes its edits. "Update" or Enter applies
// both edits, an arrow click steps its edit and applies it at once. GUI thread only.
class CDialogNonLinearSettings : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Non linear settings";
    // The shown C is the stored one times this.
    static constexpr double C_DISPLAY_FACTOR = 10000.0;

    CDialogNonLinearSettings();
    ~CDialogNonLinearSettings() override;
    CDialogNonLinearSettings(const CDialogNonLinearSettings&) = delete;
    CDialogNonLinearSettings& operator=(const CDialogNonLinearSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogNonLinearSettings"; }
    // The edits from the document's constants and the caption.
    void InitToolTips() override;

    CNumericColorEdit* GetCEdit() const { return m_pEditC.get(); }
    CNumericColorEdit* GetIEdit() const { return m_pEditI.get(); }
    // Shows both values (C already times 10000) as the applied ones, then applies them.
    void SetValues(double lfDisplayedC, double lfI);
    // Both edits into the document's constants.
    void OnUpdate();

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void Apply(const CNumericColorEdit* pEdit);

    std::unique_ptr<CNumericColorEdit> m_pEditC;
    std::unique_ptr<CNumericColorEdit> m_pEditI;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
