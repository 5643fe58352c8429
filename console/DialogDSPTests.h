#pragma once

#include <memory>

#include "shell/ZoltDialog.h"

class CDSPTests;

inline constexpr UINT IDD_DIALOG_DSP_TESTS = 7100;
inline constexpr int DSP_TEST_CHANNELS = 16;
// Row k's controls are these ids + k.
inline constexpr int IDC_CHANNEL1_RAMP_TEST = 7101;
inline constexpr int IDC_STATIC_CHANNEL1_RESULT = 7121;
inline constexpr int IDC_STATIC_CHANNEL1_GAIN = 7141;
inline constexpr int IDC_STATIC_CHANNEL1_OFFSET = 7161;
inline constexpr int IDC_STATIC_CHANNEL1_RESULT2 = 7181;
inline constexpr int IDC_TEST_ALL = 7199;

// The ramp and the step test of the 16 channels, each row's output looped back into the input of
// the next number, with the values outside their expected ranges in red. GUI thread only.
class CDialogDSPTests : public CZoltDialog
{
public:
    static constexpr COLORREF OUT_OF_RANGE_COLOUR = RGB(252, 40, 40);

    explicit CDialogDSPTests(CWnd* pParent = nullptr);
    ~CDialogDSPTests() override;
    const char* GetRuntimeClassName() const override { return "CDialogDSPTests"; }

    BOOL OnInitDialog() override;
    // Row k's ramp and step tests; FALSE when the user kept the feedback on.
    BOOL TestChannel(int k, bool bStopThread);
    void OnTestAll();
    // The text colour of a result control as its text stands: OUT_OF_RANGE_COLOUR or CLR_INVALID.
    COLORREF GetResultColour(int nID) const;
    CDSPTests* GetEngine() const { return m_pDSPTests.get(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CDSPTests> m_pDSPTests;
};
