#pragma once

#include <memory>

#include "controls/ZoltComboBox.h"
#include "platform/win/String.h"
#include "shell/ZoltToolBar.h"

class CFont;

// The toolbar of a spectroscopy-imaging live view: the view's display commands (which the view
// handles) and the list of the recorded input channels. A channel chosen in one view's toolbar
// goes to the visible view and shows in the other view's toolbar too. GUI thread only.
class CSpectroscopyImagingToolBar : public CZoltToolBar
{
public:
    static constexpr int COMBO_WIDTH = 130;
    static constexpr int COMBO_HEIGHT = 16;
    // The separator the combo takes.
    static constexpr int COMBO_BUTTON_INDEX = 9;

    CSpectroscopyImagingToolBar();
    ~CSpectroscopyImagingToolBar() override;

    BOOL LoadToolBar(UINT nIDResource) override;
    // The enabled input slots' channels; the named one selected (empty: the forward view's, else
    // slot 0's), which becomes the settings' current channel.
    void FillChannelCombo(CString strName);
    // The choice goes to the visible view, and the other view's toolbar shows it.
    void SelectChannelInViews(int iIndex, const CString& strName);
    CString GetChannelName() const { return m_strChannel; }
    void SetChannelName(const CString& strName) { m_strChannel = strName; }
    CZoltComboBox& GetChannelCombo() { return m_comboChannel; }

    // The channel list's choice, then the toolbar's own routing.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    void OnChannelChange();

private:
    CZoltComboBox m_comboChannel;
    CString m_strChannel;
    std::unique_ptr<CFont> m_pComboFont;
};
