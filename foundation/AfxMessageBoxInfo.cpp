#include "foundation/AfxMessageBoxInfo.h"

CAfxMessageBoxInfo::CAfxMessageBoxInfo(const CString& strText, UINT nType, UINT nIDHelp)
    : m_strText(strText), m_nType(nType), m_nIDHelp(nIDHelp)
{
}

CAfxMessageBoxInfo::~CAfxMessageBoxInfo() = default;
