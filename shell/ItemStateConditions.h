#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/SystemCondition.h"

class CToolTipInterface;

// The conditions of one item: those that must all hold for it to be enabled, and those that
// decide its check mark.
class CItemStateConditions
{
public:
    CItemStateConditions() = default;
    virtual ~CItemStateConditions() = default;

    void AddEnableCondition(const CSystemCondition& condition);
    void AddCheckCondition(const CSystemCondition& condition);
    void ClearEnableConditions() { m_arrEnableConditions.clear(); }
    void ClearCheckConditions() { m_arrCheckConditions.clear(); }
    // TRUE for an empty list.
    BOOL AreEnableConditionsMet() const;
    // FALSE for an empty list.
    BOOL AreCheckConditionsMet() const;
    // The tooltip's conditions section; empty without enable conditions or without the mix-in.
    CString GetConditionsText(const CToolTipInterface* pToolTip) const;

    std::vector<CSystemCondition> m_arrEnableConditions;
    std::vector<CSystemCondition> m_arrCheckConditions;
};
