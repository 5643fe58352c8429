#pragma once

#include "platform/win/String.h"

// One file carried inside a state dump: its name and a copy of its bytes.
class CDumpFileInfo
{
public:
    CDumpFileInfo(const CString& strName, const CString& strBytes) : m_strName(strName), m_strBytes(strBytes)
    {
    }
    virtual ~CDumpFileInfo() = default;
    CDumpFileInfo(const CDumpFileInfo&) = delete;
    CDumpFileInfo& operator=(const CDumpFileInfo&) = delete;

    const CString& GetName() const { return m_strName; }
    const CString& GetBytes() const { return m_strBytes; }
    int GetSize() const { return m_strBytes.GetLength(); }

private:
    CString m_strName;
    CString m_strBytes;
};
