#pragma once

#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CDataExchange;

inline constexpr UINT IDD_DIALOG_DIGITAL_TEST = 587;
inline constexpr UINT IDC_BUTTON_DIGITAL_APPLY = 4156;
inline constexpr UINT IDC_EDIT_DIGITAL_TEST = 4157;
inline constexpr UINT IDC_BUTTON_READ_INPUTS = 4158;
inline constexpr UINT IDC_RADIO_TEST_DIGITAL_DSP = 4533;
inline constexpr UINT IDC_RADIO_TEST_DIGITAL_TESSAREL = 4534;

// "Digital signals test": a hexadecimal word written to the board's digital output signal or to
// the control unit's digital outputs (its port B), and the board's digital inputs read back.
// GUI thread only.
class CDialogDigitalTest : public CZoltDialog
{
public:
    explicit CDialogDigitalTest(CWnd* pParent = nullptr);
    const char* GetRuntimeClassName() const override { return "CDialogDigitalTest"; }

    BOOL OnInitDialog() override;
    // The edit's word to the target the radios choose; a text that is not hexadecimal is refused
    // with a message and sends nothing.
    void OnApply();
    // The board's inputs shown in hexadecimal; a message says so when the board did not answer.
    void OnReadInputs();

    // The networked board takes 8 hexadecimal digits as they are; the older boards 6, shifted up
    // by one byte.
    CString m_strValue;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTarget(UINT nID);

    DECLARE_MESSAGE_MAP()
};
