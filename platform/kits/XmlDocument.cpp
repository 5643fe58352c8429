#include "platform/kits/XmlDocument.h"

#include <pugixml.hpp>

namespace
{
pugi::xml_node NodeOf(const void* pNode)
{
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(pNode)));
}

CString Text(const char* pText)
{
    return CString(pText ? pText : "");
}
} // namespace

struct CXmlDocument::Impl
{
    pugi::xml_document document;
};

CString CXmlNode::GetName() const
{
    return m_pNode ? Text(NodeOf(m_pNode).name()) : CString();
}

CString CXmlNode::GetAttribute(const char* pName) const
{
    return m_pNode ? Text(NodeOf(m_pNode).attribute(pName).value()) : CString();
}

CString CXmlNode::GetText() const
{
    return m_pNode ? Text(NodeOf(m_pNode).child_value()) : CString();
}

bool CXmlNode::HasChildren() const
{
    return m_pNode && NodeOf(m_pNode).first_child();
}

std::vector<CXmlNode> CXmlNode::Select(const char* pPath) const
{
    std::vector<CXmlNode> nodes;
    if (!m_pNode || !pPath)
        return nodes;
    try
    {
        for (const pugi::xpath_node& selected : NodeOf(m_pNode).select_nodes(pPath))
            if (selected.node())
                nodes.push_back(CXmlNode(selected.node().internal_object()));
    }
    catch (const pugi::xpath_exception&)
    {
        nodes.clear();
    }
    return nodes;
}

CXmlDocument::CXmlDocument() : m_pImpl(std::make_unique<Impl>()) {}

CXmlDocument::~CXmlDocument() = default;

bool CXmlDocument::Load(const char* pBytes, std::size_t size)
{
    m_pImpl->document.reset();
    if (!pBytes)
        return false;
    // Without parse_doctype the declaration is skipped, never interpreted.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    const pugi::xml_parse_result result =
        m_pImpl->document.load_buffer(pBytes, size, options, pugi::encoding_utf8);
    if (!result || !m_pImpl->document.document_element())
    {
        m_pImpl->document.reset();
        return false;
    }
    return true;
}

CXmlNode CXmlDocument::GetRoot() const
{
    const pugi::xml_node root = m_pImpl->document.document_element();
    return root ? CXmlNode(root.internal_object()) : CXmlNode();
}
