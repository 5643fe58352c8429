#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

// A token of the program's two small languages and a node of their syntax trees: the scanner
// creates it with its text, offset and line; the parsers set its type and hang owned children on it.
class CToken
{
public:
    CToken() = default;
    CToken(int iType, const CString& strText, int iPosition, int iLineNumber);
    // An empty-text node whose children are deep copies of the tokens, in order.
    CToken(int iType, const CArray<CToken>& tokens);
    CToken(const CToken& other);
    CToken(CToken&& other) noexcept;
    // Replaces this token by a deep copy; the children it had are deleted.
    CToken& operator=(const CToken& other);
    CToken& operator=(CToken&& other) noexcept;
    virtual ~CToken();

    // Copies the text and the numbers and appends deep copies of the other's children to the
    // children this token already has.
    void CopyFrom(const CToken& other);
    void DeleteChildren();
    // Takes ownership of the child; a null child is ignored.
    void AddChild(CToken* pChild);
    int GetChildCount() const { return m_arrChildren.GetSize(); }
    const CToken* GetChild(int index) const;
    CToken* GetChild(int index);

    // Offset of the last character.
    int GetEndPosition() const { return m_iPosition + m_strText.GetLength() - 1; }

    const CString& GetText() const { return m_strText; }
    void SetText(const CString& strText) { m_strText = strText; }
    int GetPosition() const { return m_iPosition; }
    void SetPosition(int iPosition) { m_iPosition = iPosition; }
    int GetType() const { return m_iType; }
    void SetType(int iType) { m_iType = iType; }
    int GetLineNumber() const { return m_iLineNumber; }
    void SetLineNumber(int iLineNumber) { m_iLineNumber = iLineNumber; }
    int GetIndex() const { return m_iIndex; }
    void SetIndex(int iIndex) { m_iIndex = iIndex; }

private:
    void AppendCopiesOfChildren(const CToken& other);

    CString m_strText;
    int m_iPosition = -1;
    int m_iType = -1;
    int m_iLineNumber = -1;
    int m_iIndex = -1;
    CArray<CToken*> m_arrChildren;
};
