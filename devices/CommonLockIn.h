#pragma once

// One lock-in board of the control unit, as far as the acquisition asks for it yet: which board
// it is. The control unit owns its boards.
class CCommonLockIn
{
public:
    explicit CCommonLockIn(int iIndex) : m_iIndex(iIndex) {}
    virtual ~CCommonLockIn() = default;

    int GetIndex() const { return m_iIndex; }

private:
    int m_iIndex;
};
