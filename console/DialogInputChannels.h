#pragma once

#include <array>
#include <memory>
#include <vector>

#include "devices/Tessarel.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCustomTabCtrl;
class CDialogPageInputChannel;

inline constexpr UINT IDD_DIALOG_INPUTS = 471;
inline constexpr UINT IDC_TAB_INPUTS = 4165;
inline constexpr UINT IDC_BUTTON_UPDATE_INPUT_PARAMETERS = 4166;

// The acquisition frame's "Input channels" bar: one tab page per input of the text-command unit,
// each editing that input's gain and offset, all written by "Update". Without that unit the pages
// show the neutral values and write nothing. GUI thread.
class CDialogInputChannels : public CZoltDialogBar
{
public:
    CDialogInputChannels();
    ~CDialogInputChannels() override;

    const char* GetRuntimeClassName() const override { return "CDialogInputChannels"; }

    // The pages of "Channel 1" to "Channel 8".
    void InitToolTips() override;
    // Page i takes the channel "Channel i + 1" again.
    void SetPageChannels();
    // Every page to the unit, then the frame's panels told.
    void OnUpdate();
    // Page 0 to 7; null before the bar was set up.
    CDialogPageInputChannel* GetPage(int iPage) const { return m_tpPages[iPage]; }
    CCustomTabCtrl* GetTabs() const { return m_pTabs.get(); }

protected:
    BOOL OnInitDialog() override;
    // WM_INPUT_GAIN_CHANGED: every page shows the unit's values again.
    LRESULT OnInputParametersChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The tab control owns the pages.
    std::unique_ptr<CCustomTabCtrl> m_pTabs;
    std::array<CDialogPageInputChannel*, TESSAREL_INPUTS> m_tpPages = {};
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
