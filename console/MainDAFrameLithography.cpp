#include "console/AcquisitionLithography.h"
#include "console/MainDAFrame.h"
#include "shell/ZoltDialogBar.h"

void CMainDAFrame::CreateLithographyBar()
{
    if (m_pDialogLithography || !GetSafeHwnd())
        return;
    m_pDialogLithography = CreateAcquisitionLithographyBar(this);
    if (m_pDialogLithography)
        m_arrayDialogBar.Add(m_pDialogLithography);
}

void CMainDAFrame::DestroyLithographyBar()
{
    DestroyBar(m_pDialogLithography);
}
