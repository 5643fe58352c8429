#pragma once

#include <functional>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// One condition of the system-condition table (ids 0 to 224): whether it holds now and the
// sentence that tells the user what is needed. The subsystems that know a condition register its
// evaluator; a condition without an evaluator does not hold.
class CSystemCondition
{
public:
    static constexpr int SYSTEM_CONDITION_COUNT = 225;

    CSystemCondition() = default;
    explicit CSystemCondition(int nID) : m_nID(nID) {}

    int GetID() const { return m_nID; }
    BOOL IsMet() const;
    CString GetDescription() const;

    // GUI thread: the evaluator and sentence of a condition; an empty evaluator removes it.
    // FALSE for an id outside the table.
    static BOOL Register(int nID, std::function<BOOL()> evaluator, const CString& strDescription);
    // Whether the condition has an evaluator.
    static BOOL IsRegistered(int nID);

private:
    int m_nID = -1;
};
