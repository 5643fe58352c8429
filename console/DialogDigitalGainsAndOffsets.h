#pragma once

#include <array>
#include <memory>
#include <vector>

#include "acquisition/DigitalGainsAndOffsets.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CNumericColorEdit;

inline constexpr UINT IDD_DIALOG_DIGITAL_GAINS_AND_OFFSETS = 697;
// Row i (1 to 16): offset edit IDC_EDIT_DIGITAL_OFFSET0 + i with its scroll bar
// IDC_SCROLLBAR_DIGITAL_OFFSET0 + i, gain edit IDC_EDIT_DIGITAL_GAIN0 + i with
// IDC_SCROLLBAR_DIGITAL_GAIN0 + i.
inline constexpr UINT IDC_EDIT_DIGITAL_OFFSET0 = 4932;
inline constexpr UINT IDC_SCROLLBAR_DIGITAL_OFFSET0 = 4948;
inline constexpr UINT IDC_EDIT_DIGITAL_GAIN0 = 4964;
inline constexpr UINT IDC_SCROLLBAR_DIGITAL_GAIN0 = 4980;
inline constexpr UINT IDC_BUTTON_INIT_VALUES = 4997;
inline constexpr UINT IDC_BUTTON_UPDATE_VALUES = 4923;
inline constexpr double DIGITAL_OFFSET_LIMIT = 9.99;
inline constexpr double DIGITAL_GAIN_LIMIT = 200.0;

// The acquisition frame's bar of the board's digital correction of its first 16 inputs: each
// change goes to the document's record and the whole record to the board at once. Without the
// document's record its commands do nothing. GUI thread.
class CDialogDigitalGainsAndOffsets : public CZoltDialogBar
{
public:
    CDialogDigitalGainsAndOffsets();
    ~CDialogDigitalGainsAndOffsets() override;

    const char* GetRuntimeClassName() const override { return "CDialogDigitalGainsAndOffsets"; }

    // The edits show the record.
    void InitToolTips() override;
    // Row 0 to 15.
    CNumericColorEdit* GetOffsetEdit(int iRow) const { return m_tpOffsetEdits[iRow].get(); }
    CNumericColorEdit* GetGainEdit(int iRow) const { return m_tpGainEdits[iRow].get(); }

    // Every edit into the record, each taking its value as the applied one, then the record to the
    // board.
    void OnUpdateValues();
    // Offsets 0 and gains 1, then as Update Values.
    void OnInitValues();

protected:
    BOOL OnInitDialog() override;
    // Enter in an edit: its value alone into the record, then the record to the board.
    LRESULT OnNumericEditChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static DigitalGainsAndOffsetsData_t* GetData();

    std::array<std::unique_ptr<CNumericColorEdit>, DIGITAL_CORRECTION_CHANNELS> m_tpOffsetEdits;
    std::array<std::unique_ptr<CNumericColorEdit>, DIGITAL_CORRECTION_CHANNELS> m_tpGainEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
