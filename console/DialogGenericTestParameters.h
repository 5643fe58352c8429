#pragma once

#include <array>
#include <memory>
#include <vector>

#include "shell/ZoltDialogBar.h"

class CNumericColorEdit;
class CWnd;

inline constexpr UINT IDD_DIALOG_GENERIC_TEST_PARAMETERS = 686;
inline constexpr int IDC_EDIT_GENERIC_PARAM_0 = 7301;
inline constexpr int IDC_EDIT_GENERIC_PARAM_1 = 7302;
inline constexpr int IDC_EDIT_GENERIC_PARAM_2 = 7303;
inline constexpr int IDC_STATIC_GENERIC_PARAM_0 = 7304;
inline constexpr int IDC_STATIC_GENERIC_PARAM_1 = 7305;
inline constexpr int IDC_STATIC_GENERIC_PARAM_2 = 7306;
inline constexpr int IDC_BUTTON_GENERIC_ACTION = 7307;

// A small bar that has the firmware run its generic test action with the first parameter; the
// other two are kept for firmware that reads more. GUI thread only.
class CDialogGenericTestParameters : public CZoltDialogBar
{
public:
    static constexpr int PARAMETERS = 3;

    CDialogGenericTestParameters();
    ~CDialogGenericTestParameters() override;
    const char* GetRuntimeClassName() const override { return "CDialogGenericTestParameters"; }

    // The bar's creation calls InitToolTips once its window exists: the bar is set up there.
    void InitToolTips() override;
    void OnInitDialogBar();
    void OnAction();
    CNumericColorEdit* GetEdit(int i) const { return m_arrEdits[static_cast<std::size_t>(i)].get(); }

protected:
    BOOL OnInitDialog() override;
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::array<CString, PARAMETERS> m_astrParameterNames;
    std::array<int, PARAMETERS> m_aiEditIds;
    std::array<int, PARAMETERS> m_aiLabelIds;
    std::array<CString, PARAMETERS> m_astrToolTips;
    CString m_strButtonToolTip;
    std::array<std::unique_ptr<CNumericColorEdit>, PARAMETERS> m_arrEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
