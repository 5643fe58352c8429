#include "litho/RichEditBarCompilingLithography.h"

#include "platform/ui/Font.h"
#include "platform/ui/FrameWnd.h"
#include "resources/Resource.h"

CRichEditBarCompilingLithography::CRichEditBarCompilingLithography(UINT nBarID, const CString& strTitle)
    : m_nBarID(nBarID), m_strTitle(strTitle)
{
}

BOOL CRichEditBarCompilingLithography::CreateInFrame(CFrameWnd* pFrame)
{
    if (!pFrame)
        return FALSE;
    SetBarStyle(CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    if (!CWnd::Create("AfxControlBar", m_strTitle, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pFrame,
                      m_nBarID))
        return FALSE;
    EnableDocking(CBRS_ALIGN_ANY);
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(this, AFX_IDW_DOCKBAR_BOTTOM);
    m_wndEdit.SetReadOnly(TRUE);
    m_wndEdit.SetDlgCtrlID(IDC_RICH_EDIT_COMPILING_LITHO);
    // Without a font of the frame's the control keeps the one it was made with.
    if (CFont* pFont = pFrame->GetFont())
        SetOutputFont(pFont);
    return TRUE;
}
