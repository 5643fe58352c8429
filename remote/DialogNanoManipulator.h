#pragma once

#include <memory>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CButton;
class CCmdUI;
class CFrameWnd;
class CNanoManipulator;
class CNumericEdit;
class CStatic;

inline constexpr UINT IDD_DIALOG_NANOMANIPULATOR = 470;
inline constexpr UINT IDC_STATIC_NANOMANIPULATOR_STATUS = 4880;
inline constexpr UINT IDC_STATIC_NANOMANIPULATOR_SEMAPHORE = 4881;
inline constexpr UINT IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS = 4882;
inline constexpr UINT IDC_EDIT_NANOMANIPULATOR_STABILIZATION_TIME = 4883;
// The worker's pause between two turns, ms.
inline constexpr int NANOMANIPULATOR_SLEEP_MS = 10;

// The acquisition frame's bar of the nanomanipulation server: "Listen connections" starts the
// server on its port and "Ignore connections" stops it; the status and the semaphore tell whether
// a client is connected (green), the server listens without one (yellow) or does not listen
// (red). The acquisition face forwards its acquired lines and changes to the server through it.
// GUI thread.
class CDialogNanoManipulator : public CZoltDialogBar
{
public:
    CDialogNanoManipulator();
    ~CDialogNanoManipulator() override;

    const char* GetRuntimeClassName() const override { return "CDialogNanoManipulator"; }
    void InitToolTips() override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    void OnListenConnections();
    void SetConnected(bool bConnected);
    int GetStabilizationTime() const;

    // Each does nothing while no server exists.
    void OnLineAcquired(int iRow);
    void CheckForChanges();
    // The acquisition's bar, when there is one, tells its client what a panel just applied.
    static void FollowScanPanels();
    void SetDynamicMode(bool bDynamic);

    bool IsListening() const { return m_bListening; }
    CNanoManipulator* GetServer() const { return m_pNanoManipulator.get(); }
    // The semaphore's icon now; 0 before it was drawn.
    UINT GetSemaphoreIcon() const { return m_nSemaphoreIcon; }
    CString GetStatusText() const;
    CString GetButtonText() const;

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnUpdateListenConnections(CCmdUI* pCmdUI);
    LRESULT OnClientConnected(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ShowSemaphore(UINT nIcon);
    // The server stopped and deleted; a server whose worker did not end is kept for good.
    void StopServer();

    std::unique_ptr<CNanoManipulator> m_pNanoManipulator;
    bool m_bConnected = false;
    bool m_bListening = false;
    UINT m_nSemaphoreIcon = 0;
    std::unique_ptr<CNumericEdit> m_pEditStabilizationTime;
    std::unique_ptr<CStatic> m_pStatusLabel;
    std::unique_ptr<CStatic> m_pStatus;
    std::unique_ptr<CButton> m_pSemaphore;
    std::unique_ptr<CButton> m_pListen;
    std::unique_ptr<CStatic> m_pStabilizationLabel;
};
