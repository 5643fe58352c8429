#pragma once

#include "foundation/Dump.h"

// Writes an object's plain members into the state dump one after the other under one parent,
// numbering them; a member that cannot be written is shown as inaccessible and the next follows.
class CDumpMemberWriter
{
public:
    CDumpMemberWriter(CDump* pDump, const CString& strParent, int iFirstIndex = 1)
        : m_pDump(pDump), m_strParent(strParent), m_iIndex(iFirstIndex)
    {
    }

    void Pointer(const char* pszName, const void* pPointer)
    {
        Write(pszName, [&] { m_pDump->DumpPointerValue(m_strParent, m_iIndex++, pszName, pPointer); });
    }
    void Bool(const char* pszName, bool bValue)
    {
        Write(pszName, [&] { m_pDump->DumpBool(m_strParent, m_iIndex++, pszName, bValue); });
    }
    void Int(const char* pszName, int iValue)
    {
        Write(pszName, [&] { m_pDump->DumpInt(m_strParent, m_iIndex++, pszName, iValue); });
    }
    void Double(const char* pszName, double lfValue)
    {
        Write(pszName, [&] { m_pDump->DumpDouble(m_strParent, m_iIndex++, pszName, lfValue); });
    }
    void Float(const char* pszName, float fValue)
    {
        Write(pszName, [&] { m_pDump->DumpFloat(m_strParent, m_iIndex++, pszName, fValue); });
    }

private:
    template <class TWrite> void Write(const char* pszName, TWrite write)
    {
        if (m_pDump)
            m_pDump->WriteMember(m_strParent, m_iIndex, pszName, write);
    }

    CDump* m_pDump;
    CString m_strParent;
    int m_iIndex;
};
