#include "controls/ProgressInStatus.h"

// The bar needs the status bar of a main frame; while the program shows none, no bar window is
// made and the operations act on no window, as they do whenever no main frame exists.
CProgressInStatus::CProgressInStatus(const CString& title, int iUpperLimit)
{
    (void)title;
    (void)iUpperLimit;
}

CProgressInStatus::~CProgressInStatus()
{
    m_hProgressWnd = nullptr;
}

void CProgressInStatus::StepIt(bool bPost)
{
    (void)bPost;
}

void CProgressInStatus::SetPos(int iPosition, bool bPost)
{
    (void)iPosition;
    (void)bPost;
}

void CProgressInStatus::SetRange(int iUpperLimit, bool bPost)
{
    (void)iUpperLimit;
    (void)bPost;
}
