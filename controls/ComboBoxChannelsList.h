#pragma once

#include <vector>

class CZoltComboBox;

// The program's combo boxes, in the order they were made, so that all boxes that list channels
// can follow a change of the channel configuration. The boxes add and remove themselves; the list
// owns none. The application owns the one list of the run. GUI thread only.
class CComboBoxChannelsList
{
public:
    CComboBoxChannelsList() = default;
    virtual ~CComboBoxChannelsList() = default;
    CComboBoxChannelsList(const CComboBoxChannelsList&) = delete;
    CComboBoxChannelsList& operator=(const CComboBoxChannelsList&) = delete;

    void Add(CZoltComboBox* pBox);
    // Its first occurrence; nothing when it is not listed.
    void Remove(CZoltComboBox* pBox);
    bool Contains(const CZoltComboBox* pBox) const;
    // Every box that lists channels fills itself again and keeps its channel, in the order of the
    // list. Called by the channels managers and the channel dialogs after their changes.
    void RefreshAll();

private:
    std::vector<CZoltComboBox*> m_arrBoxes;
};

// The application's list; null while there is none.
CComboBoxChannelsList* GetComboBoxChannelsList();
void SetComboBoxChannelsList(CComboBoxChannelsList* pList);
