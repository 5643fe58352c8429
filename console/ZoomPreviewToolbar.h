#pragma once

#include <memory>

#include "shell/ZoltToolBar.h"

class CComboBox;
class CFont;
class CStatic;

// The zoom preview's toolbar: the auto-show switch, then "Filters:" and the list of the preview's
// filters over its two separators. Choosing a filter stores it in the zoom-preview settings.
// GUI thread only.
class CZoomPreviewToolbar : public CZoltToolBar
{
public:
    static constexpr int LABEL_ITEM = 1;
    static constexpr int COMBO_ITEM = 2;
    static constexpr int LABEL_WIDTH = 50;
    static constexpr int COMBO_WIDTH = 60;
    static constexpr const char* LABEL_TEXT = "Filters:";
    static constexpr const char* AUTO_SHOW_TIP =
        "Automatically opens the Zoom Preview window when the zoom starts";

    CZoomPreviewToolbar();
    ~CZoomPreviewToolbar() override;

    // The buttons, then the label and the list in their places.
    BOOL LoadToolBar(UINT nIDResource) override;
    // The list shows the settings' filter.
    void SelectFilter();
    CComboBox* GetFilterList() const { return m_pFilters.get(); }
    CStatic* GetLabel() const { return m_pLabel.get(); }

protected:
    void OnFilterChosen();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CFont> m_pFont;
    std::unique_ptr<CStatic> m_pLabel;
    std::unique_ptr<CComboBox> m_pFilters;
};
