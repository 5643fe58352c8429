#pragma once

#include <memory>

#include "shell/ZoltToolBar.h"

class CColorButton;
class CNumericColorEdit;
class CParentChannelsView;
class CScrollBar;
class CViewerChannelSettings;
class CStatic;

// The general screen's toolbar. In the wizard's frame, where the picture's own range controls are
// hidden and the acquisition points are not offered, the points' buttons and Reset images are
// hidden and the bar holds the range controls instead behind its last button: the label "Range (nm) :", the
// range of the picture (view 0's first channel), a scroll bar that steps it and "Auto Scale"; outside the
// wizard they are hidden. The view owns the toolbar and outlives it. GUI thread only.
class CGeneralScreenToolbar : public CZoltToolBar
{
public:
    static constexpr int LABEL_WIDTH = 70;
    static constexpr int EDIT_WIDTH = 70;
    static constexpr int SCROLL_WIDTH = 27;
    static constexpr int BUTTON_WIDTH = 20;

    explicit CGeneralScreenToolbar(CParentChannelsView* pView);
    ~CGeneralScreenToolbar() override;

    // The buttons, then the range controls over the last separator.
    BOOL LoadToolBar(UINT nIDResource) override;
    // The controls show exactly in the wizard's frame; the range shows the picture's while the
    // user is not typing it.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    bool AreWizardControlsShown() const;
    CNumericColorEdit* GetRangeEdit() const { return m_pRangeEdit.get(); }
    CScrollBar* GetScrollBar() const { return m_pScrollBar.get(); }
    CColorButton* GetAutoScaleButton() const { return m_pAutoScale.get(); }

protected:
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEnter(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnAutoScale();
    void OnUpdateAutoScale(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateWizardControls();
    void ShowWizardControls(bool bShow);
    // The acquisition points' buttons, Reset images and the separator before them hidden in the
    // wizard, shown again after it.
    void ShowWizardGroups(bool bWizard);
    // The toolbar's range takes the picture's.
    void ShowViewRange();
    // The picture's first channel; null without one.
    CViewerChannelSettings* PictureSlot() const;

    CParentChannelsView* m_pView;
    std::unique_ptr<CStatic> m_pLabel;
    std::unique_ptr<CNumericColorEdit> m_pRangeEdit;
    std::unique_ptr<CScrollBar> m_pScrollBar;
    std::unique_ptr<CColorButton> m_pAutoScale;
    bool m_bWizardGroupsHidden = false;
};
