#include "controls/ComboBoxChannelsList.h"

#include <algorithm>

#include "controls/ZoltComboBox.h"

namespace
{
CComboBoxChannelsList* g_pComboBoxChannelsList = nullptr;
} // namespace

void CComboBoxChannelsList::Add(CZoltComboBox* pBox)
{
    m_arrBoxes.push_back(pBox);
}

void CComboBoxChannelsList::Remove(CZoltComboBox* pBox)
{
    const auto it = std::find(m_arrBoxes.begin(), m_arrBoxes.end(), pBox);
    if (it != m_arrBoxes.end())
        m_arrBoxes.erase(it);
}

bool CComboBoxChannelsList::Contains(const CZoltComboBox* pBox) const
{
    return std::find(m_arrBoxes.begin(), m_arrBoxes.end(), pBox) != m_arrBoxes.end();
}

void CComboBoxChannelsList::RefreshAll()
{
    // An owner told of its new channel may destroy boxes: only those still listed refresh.
    const std::vector<CZoltComboBox*> arrBoxes = m_arrBoxes;
    for (CZoltComboBox* pBox : arrBoxes)
        if (Contains(pBox) && pBox->GetListKind() != 0)
            pBox->RefreshChannels();
}

CComboBoxChannelsList* GetComboBoxChannelsList()
{
    return g_pComboBoxChannelsList;
}

void SetComboBoxChannelsList(CComboBoxChannelsList* pList)
{
    g_pComboBoxChannelsList = pList;
}
