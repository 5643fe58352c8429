#include "controls/ColorEditInterface.h"

CColorEditInterface::CColorEditInterface(COLORREF crNormal, COLORREF crReadOnly, COLORREF crModified,
                                         COLORREF crModifiedReadOnly, COLORREF crText)
    : m_crNormal(crNormal), m_crReadOnly(crReadOnly), m_crModified(crModified),
      m_crModifiedReadOnly(crModifiedReadOnly), m_crText(crText)
{
}

void CColorEditInterface::SetColors(COLORREF crNormal, COLORREF crReadOnly, COLORREF crModified,
                                    COLORREF crModifiedReadOnly, COLORREF crText)
{
    m_crNormal = crNormal;
    m_crReadOnly = crReadOnly;
    m_crModified = crModified;
    m_crModifiedReadOnly = crModifiedReadOnly;
    m_crText = crText;
}

void CColorEditInterface::SetNormalColor(COLORREF crNormal)
{
    m_crNormal = crNormal;
    m_crReadOnly = crNormal;
}

COLORREF CColorEditInterface::GetStateColor() const
{
    const bool bModified = IsModified();
    const bool bReadOnly = IsReadOnly();
    if (bModified && bReadOnly)
        return m_crModifiedReadOnly;
    if (bModified)
        return m_crModified;
    if (bReadOnly)
        return m_crReadOnly;
    return m_crNormal;
}

BOOL CColorEditInterface::CtlColor(COLORREF* pText, COLORREF* pBackground) const
{
    if (pText)
        *pText = m_crText;
    if (pBackground)
        *pBackground = GetStateColor();
    return TRUE;
}
