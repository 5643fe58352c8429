#pragma once

#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "controls/NumericEdit.h"
#include "platform/win/Types.h"

class CCmdUI;
class CNanoManipulator;

// The bar's template, controls and semaphore icons, and the acquisition frame's command that shows it.
inline constexpr UINT IDD_DIALOG_NANOMANIPULATOR = 8763;
inline constexpr UINT IDC_STATIC_NANOMANIPULATOR_STATUS = 5930;
inline constexpr UINT IDC_STATIC_NANOMANIPULATOR_SEMAPHORE = 5931;
inline constexpr UINT IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS = 5932;
inline constexpr UINT IDC_EDIT_NANOMANIPULATOR_STABILIZATION_TIME = 5933;
inline constexpr UINT IDI_ICON_SEMAPHORE_RED = 8760;
inline constexpr UINT IDI_ICON_SEMAPHORE_YELLOW = 8761;
inline constexpr UINT IDI_ICON_SEMAPHORE_GREEN = 8762;
inline constexpr UINT ID_NANOMANIPULATOR_DLG = 40490;

// The acquisition face's bar of the nanomanipulation server: its button switches listening on
// port 39684 on and off, its status and semaphore show whether a client is connected (red: not
// listening, yellow: listening, green: a client), and its edit holds the time a mode change waits
// before it is reported. The acquisition frame owns it and forwards the program's line and
// change notices to it. GUI thread only.
class CDialogNanoManipulator : public CDialogBarResizing
{
public:
    static constexpr const char* CAPTION = "NanoManipulator";

    CDialogNanoManipulator();
    ~CDialogNanoManipulator() override;
    CDialogNanoManipulator(const CDialogNanoManipulator&) = delete;
    CDialogNanoManipulator& operator=(const CDialogNanoManipulator&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogNanoManipulator"; }
    void InitToolTips() override;
    // The bar answers for its controls itself.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    void OnListenConnections();
    void SetConnected(bool bConnected);
    int GetStabilizationTime() const;
    // Each does nothing while no server exists.
    void OnLineAcquired(int iRow);
    void CheckForChanges();
    void SetDynamicMode(bool bDynamic);

    bool IsListening() const { return m_bListening; }
    bool IsConnected() const { return m_bConnected; }
    UINT GetSemaphoreIcon() const { return m_nSemaphoreIcon; }
    CNanoManipulator* GetServer() const { return m_pServer.get(); }
    // The port the next server listens on: 39684 unless a test chooses another.
    void SetPort(int iPort) { m_iPort = iPort; }

protected:
    BOOL OnInitDialog() override;
    void OnUpdateListenConnections(CCmdUI* pCmdUI);
    LRESULT OnGuiCall(WPARAM wParam, LPARAM lParam);
    LRESULT OnClientConnected(WPARAM wParam, LPARAM lParam);

private:
    void ShowSemaphore(UINT nIcon);

    std::unique_ptr<CNanoManipulator> m_pServer;
    bool m_bConnected = false;
    bool m_bListening = false;
    int m_iPort;
    UINT m_nSemaphoreIcon = IDI_ICON_SEMAPHORE_RED;
    std::unique_ptr<CNumericEdit> m_pEditStabilizationTime;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;

    DECLARE_MESSAGE_MAP()
};

// The acquisition frame's bar while it exists; null otherwise. GUI thread.
CDialogNanoManipulator* GetDialogNanoManipulator();
