#include "shell/StateInterface.h"

#include <new>

#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"

BOOL CStateInterface::GetItemText(UINT, CString&)
{
    return FALSE;
}

CItemStateConditions* CStateInterface::FindOrCreate(UINT nID)
{
    try
    {
        std::unique_ptr<CItemStateConditions>& pEntry = m_mapConditions[static_cast<WORD>(nID)];
        if (!pEntry)
            pEntry = std::make_unique<CItemStateConditions>();
        return pEntry.get();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CStateInterface::AddConditions] Out of memory for item %u", nID);
        return nullptr;
    }
}

void CStateInterface::AddEnableConditions(UINT nID, int c0, int c1, int c2, int c3, int c4, int c5, int c6,
                                          int c7, int c8, int c9)
{
    CItemStateConditions* pEntry = FindOrCreate(nID);
    if (!pEntry)
        return;
    pEntry->ClearEnableConditions();
    for (const int nCondition : {c0, c1, c2, c3, c4, c5, c6, c7, c8, c9})
        if (nCondition != -1)
            pEntry->AddEnableCondition(CSystemCondition(nCondition));
}

void CStateInterface::AddCheckConditions(UINT nID, int c0, int c1, int c2, int c3, int c4, int c5, int c6,
                                         int c7, int c8, int c9)
{
    CItemStateConditions* pEntry = FindOrCreate(nID);
    if (!pEntry)
        return;
    pEntry->ClearCheckConditions();
    for (const int nCondition : {c0, c1, c2, c3, c4, c5, c6, c7, c8, c9})
        if (nCondition != -1)
            pEntry->AddCheckCondition(CSystemCondition(nCondition));
}

CItemStateConditions* CStateInterface::GetConditions(UINT nID) const
{
    const auto it = m_mapConditions.find(static_cast<WORD>(nID));
    return it != m_mapConditions.end() ? it->second.get() : nullptr;
}

BOOL CStateInterface::HasConditions(UINT nID) const
{
    return GetConditions(nID) ? TRUE : FALSE;
}

BOOL CStateInterface::IsItemEnabledByConditions(UINT nID) const
{
    const CItemStateConditions* pEntry = GetConditions(nID);
    return pEntry ? pEntry->AreEnableConditionsMet() : FALSE;
}

BOOL CStateInterface::IsItemCheckedByConditions(UINT nID) const
{
    const CItemStateConditions* pEntry = GetConditions(nID);
    return pEntry ? pEntry->AreCheckConditionsMet() : FALSE;
}

BOOL CStateInterface::OnUpdateItem(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return FALSE;
    const UINT nID = pCmdUI->m_nID;
    if (!HasConditions(nID))
    {
        pCmdUI->ContinueRouting();
        return FALSE;
    }
    const BOOL bEnabled = IsItemEnabledByConditions(nID);
    pCmdUI->Enable(bEnabled);
    pCmdUI->SetCheck(IsItemCheckedByConditions(nID) ? 1 : 0);
    CString strText;
    if (GetItemText(nID, strText))
        pCmdUI->SetText(strText);
    return bEnabled;
}

void CStateInterface::EnableByConditions(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    if (HasConditions(pCmdUI->m_nID))
        OnUpdateItem(pCmdUI);
    else
        pCmdUI->Enable(TRUE);
}

CString CStateInterface::GetConditionsText(const CToolTipInterface* pToolTip, UINT nID) const
{
    const CItemStateConditions* pEntry = GetConditions(nID);
    return pEntry && pToolTip ? pEntry->GetConditionsText(pToolTip) : CString();
}
