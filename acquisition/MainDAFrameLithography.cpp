#include "acquisition/AcquisitionLithography.h"
#include "acquisition/MainDAFrame.h"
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
    if (!m_pDialogLithography)
        return;
    for (int i = m_arrayDialogBar.GetSize() - 1; i >= 0; --i)
        if (m_arrayDialogBar[i] == m_pDialogLithography)
            m_arrayDialogBar.RemoveAt(i);
    if (m_pDialogLithography->GetSafeHwnd())
        m_pDialogLithography->DestroyWindow();
    delete m_pDialogLithography;
    m_pDialogLithography = nullptr;
}
