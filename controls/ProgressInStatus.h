#pragma once

#include <memory>

#include "foundation/ProgressInterface.h"
#include "platform/ui/Object.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CProgressCtrl;

// The actions a window's WM_PROGRESS_IN_STATUS asks for in wParam (CProgressInStatus::Follow).
inline constexpr WPARAM PROGRESS_MESSAGE_CREATE = 1;
inline constexpr WPARAM PROGRESS_MESSAGE_STEP = 2;
inline constexpr WPARAM PROGRESS_MESSAGE_DELETE = 3;

// A smooth progress bar laid over pane 1 of the visible main frame's status bar (or over a pane
// of the status line of a dialog maximised over it), with its title in the pane beside it;
// deleting the object removes the bar and posts the default texts back. Created and deleted on
// the GUI thread; StepIt, SetPos and SetRange with bPost may be called from any thread.
class CProgressInStatus : public CObject, public CProgressInterface
{
public:
    CProgressInStatus(const CString& title, int iUpperLimit);
    ~CProgressInStatus() override;
    CProgressInStatus(const CProgressInStatus&) = delete;
    CProgressInStatus& operator=(const CProgressInStatus&) = delete;

    const char* GetRuntimeClassName() const override { return "CProgressInStatus"; }

    void StepIt(bool bPost = false) override;
    void SetPos(int iPosition, bool bPost = false) override;
    void SetRange(int iUpperLimit, bool bPost = false) override;
    // Into the status bar's first pane (PostStatusText).
    void PostText(const CString& strText) override;
    // The maker the application registers (SetProgressMaker); null when out of memory.
    static CProgressInterface* Make(const CString& title, int iUpperLimit);

    // What a window's WM_PROGRESS_IN_STATUS asks of the progress it keeps: wParam 1 a new one
    // titled strTitle over lParam steps, 2 one step (nothing without one), 3 none.
    static void Follow(std::unique_ptr<CProgressInStatus>& pProgress, const CString& strTitle, WPARAM wParam,
                       LPARAM lParam);

    bool IsCreated() const { return m_bCreated; }
    HWND GetProgressWnd() const { return m_hProgressWnd; }

private:
    void Create(const CString& title, int iUpperLimit);
    void Deliver(UINT message, WPARAM wParam, LPARAM lParam, bool bPost);

    bool m_bCreated = false;
    HWND m_hProgressWnd = nullptr;
    CProgressCtrl* m_pProgressCtrl = nullptr;
};

// Any thread: posts the text for the pane to the frame of the representation or the acquisition
// face (which deletes the posted copy); in the lithography face nothing is posted.
void PostStatusText(int iPane, const CString& strText);
