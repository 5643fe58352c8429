#include "acquisition/RemoteInstructionPrototypeList.h"

void CRemoteInstructionPrototypeList::Add(std::unique_ptr<CRemoteInstructionPrototype> pPrototype)
{
    if (pPrototype)
        m_arrPrototypes.push_back(std::move(pPrototype));
}

const CRemoteInstructionPrototype* CRemoteInstructionPrototypeList::GetAt(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    return m_arrPrototypes[static_cast<std::size_t>(iIndex)].get();
}

const CRemoteInstructionPrototype* CRemoteInstructionPrototypeList::FindByName(const CString& strName) const
{
    CString strLower = strName;
    strLower.MakeLower();
    for (const auto& pPrototype : m_arrPrototypes)
        if (pPrototype->m_strName == strLower)
            return pPrototype.get();
    return nullptr;
}

const CRemoteInstructionPrototype* CRemoteInstructionPrototypeList::FindById(int iId) const
{
    for (const auto& pPrototype : m_arrPrototypes)
        if (pPrototype->m_iId == iId)
            return pPrototype.get();
    return nullptr;
}
