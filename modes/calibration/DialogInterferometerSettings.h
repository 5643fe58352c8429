#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CNumericEdit;
class CScrollBar;
class CWnd;

// The acquisition's bar for the interferometer head's tip-sample voltage (the bias output that
// moves the fibre), held between -10 V and +10 V. The arrows, leaving the edit and Enter write the
// value to the document's interferometer settings, which send it to the board; without a document
// only the edit changes. GUI thread only.
class CDialogInterferometerSettings : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Interferometer Settings";
    static constexpr double LIMIT_VOLTS = 10.0;

    CDialogInterferometerSettings();
    ~CDialogInterferometerSettings() override;
    CDialogInterferometerSettings(const CDialogInterferometerSettings&) = delete;
    CDialogInterferometerSettings& operator=(const CDialogInterferometerSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogInterferometerSettings"; }
    // The edit from the stored voltage, its limits and steps, and the caption.
    void InitToolTips() override;

    CNumericEdit* GetVoltageEdit() const { return m_pEditVoltage.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnEditDone(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Apply();

    std::unique_ptr<CNumericEdit> m_pEditVoltage;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
