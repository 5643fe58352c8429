#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltMainFrame.h"

class CDialogPolynomial;
class CPolynomialLithoCompiler;

// The main frame of the representation face, the face of data on disk: the application's main
// window from start-up on. It counts the open windows of its face, and keeps the shell's open
// commands that arrive before its start-up tasks have run, to hand them to the application
// afterwards. Asks the application whether the program may close before it closes.
class CMainFrame : public CZoltMainFrame
{
public:
    CMainFrame();
    ~CMainFrame() override;

    // Every tick moves the status texts too wide for their panes on by one character.
    static constexpr UINT_PTR STATUS_MARQUEE_TIMER = 43537;
    static constexpr UINT STATUS_MARQUEE_PERIOD_MS = 200;

    const char* GetRuntimeClassName() const override { return "CMainFrame"; }
    // The bar, and the timer that scrolls its texts.
    BOOL CreateStatusBar(int nPanes) override;
    UINT GetDefaultResourceID() const override;

    // Called by the views and frames of the face as they come and go; not clamped.
    void IncrementNumWindows() { ++m_iNumWindows; }
    void DecrementNumWindows() { --m_iNumWindows; }
    int GetNumWindows() const { return m_iNumWindows; }
    // Index of the browser's default file type in the file-type table.
    int GetDefaultImageType() const { return m_iDefaultImageType; }

    // A shell open command: kept until the start-up tasks have run, then handed to the
    // application at once.
    void OnShellOpenCommand(const CString& strCommand);
    // Once, after the frame is shown: the commands kept meanwhile go to the application, in their
    // order of arrival.
    void RunStartupTasks();
    // The commands kept and not yet handled.
    const std::vector<CString>& GetPendingShellCommands() const { return m_arrPendingDDECommands; }
    void AddPendingShellCommand(const CString& strCommand);
    // The expression compiler of the lithography language that the function generator and the
    // lithography code share; it lives as long as the frame.
    CPolynomialLithoCompiler* GetPolynomialLithoCompiler() const { return m_pPolynomialLithoCompiler.get(); }

    // The function generator's dialog while it runs modally, otherwise null.
    CDialogPolynomial* m_pDlgPolynomial = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    // Every file and folder dropped on the frame is opened by the application.
    void OnDropFiles(HDROP hDropInfo);
    LRESULT OnIncrementNumWindows(WPARAM wParam, LPARAM lParam);
    LRESULT OnDecrementNumWindows(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    int m_iNumWindows = 0;
    int m_iDefaultImageType = 0;
    std::vector<CString> m_arrPendingDDECommands;
    bool m_bStartupTasksDone = false;
    std::unique_ptr<CPolynomialLithoCompiler> m_pPolynomialLithoCompiler;
};
