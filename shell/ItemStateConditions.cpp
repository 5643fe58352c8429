#include "shell/ItemStateConditions.h"

#include <algorithm>
#include <new>

#include "foundation/Logger.h"
#include "shell/ToolTipInterface.h"

namespace
{
void Append(std::vector<CSystemCondition>& arrConditions, const CSystemCondition& condition)
{
    try
    {
        arrConditions.push_back(condition);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CItemStateConditions::AddCondition] Out of memory");
    }
}

bool AllMet(const std::vector<CSystemCondition>& arrConditions)
{
    return std::all_of(arrConditions.begin(), arrConditions.end(),
                       [](const CSystemCondition& condition) { return condition.IsMet() != FALSE; });
}
} // namespace

void CItemStateConditions::AddEnableCondition(const CSystemCondition& condition)
{
    Append(m_arrEnableConditions, condition);
}

void CItemStateConditions::AddCheckCondition(const CSystemCondition& condition)
{
    Append(m_arrCheckConditions, condition);
}

BOOL CItemStateConditions::AreEnableConditionsMet() const
{
    return AllMet(m_arrEnableConditions) ? TRUE : FALSE;
}

BOOL CItemStateConditions::AreCheckConditionsMet() const
{
    return !m_arrCheckConditions.empty() && AllMet(m_arrCheckConditions) ? TRUE : FALSE;
}

CString CItemStateConditions::GetConditionsText(const CToolTipInterface* pToolTip) const
{
    if (m_arrEnableConditions.empty() || !pToolTip)
        return CString();
    CString strText = pToolTip->GetConditionsHeader();
    for (const CSystemCondition& condition : m_arrEnableConditions)
        strText += pToolTip->FormatConditionLine(condition.GetDescription(), condition.IsMet());
    return strText;
}
