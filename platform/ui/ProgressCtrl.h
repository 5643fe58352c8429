#pragma once

#include "platform/ui/Wnd.h"
#include "platform/win/Types.h"

// The class name of a progress bar among a dialog's items.
inline constexpr char PROGRESS_CLASS[] = "msctls_progress32";

// Progress-bar style: a smooth bar instead of blocks.
inline constexpr DWORD PBS_SMOOTH = 0x01;

// The messages of the progress control; from other threads they may be posted.
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
// wParam the lower limit, lParam the upper limit.
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
// wParam TRUE for the lower limit, FALSE for the upper.
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

// A progress bar over a QProgressBar. The position stays within the range; a step past the upper
// limit wraps round from the lower one (lower + (pos - lower) mod range), as the common control
// does. The messages answer the previous
// position (PBM_SETPOS, PBM_DELTAPOS, PBM_STEPIT), the previous step (PBM_SETSTEP) or the asked
// value. GUI thread, except that the messages may be posted from any thread.
class CProgressCtrl : public CWnd
{
public:
    CProgressCtrl() = default;
    ~CProgressCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int SetPos(int nPos);
    int GetPos() const;
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int StepIt();

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;

    LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeltaPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStep(WPARAM wParam, LPARAM lParam);
    LRESULT OnStepIt(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetRange32(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetPos(WPARAM wParam, LPARAM lParam);

    // Shows a new range or position: the standard bar moves, a bar that paints itself is asked to
    // paint again.
    virtual void Show();

    DECLARE_MESSAGE_MAP()

private:
    int Clamp(int nPos) const;

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    int m_nStep = 10;
};
