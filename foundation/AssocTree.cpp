#include "foundation/AssocTree.h"

#include <new>
#include <utility>

#include "foundation/Logger.h"

void CAssocTree::SetChild(CAssocTree* pTree, const CString& strName)
{
    std::unique_ptr<CAssocTree> tree(pTree);
    const auto found = m_children.find(strName);
    if (found != m_children.end())
    {
        // Storing the same child again must not delete it.
        if (found->second.get() == pTree)
        {
            tree.release();
            return;
        }
        m_children.erase(found);
    }
    if (!tree)
        return;
    try
    {
        m_children.emplace(strName, std::move(tree));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CAssocTree::SetChild] Out of memory storing \"%s\"", strName.GetString());
    }
}

CAssocTree* CAssocTree::GetChild(const CString& strName) const
{
    const auto found = m_children.find(strName);
    return found == m_children.end() ? nullptr : found->second.get();
}

CAssocTree* CAssocTree::FindNode(const CString& strPath)
{
    return const_cast<CAssocTree*>(std::as_const(*this).FindNode(strPath));
}

const CAssocTree* CAssocTree::FindNode(const CString& strPath) const
{
    const CAssocTree* node = this;
    CString rest = strPath;
    while (node && !rest.IsEmpty())
    {
        const int separator = rest.Find(node->m_strSeparator);
        if (separator < 0)
            return node->GetChild(rest);
        const int length = node->m_strSeparator.GetLength();
        node = node->GetChild(rest.Left(separator));
        rest = rest.Mid(separator + length);
    }
    return node;
}

void CAssocTree::SetValue(const CString& strKey, const CString& strValue)
{
    try
    {
        m_values[strKey] = strValue;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CAssocTree::SetValue] Out of memory storing \"%s\"", strKey.GetString());
    }
}

const CString* CAssocTree::FindValue(const CString& strPath, const CString& strKey) const
{
    const CAssocTree* node = FindNode(strPath);
    if (!node)
        return nullptr;
    const auto found = node->m_values.find(strKey);
    return found == node->m_values.end() ? nullptr : &found->second;
}

const CString* CAssocTree::FindValueAt(const CString& strFullPath) const
{
    const int separator = strFullPath.ReverseFind(m_strSeparator[0]);
    if (separator < 0)
        return nullptr;
    return FindValue(strFullPath.Left(separator), strFullPath.Mid(separator + 1));
}

BOOL CAssocTree::HasValue(const CString& strPath, const CString& strKey) const
{
    return FindValue(strPath, strKey) != nullptr;
}

CString CAssocTree::GetValue(const CString& strPath, const CString& strKey) const
{
    const CString* value = FindValue(strPath, strKey);
    return value ? *value : CString();
}

BOOL CAssocTree::HasValueAt(const CString& strFullPath) const
{
    return FindValueAt(strFullPath) != nullptr;
}

CString CAssocTree::GetValueAt(const CString& strFullPath) const
{
    const CString* value = FindValueAt(strFullPath);
    return value ? *value : CString();
}
