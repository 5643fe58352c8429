#include "shell/SystemCondition.h"

#include <array>

namespace
{
struct ConditionEntry_t
{
    std::function<BOOL()> evaluator;
    CString strDescription;
};

std::array<ConditionEntry_t, CSystemCondition::SYSTEM_CONDITION_COUNT>& Conditions()
{
    static std::array<ConditionEntry_t, CSystemCondition::SYSTEM_CONDITION_COUNT> s_arrConditions;
    return s_arrConditions;
}

bool IsInTable(int nID)
{
    return nID >= 0 && nID < CSystemCondition::SYSTEM_CONDITION_COUNT;
}
} // namespace

BOOL CSystemCondition::IsMet() const
{
    if (!IsInTable(m_nID))
        return FALSE;
    const ConditionEntry_t& entry = Conditions()[static_cast<size_t>(m_nID)];
    return entry.evaluator && entry.evaluator() ? TRUE : FALSE;
}

CString CSystemCondition::GetDescription() const
{
    return IsInTable(m_nID) ? Conditions()[static_cast<size_t>(m_nID)].strDescription : CString();
}

BOOL CSystemCondition::Register(int nID, std::function<BOOL()> evaluator, const CString& strDescription)
{
    if (!IsInTable(nID))
        return FALSE;
    ConditionEntry_t& entry = Conditions()[static_cast<size_t>(nID)];
    entry.evaluator = std::move(evaluator);
    entry.strDescription = strDescription;
    return TRUE;
}

BOOL CSystemCondition::IsRegistered(int nID)
{
    return IsInTable(nID) && Conditions()[static_cast<size_t>(nID)].evaluator ? TRUE : FALSE;
}
