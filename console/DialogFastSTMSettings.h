#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;

inline constexpr UINT IDD_DIALOG_FAST_STM_SETTINGS = 128;
inline constexpr UINT IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN = 4656;

// The acquisition frame's "Fast STM Settings" bar: its one check box switches the STM head's
// fast-scan output through the document's fast STM settings. GUI thread only.
class CDialogFastSTMSettings : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Fast STM Settings";

    CDialogFastSTMSettings();
    ~CDialogFastSTMSettings() override;
    CDialogFastSTMSettings(const CDialogFastSTMSettings&) = delete;
    CDialogFastSTMSettings& operator=(const CDialogFastSTMSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogFastSTMSettings"; }
    // The check box shows the settings' state once the controls exist.
    void InitToolTips() override;

protected:
    BOOL OnInitDialog() override;
    void OnFastScan();
    // The check box works while the settings exist.
    void OnUpdateFastScan(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
