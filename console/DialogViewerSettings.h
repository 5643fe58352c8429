#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdUI;
class CChannelsViewerSettings;
class CNumericEdit;
class CParentChannelsView;
class CViewerChannelSettings;
class CViewerSettings;
class CZoltComboBox;

inline constexpr UINT IDD_DIALOG_VIEWER_SETTINGS = 415;

// The acquisition frame's bar that edits one view of one live window at a time: the window, its
// number and orientation of views, and for the chosen view its modes and both channel slots. Every
// change goes into the layouts at once and the live window redraws. The layouts ask it to refresh
// only when it shows the window they changed. GUI thread only.
class CDialogViewerSettings : public CDialogBarResizing
{
public:
    static constexpr const char* CAPTION = "Viewer Settings";

    CDialogViewerSettings();
    ~CDialogViewerSettings() override;
    CDialogViewerSettings(const CDialogViewerSettings&) = delete;
    CDialogViewerSettings& operator=(const CDialogViewerSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogViewerSettings"; }
    void InitToolTips() override;

    // Whether the bar shows that window and, unless iView is -1, that view of it.
    bool IsShowing(int iWindow, int iView) const;
    // Every control reloaded from the layout, view and channels shown; nothing before the bar's
    // controls were made.
    void Refresh();
    // The window, then the view when the window's layout has it; refreshed.
    void SelectView(int iWindow, int iView);
    void ToggleSave();
    void ToggleOsci();
    // Direction of slot iChannel (0 or 1) of the view shown; the live windows redraw.
    void SetDirection(int iDirection, int iChannel);
    // The slot's range into the bar's edit, unless the bar is writing its edits itself.
    void ShowRange(int iChannel);
    // The filters of the view's mode, the slot's selected; a filter the list lacks becomes
    // "Offset".
    void FillFilterList(int iChannel);
    // The scan parameters' warning when no view of any layout is marked for saving; needs no bar.
    static void WarnIfNothingToSave();

    int GetWindowIndex() const { return m_iWindow; }
    int GetViewIndex() const { return m_iView; }
    CZoltComboBox* GetCombo(UINT nID) const;
    CNumericEdit* GetRangeEdit(int iChannel) const;
    CNumericEdit* GetOffsetEdit(int iChannel) const;

protected:
    BOOL OnInitDialog() override;
    void OnWindowChanged();
    void OnViewsChanged();
    void OnLayoutChanged();
    void OnViewIndexChanged();
    void OnChannelChanged(UINT nID);
    void OnUnitChanged(UINT nID);
    void OnFilterChanged(UINT nID);
    void OnFilterDropDown(UINT nID);
    void OnOsci();
    void OnSave();
    void OnXY();
    void OnSecondChannel();
    void OnSwapChannels();
    void OnAutoScale(UINT nID);
    void OnDirection(UINT nID);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnHighVoltageBiasChanged(WPARAM wParam, LPARAM lParam);
    void OnUpdateSecondChannelControl(CCmdUI* pCmdUI);
    void OnUpdateOsciOnly(CCmdUI* pCmdUI);
    void OnUpdateForBack2(CCmdUI* pCmdUI);
    void OnUpdateLayoutControl(CCmdUI* pCmdUI);
    void OnUpdateOsci(CCmdUI* pCmdUI);
    // The buttons' pictures go with the bar: a button does not own its picture.
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CChannelsViewerSettings* GetLayout() const;
    CViewerSettings* GetView() const;
    CViewerChannelSettings* GetSlot(int iChannel) const;
    CParentChannelsView* GetLiveView() const;
    void RefreshChannel(int iChannel);
    void UpdateToolTipTexts();
    void SaveCheck();
    void RedrawLiveView() const;
    void Rebuild3DLayer() const;
    static void RedrawAllLiveViews();
    void SetCheck(UINT nID, bool bCheck);
    bool IsChecked(UINT nID) const;
    int GetDirectionRadio(int iChannel) const;

    bool m_bInitialised = false;
    bool m_bUpdating = false;
    int m_iWindow = 0;
    int m_iView = 0;
    std::array<std::unique_ptr<CNumericEdit>, 2> m_tpRangeEdits;
    std::array<std::unique_ptr<CNumericEdit>, 2> m_tpOffsetEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};

// The acquisition frame's viewer settings bar; null while the frame has none.
CDialogViewerSettings* GetDialogViewerSettings();
