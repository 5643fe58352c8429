#pragma once

#include <memory>
#include <unordered_map>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// A tree of named nodes, each holding named text values, addressed by paths of node names joined by "/":
// the sections and keys of a key/value data file.
class CAssocTree
{
public:
    CAssocTree() = default;
    CAssocTree(const CAssocTree&) = delete;
    CAssocTree& operator=(const CAssocTree&) = delete;
    virtual ~CAssocTree() = default;

    // Stores pTree as the child of that name and takes ownership of it; a child already stored under the
    // name is deleted first. A null tree just removes the child.
    void SetChild(CAssocTree* pTree, const CString& strName);
    CAssocTree* GetChild(const CString& strName) const;
    // The node at a path relative to this one ("A/B"); this node for an empty path, null when missing.
    CAssocTree* FindNode(const CString& strPath);
    const CAssocTree* FindNode(const CString& strPath) const;

    void SetValue(const CString& strKey, const CString& strValue);
    BOOL HasValue(const CString& strPath, const CString& strKey) const;
    // Empty when the node or the key is missing.
    CString GetValue(const CString& strPath, const CString& strKey) const;
    // The key is the last component of the path: "A/B/k" is the key k of the node B below A. A path
    // without a separator names no key.
    BOOL HasValueAt(const CString& strFullPath) const;
    CString GetValueAt(const CString& strFullPath) const;

private:
    const CString* FindValue(const CString& strPath, const CString& strKey) const;
    const CString* FindValueAt(const CString& strFullPath) const;

    CString m_strSeparator = "/";
    std::unordered_map<CString, std::unique_ptr<CAssocTree>> m_children;
    std::unordered_map<CString, CString> m_values;
};
