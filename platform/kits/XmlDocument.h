#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"

// An element of a loaded XML document; a null node answers empty values. It lives no longer
// than its document.
class CXmlNode
{
public:
    CXmlNode() = default;

    bool IsNull() const { return m_pNode == nullptr; }
    CString GetName() const;
    CString GetAttribute(const char* pName) const;
    // The text the element holds directly.
    CString GetText() const;
    bool HasChildren() const;
    // The elements a relative path such as "./channel/vector" selects, in document order.
    std::vector<CXmlNode> Select(const char* pPath) const;

private:
    friend class CXmlDocument;
    explicit CXmlNode(const void* pNode) : m_pNode(pNode) {}

    const void* m_pNode = nullptr;
};

// An XML document read from bytes. The document type declaration is passed over unread: no DTD
// and no external entity is fetched, and entities other than the five predefined ones stay text.
// Texts are the document's bytes, as UTF-8.
class CXmlDocument
{
public:
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // False, the document empty, for bytes that are not well-formed XML or hold no element.
    bool Load(const char* pBytes, std::size_t size);
    // The document element.
    CXmlNode GetRoot() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
