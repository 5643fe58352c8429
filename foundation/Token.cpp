#include "foundation/Token.h"

#include <new>
#include <utility>

#include "foundation/Logger.h"

CToken::CToken(int iType, const CString& strText, int iPosition, int iLineNumber)
    : m_strText(strText), m_iPosition(iPosition), m_iType(iType), m_iLineNumber(iLineNumber)
{
}

CToken::CToken(int iType, const CArray<CToken>& tokens) : m_iType(iType)
{
    for (const CToken& token : tokens)
        AddChild(new (std::nothrow) CToken(token));
}

CToken::CToken(const CToken& other)
    : m_strText(other.m_strText), m_iPosition(other.m_iPosition), m_iType(other.m_iType),
      m_iLineNumber(other.m_iLineNumber), m_iIndex(other.m_iIndex)
{
    AppendCopiesOfChildren(other);
}

CToken::CToken(CToken&& other) noexcept
    : m_strText(std::move(other.m_strText)), m_iPosition(other.m_iPosition), m_iType(other.m_iType),
      m_iLineNumber(other.m_iLineNumber), m_iIndex(other.m_iIndex),
      m_arrChildren(std::move(other.m_arrChildren))
{
    other.m_arrChildren.RemoveAll();
}

CToken& CToken::operator=(const CToken& other)
{
    if (this == &other)
        return *this;
    // The source may hang below this token: copy it before the children it lives among go.
    CToken copy(other);
    return *this = std::move(copy);
}

CToken& CToken::operator=(CToken&& other) noexcept
{
    if (this == &other)
        return *this;
    // The source may hang below this token: take it out before the children it lives among go.
    CToken taken(std::move(other));
    DeleteChildren();
    m_strText = std::move(taken.m_strText);
    m_iPosition = taken.m_iPosition;
    m_iType = taken.m_iType;
    m_iLineNumber = taken.m_iLineNumber;
    m_iIndex = taken.m_iIndex;
    m_arrChildren = std::move(taken.m_arrChildren);
    taken.m_arrChildren.RemoveAll();
    return *this;
}

CToken::~CToken()
{
    DeleteChildren();
}

void CToken::CopyFrom(const CToken& other)
{
    if (this == &other)
    {
        // Copying a token's children onto itself must not iterate the array it grows.
        const CToken copy(other);
        AppendCopiesOfChildren(copy);
        return;
    }
    m_strText = other.m_strText;
    m_iPosition = other.m_iPosition;
    m_iType = other.m_iType;
    m_iLineNumber = other.m_iLineNumber;
    m_iIndex = other.m_iIndex;
    AppendCopiesOfChildren(other);
}

void CToken::DeleteChildren()
{
    for (CToken* pChild : m_arrChildren)
        delete pChild;
    m_arrChildren.RemoveAll();
}

void CToken::AddChild(CToken* pChild)
{
    if (pChild == nullptr)
    {
        LogMessage("[CToken::AddChild] No child token (out of memory?)");
        return;
    }
    try
    {
        m_arrChildren.Add(pChild);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CToken::AddChild] Out of memory");
        delete pChild;
    }
}

const CToken* CToken::GetChild(int index) const
{
    return index >= 0 && index < m_arrChildren.GetSize() ? m_arrChildren[index] : nullptr;
}

CToken* CToken::GetChild(int index)
{
    return index >= 0 && index < m_arrChildren.GetSize() ? m_arrChildren[index] : nullptr;
}

void CToken::AppendCopiesOfChildren(const CToken& other)
{
    for (const CToken* pChild : other.m_arrChildren)
        AddChild(new (std::nothrow) CToken(*pChild));
}
