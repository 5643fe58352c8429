#pragma once

#include <array>
#include <memory>

#include "controls/DialogLayout.h"
#include "controls/DialogResizing.h"
#include "controls/NumericColorEdit.h"
#include "dsp/C6678.h"

// "Low Pass Filters": the cut-off of each of the networked board's 16 input and 16 output filters,
// typed in Hz and shown back as the frequency its coefficient really gives, and each filter on or
// off. Without the networked board the fields stay empty and nothing is sent. GUI thread only.
class CDialogC6678LPF : public CDialogResizing
{
public:
    static constexpr UINT IDD = 2847;
    static constexpr UINT IDC_CHECK_ENABLE_IN_1 = 5748;
    static constexpr UINT IDC_CHECK_ENABLE_OUT_1 = 5764;

    explicit CDialogC6678LPF(CWnd* pParent = nullptr);
    ~CDialogC6678LPF() override;

    const char* GetRuntimeClassName() const override { return "CDialogC6678LPF"; }

    // The controls of channel iIndex (0 to 15) of the inputs or the outputs.
    static UINT LabelId(bool bInput, int iIndex);
    static UINT EditId(bool bInput, int iIndex);
    static UINT ScrollBarId(bool bInput, int iIndex);
    static UINT CheckId(bool bInput, int iIndex);
    CNumericColorEdit* GetEdit(bool bInput, int iIndex) const;

    // The handlers' work, public for the tests that drive the dialog.
    void OnUpdate();
    void OnEnableChanged(bool bInput, int iIndex, bool bChecked, bool bApply);

protected:
    BOOL OnInitDialog() override;
    void OnEnableCheck(UINT nID);
    LRESULT OnNumericEditChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The networked board of the acquisition frame; null for another board or none.
    static CC6678* GetNetworkedBoard();
    void SetChannelLabels();
    void SetChannelLabel(bool bInput, int iIndex, const CString& strText, const CString& strToolTip = "");

    std::array<std::unique_ptr<CNumericColorEdit>, C6678_LPF_CHANNELS> m_arrInputEdits;
    std::array<std::unique_ptr<CNumericColorEdit>, C6678_LPF_CHANNELS> m_arrOutputEdits;
};
