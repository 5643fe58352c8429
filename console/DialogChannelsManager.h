#pragma once

#include <memory>

#include "console/ChannelsManagerDialogInterface.h"
#include "controls/DialogResizing.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannelsManager;
class CChannelsManagerPageInterface;
class CChannelsManagerSheetInterface;
class CChannelsManagerTabCtrl;

// The "Channels manager" dialog of Advanced > Channels Manager: a tab for each group of input
// channels ("Standard", "Retrace", and "Jumping+" on heads other than STM ones) and one for the
// outputs, each holding its sheet; OK and Apply store the sheets' edits under the acquisition
// document's lock 2; Load, Save and the default configurations leave a request on a channels
// manager that the frame carries out once the dialog has closed. GUI thread only.
class CDialogChannelsManager : public CDialogResizing, public CChannelsManagerDialogInterface
{
public:
    static constexpr const char* CAPTION = "Channels manager";
    static constexpr const char* LOSE_ALL_TEXT =
        "You will lose the current channels configuration.\nContinue anyway?";
    static constexpr const char* LOSE_PRIMARY_TEXT =
        "You will lose the current configuration for channels associated with %s.\nContinue anyway?";
    static constexpr const char* LOCK_TEXT =
        "The channels are in use by the acquisition; nothing was applied. "
        "Please, try again.";
    // How long OK waits for the channel lists' lock.
    static constexpr DWORD LOCK_BOUND_MS = 5000;
    // The board's pause before a load or reset.
    static constexpr DWORD LOAD_PAUSE_MS = 500;

    explicit CDialogChannelsManager(CWnd* pParent = nullptr);
    // The dialog Advanced > Channels Manager opens, over the acquisition frame.
    static std::unique_ptr<CChannelsManagerDialogInterface> Make();
    ~CDialogChannelsManager() override;
    CDialogChannelsManager(const CDialogChannelsManager&) = delete;
    CDialogChannelsManager& operator=(const CDialogChannelsManager&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogChannelsManager"; }
    BOOL OnInitDialog() override;

    INT_PTR DoModal() override;
    bool IsResetInputsRequested() const override { return m_bEnableAll; }
    void ClearResetInputsRequest() override { m_bEnableAll = false; }
    bool IsShowAgainRequested() const override { return m_bSaved; }

    // The focused tab holds input channels.
    bool IsInputTab() const;
    int GetTabCount() const;
    CString GetTabTitle(int iTab) const;
    void SelectTab(int iTab);
    // The sheet of the tab, null when the tab has none; the active page of the focused tab's sheet.
    CChannelsManagerSheetInterface* GetSheet(int iTab) const;
    CChannelsManagerPageInterface* GetActivePage() const;
    // OK: the sheets' edits stored under lock 2 and the dialog closed; false, the dialog open, when
    // the active page refuses its edits, there is no acquisition or the lock did not come.
    bool ApplyAndClose(bool bCheckActivePage);
    // Load and the default configurations: asks, holds the DSP thread, leaves the request on the
    // side's manager and closes (a reset of one primary applies every tab first).
    void LoadConfiguration(const CString& strPrimary, bool bInput, const CString& strFile);
    void SetPendingPrimary(const CString& strPrimary) { m_strPendingPrimary = strPrimary; }
    CString GetPendingPrimary() const { return m_strPendingPrimary; }
    bool IsEnableAll() const { return m_bEnableAll; }
    void SetEnableAll(bool bEnableAll) { m_bEnableAll = bEnableAll; }
    bool IsSaved() const { return m_bSaved; }

    void OnDefaultConfiguration();
    void OnEnableAll();
    void OnLoad();
    void OnSave();
    void OnApply();
    void OnOK() override;

    // The question of the loads, once ticked, is not asked again in this run.
    static bool s_bDontAskLoad;
    DWORD m_dwLockBoundMs = LOCK_BOUND_MS;

protected:
    LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void OnUpdateApply(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    bool IsSTMHead() const;
    int GetInputTabCount() const;
    int GetOutputTab() const { return GetInputTabCount(); }
    CChannelsManager* GetManager(bool bInput) const;
    void ShowInputButtons();
    // The sheets of one side store their edits.
    void StoreSide(bool bInput);

    // The tab control owns the sheets.
    std::unique_ptr<CChannelsManagerTabCtrl> m_pTabs;
    CString m_strPendingPrimary;
    bool m_bEnableAll = false;
    bool m_bSaved = false;
    bool m_bSTM = false;
};
