#pragma once

#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltExtendedGUI.h"

class CCommonThread;
class CSplashScreenEx;
class CSplashScreenExStatic;

inline constexpr UINT IDD_DIALOG_HARDWARE_DETECTION = 7100;
inline constexpr UINT IDC_STATIC_HD_TITLE = 7101;
inline constexpr UINT IDC_STATIC_HD_SYSTEM = 7102;
inline constexpr UINT IDC_STATIC_HD_DSP = 7103;
inline constexpr UINT IDC_STATIC_HD_TESSAREL = 7104;
inline constexpr UINT IDC_STATIC_HD_DYNAMIC = 7105;
inline constexpr UINT IDC_STATIC_HD_TEXT = 7106;
inline constexpr UINT_PTR HARDWARE_DETECTION_TIMER = 43523;
inline constexpr UINT HARDWARE_DETECTION_STEP_MS = 1500;
// The screen's two uses: detecting at start-up, and describing the hardware in use.
inline constexpr int HARDWARE_DETECTION_STARTUP = 1;
inline constexpr int HARDWARE_DETECTION_INFO = 2;
// Posted by the detection's worker to the screen once it wrote what it found into the screen's
// own record, whose address is lParam (null for nothing found). A screen that goes first ends the
// worker, so no message carries memory that a destroyed screen would leave behind.
inline constexpr UINT WM_HARDWARE_DETECTED = 0x80E5;

struct HardwareDetected_t
{
    DWORD dwDsp;
    DWORD dwElectronics;
    bool bInUseElsewhere;
};

// The full-screen splash of the hardware: at start-up it runs the detection and shows, a step
// every 1.5 s, the board's, the control unit's and its extension's pictures, then what was found;
// as the Help menu's information it shows only what the running acquisition uses. The probes of the
// boards and the control units run on the worker "Hardware Detection", which posts what it found:
// the window never waits on a network or a port, and the pictures wait for the answer. It closes on
// a key, OK or Cancel only once the final text shows; asked earlier, it closes at the final step.
// GUI thread only, except the worker.
class CDialogHardwareDetection : public CDialog, public CZoltExtendedGUI
{
public:
    // Clears the application's record of the control units detected.
    CDialogHardwareDetection(int iMode, CWnd* pParent);
    // Ends the worker, with its bound, when it still runs.
    ~CDialogHardwareDetection() override;

    // The pictures of the program's list for the detection masks.
    struct Pictures_t
    {
        int iDsp;
        int iUnit;
        int iDetail;
    };
    static Pictures_t ChoosePictures(DWORD dwDsp, DWORD dwElectronics);
    // The start-up text for the masks, the hardware being owned by another instance or not.
    static CString BuildDetectionText(DWORD dwDsp, DWORD dwElectronics, bool bInUseElsewhere);
    // What the running acquisition's board and control unit are; "No hardware detected" without.
    static CString BuildInfoText();
    // The information screen, shown modally.
    static void ShowInformation();

    // The pause between two pictures, HARDWARE_DETECTION_STEP_MS unless set before the screen shows.
    void SetStepMs(UINT uStepMs) { m_uStepMs = uStepMs; }
    int GetState() const { return m_iState; }
    const CString& GetText() const { return m_strText; }
    Pictures_t GetPictures() const { return m_pictures; }
    // The text control once the animation made it; null before.
    CSplashScreenExStatic* GetTextStatic() const { return m_pTextStatic; }
    int GetStaticCount() const { return static_cast<int>(m_arrStatics.size()); }
    bool IsCloseRequested() const { return m_bCloseRequested; }
    // The worker's answer came (at once in the information mode, which probes nothing).
    bool IsDetected() const { return m_bDetected; }

    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnSplashClicked(WPARAM wParam, LPARAM lParam);
    LRESULT OnHardwareDetected(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Starts the worker that asks the application for the masks; its answer keeps the units' mask
    // in the application, chooses the pictures and builds the final text. Without a worker the
    // screen says nothing was found.
    void RunDetection();
    static UINT DetectionThreadProc(CCommonThread* pThread);
    void EndDetectionThread();
    CSplashScreenExStatic* AddPicture(UINT nID, int iPicture, int x, int y, bool bHover, bool bShow);
    // The text control's click area makes it closable.
    void ShowFinalText(const CString& strText);
    // Closes when the final text shows, else asks for the close at the final step.
    void RequestClose();

    std::vector<CSplashScreenEx*> m_arrStatics;
    CSplashScreenExStatic* m_pTextStatic = nullptr;
    CSplashScreenExStatic* m_pSystemStatic = nullptr;
    CSplashScreenExStatic* m_pDspStatic = nullptr;
    CSplashScreenExStatic* m_pUnitStatic = nullptr;
    CSplashScreenExStatic* m_pDetailStatic = nullptr;
    int m_iLeft = 0;
    int m_iTop = 0;
    int m_iMode;
    int m_iState = 0;
    UINT m_uStepMs = HARDWARE_DETECTION_STEP_MS;
    bool m_bCloseRequested = false;
    bool m_bDetected = false;
    CCommonThread* m_pDetectionThread = nullptr;
    // What the worker found, written by it before it posts.
    HardwareDetected_t m_found{0, 0, false};
    Pictures_t m_pictures{15, 19, 22};
    CString m_strText;
};
