#pragma once

#include <memory>

#include "platform/win/String.h"
#include "shell/ZoltToolBar.h"

class CChannel;
class CComboBox;
class CFont;
class CStatic;

// The manipulation window's toolbar: its five buttons, then two labels and two combos in the
// places its resource keeps for them, for the input channel and the lithography drawing
// configuration of the manipulation. The bar owns its controls and their fonts. GUI thread only.
class CManipulationToolBar : public CZoltToolBar
{
public:
    static constexpr int LABEL_WIDTH = 80;
    static constexpr int CHANNEL_COMBO_WIDTH = 120;
    static constexpr int CONFIG_COMBO_WIDTH = 80;

    CManipulationToolBar();
    ~CManipulationToolBar() override;

    // The buttons, then the controls in their places, filled from the manipulation settings, with
    // their fonts, tips and the mode button's conditions.
    BOOL LoadToolBar(UINT nIDResource) override;

    // The drawing configurations of the lithography code manager in its order; the settings'
    // configuration selected, and made the manipulation's, when one has its name.
    void FillConfigCombo();
    // The input channels, the settings' channel selected by name.
    void FillInputChannelCombo();
    // The index of the selected configuration and its name; -1 without a selection.
    int GetSelectedConfig(CString* pName) const;
    // The channel of the input combo's selection; null without one.
    CChannel* GetSelectedInputChannel() const;

    CComboBox* GetConfigCombo() const { return m_pComboConfig.get(); }
    CComboBox* GetInputChannelCombo() const { return m_pComboInputChannel.get(); }

private:
    // The place (0 to 3) becomes the separator of the command, of the width; its rectangle.
    CRect MakePlace(int iPlace, UINT nPlaceID, int iWidth);

    std::unique_ptr<CStatic> m_pLabelInputChannel;
    std::unique_ptr<CComboBox> m_pComboInputChannel;
    std::unique_ptr<CStatic> m_pLabelConfig;
    std::unique_ptr<CComboBox> m_pComboConfig;
    std::unique_ptr<CFont> m_tpFonts[4];
};
