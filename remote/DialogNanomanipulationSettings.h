#pragma once

#include <memory>

#include "shell/ZoltDialog.h"

class CManipulationSettings;
class CNumericEdit;

// The manipulation window's settings: the speed of a manipulation in nm/s, at least 0.1, stepped
// by 0.1, 0.01 and 0.001 (plain, Shift, Ctrl); OK stores it in the settings. GUI thread only.
class CDialogNanomanipulationSettings : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Nanomanipulation Settings";
    static constexpr double MINIMUM_SPEED = 0.1;

    // The settings are the caller's and must outlive the dialog; null makes a dialog that
    // stores nothing.
    explicit CDialogNanomanipulationSettings(CManipulationSettings* pSettings, CWnd* pParentWnd = nullptr);
    ~CDialogNanomanipulationSettings() override;

    const char* GetRuntimeClassName() const override { return "CDialogNanomanipulationSettings"; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CManipulationSettings* m_pSettings;
    std::unique_ptr<CNumericEdit> m_pEditSpeed;
};
