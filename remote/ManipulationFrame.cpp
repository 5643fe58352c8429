#include "remote/ManipulationFrame.h"

#include "console/DAFrame.h"
#include "remote/ManipulationView.h"

IMPLEMENT_DYNCREATE(CManipulationFrame)

BEGIN_MESSAGE_MAP(CManipulationFrame, CZoltMDIChildWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CManipulationFrame::CManipulationFrame() = default;

CManipulationFrame::~CManipulationFrame() = default;

void CManipulationFrame::OnClose()
{
    if (auto* pView = dynamic_cast<CManipulationView*>(GetActiveView()))
        pView->SendMessage(WM_CHILD_FRAME_CLOSE, 0, 0);
}
