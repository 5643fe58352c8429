#pragma once

#include <map>
#include <memory>

#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ItemStateConditions.h"

class CCmdUI;
class CToolTipInterface;

// The item-state conditions of one window, by 16-bit item id; the window's command-UI updates
// enable and check its items from them. GUI thread only.
class CStateInterface
{
public:
    CStateInterface() = default;
    CStateInterface(const CStateInterface&) = delete;
    CStateInterface& operator=(const CStateInterface&) = delete;
    virtual ~CStateInterface() = default;

    // An optional text for the item's command UI; FALSE (none) here.
    virtual BOOL GetItemText(UINT nID, CString& strText);

    // Ten condition ids, -1 for none; the item's list is replaced, its other list kept.
    void AddEnableConditions(UINT nID, int c0 = -1, int c1 = -1, int c2 = -1, int c3 = -1, int c4 = -1,
                             int c5 = -1, int c6 = -1, int c7 = -1, int c8 = -1, int c9 = -1);
    void AddCheckConditions(UINT nID, int c0 = -1, int c1 = -1, int c2 = -1, int c3 = -1, int c4 = -1,
                            int c5 = -1, int c6 = -1, int c7 = -1, int c8 = -1, int c9 = -1);
    CItemStateConditions* GetConditions(UINT nID) const;
    BOOL HasConditions(UINT nID) const;
    BOOL IsItemEnabledByConditions(UINT nID) const;
    BOOL IsItemCheckedByConditions(UINT nID) const;
    // Enables and checks the item from its conditions and returns whether it is enabled; an item
    // without conditions lets routing go on and answers FALSE.
    BOOL OnUpdateItem(CCmdUI* pCmdUI);
    // For a window's own update handler: the item follows its conditions, and one without any is
    // enabled.
    void EnableByConditions(CCmdUI* pCmdUI);
    CString GetConditionsText(const CToolTipInterface* pToolTip, UINT nID) const;

private:
    CItemStateConditions* FindOrCreate(UINT nID);

    std::map<WORD, std::unique_ptr<CItemStateConditions>> m_mapConditions;
};
