#include "modes/DialogApproach.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/MainDAFrame.h"

CDialogApproach::CDialogApproach(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialogResizing(nIDTemplate, pParentWnd), m_nIDApproachTemplate(nIDTemplate)
{
}

BOOL CDialogApproach::CreateHidden()
{
    SetStartHidden();
    const BOOL bCreated = CreateModeless();
    if (bCreated)
        ShowWindow(SW_HIDE);
    return bCreated;
}

BOOL CDialogApproach::CreateModeless()
{
    return Create(m_nIDApproachTemplate, nullptr);
}

CString CDialogApproach::GetApproachType() const
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead ? pHead->GetApproach() : CString();
}

void CDialogApproach::HidePanel()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetApproachPanel() == this)
    {
        pFrame->HideApproachDialog();
        return;
    }
    ShowWindow(SW_HIDE);
}
