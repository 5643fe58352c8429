#include "platform/ui/CmdTarget.h"

#include "platform/ui/CmdUI.h"

const MessageMap_t* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry_t s_entries[] = {{0, 0, 0, 0, nullptr}};
    static const MessageMap_t s_map = {nullptr, s_entries};
    return &s_map;
}

const MessageMap_t* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const MessageMapEntry_t* CCmdTarget::FindMessageEntry(const MessageMap_t* pMap, UINT uMessage, int nCode,
                                                      UINT nID)
{
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const MessageMapEntry_t* pEntry = pMap->pEntries; pEntry->pfnHandler; ++pEntry)
        {
            if (pEntry->uMessage != uMessage)
                continue;
            if (uMessage != WM_COMMAND)
                return pEntry;
            if (pEntry->nCode == nCode && nID >= pEntry->nFirstID && nID <= pEntry->nLastID)
                return pEntry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const MessageMapEntry_t* pEntry = FindMessageEntry(GetMessageMap(), WM_COMMAND, nCode, nID);
    if (!pEntry)
        return FALSE;
    if (pHandlerInfo)
    {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    const MessageCall_t call = {WM_COMMAND, 0, 0, nID, pExtra};
    if (nCode != CN_UPDATE_COMMAND_UI)
    {
        pEntry->pfnHandler(this, call);
        return TRUE;
    }
    auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
    pCmdUI->m_bContinueRouting = FALSE;
    pEntry->pfnHandler(this, call);
    return pCmdUI->m_bContinueRouting ? FALSE : TRUE;
}
