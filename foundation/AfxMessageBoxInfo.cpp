#include "foundation/AfxMessageBoxInfo.h"

#include "foundation/MessageBoxes.h"

CAfxMessageBoxInfo::CAfxMessageBoxInfo(const CString& strText, UINT nType, UINT nIDHelp)
    : m_strText(strText), m_nType(nType), m_nIDHelp(nIDHelp)
{
}

CAfxMessageBoxInfo::~CAfxMessageBoxInfo() = default;

int CAfxMessageBoxInfo::Show() const
{
    if (!m_pbDontShowAgain)
        return ShowMessageBox(m_strText, m_nType);
    if (m_pbDontShowAgain->load())
        return 0;
    bool bDontShowAgain = false;
    const int iAnswer = ShowMessageOwned(m_strText, &bDontShowAgain);
    if (bDontShowAgain)
        m_pbDontShowAgain->store(true);
    return iAnswer;
}
