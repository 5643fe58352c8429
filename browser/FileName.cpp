#include "browser/FileName.h"

#include <algorithm>

#include "foundation/PathHelpers.h"

bool CFileName::Exists() const
{
    if (m_strPath.IsEmpty())
        return false;
    CString strPath = m_strPath;
    const char last = strPath[strPath.GetLength() - 1];
    if ((last == '/' || last == '\\') && strPath.GetLength() > 1)
        strPath = strPath.Left(strPath.GetLength() - 1);
    return FileExists(strPath) != FALSE;
}

CString CFileName::GetFolder() const
{
    const int iSeparator = std::max(m_strPath.ReverseFind('/'), m_strPath.ReverseFind('\\'));
    return iSeparator < 0 ? CString() : m_strPath.Left(iSeparator + 1);
}
