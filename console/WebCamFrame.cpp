#include "console/WebCamFrame.h"

#include "console/WebCamView.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/MessageBox.h"

IMPLEMENT_DYNCREATE(CWebCamFrame)

BEGIN_MESSAGE_MAP(CWebCamFrame, CZoltMDIChildWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CWebCamFrame::CWebCamFrame() = default;

CWebCamFrame::~CWebCamFrame() = default;

void CWebCamFrame::OnClose()
{
    auto* pView = dynamic_cast<CWebCamView*>(GetActiveView());
    if (!pView)
        return;
    if (pView->IsRecording())
    {
        if (ShowMessageBox(TEXT_STILL_RECORDING, MB_OKCANCEL) != IDOK)
            return;
        pView->StopRecording();
    }
    CZoltMDIChildWnd::OnClose();
}
