#pragma once

#include "platform/win/Types.h"

// The colours of a field that shows by its background whether its content has been applied by
// its owner: normal and modified, each with a read-only variant, and the text colour.
class CColorEditInterface
{
public:
    CColorEditInterface(COLORREF crNormal, COLORREF crReadOnly, COLORREF crModified,
                        COLORREF crModifiedReadOnly, COLORREF crText);
    virtual ~CColorEditInterface() = default;

    virtual bool IsModified() const = 0;
    virtual bool IsReadOnly() const = 0;

    void SetColors(COLORREF crNormal, COLORREF crReadOnly, COLORREF crModified, COLORREF crModifiedReadOnly,
                   COLORREF crText);
    // The normal and the read-only colour become the same.
    void SetNormalColor(COLORREF crNormal);
    COLORREF GetStateColor() const;
    COLORREF GetTextColor() const { return m_crText; }
    // The colours of the field's next drawing: the text colour and the state colour.
    BOOL CtlColor(COLORREF* pText, COLORREF* pBackground) const;

protected:
    COLORREF m_crNormal;
    COLORREF m_crReadOnly;
    COLORREF m_crModified;
    COLORREF m_crModifiedReadOnly;
    COLORREF m_crText;
};
