#pragma once

#include <memory>
#include <vector>

#include "acquisition/RemoteInstructionPrototype.h"

// The remote command table, which owns its entries. Built once on the GUI thread, then only read,
// by the commands server's thread among others.
class CRemoteInstructionPrototypeList
{
public:
    CRemoteInstructionPrototypeList() = default;
    CRemoteInstructionPrototypeList(const CRemoteInstructionPrototypeList&) = delete;
    CRemoteInstructionPrototypeList& operator=(const CRemoteInstructionPrototypeList&) = delete;
    virtual ~CRemoteInstructionPrototypeList() = default;

    // Takes the entry over.
    void Add(std::unique_ptr<CRemoteInstructionPrototype> pPrototype);
    // Null outside 0 to count - 1.
    const CRemoteInstructionPrototype* GetAt(int iIndex) const;
    int GetCount() const { return static_cast<int>(m_arrPrototypes.size()); }
    // The first entry of the name, lower-cased first; null when there is none.
    const CRemoteInstructionPrototype* FindByName(const CString& strName) const;
    // The first entry of the id; null when there is none.
    const CRemoteInstructionPrototype* FindById(int iId) const;

private:
    std::vector<std::unique_ptr<CRemoteInstructionPrototype>> m_arrPrototypes;
};
