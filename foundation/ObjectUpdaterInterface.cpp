#include "foundation/ObjectUpdaterInterface.h"

void CObjectUpdaterInterface::SetUpdater(void* pData, ObjectUpdaterFunction pFunction, int iKind)
{
    m_pUpdaterData = pData;
    m_pUpdaterFunction = pFunction;
    m_iUpdaterKind = iKind;
}

void CObjectUpdaterInterface::NotifyText(const CString& text)
{
    if (m_pUpdaterData && m_pUpdaterFunction)
        m_pUpdaterFunction(m_pUpdaterData, text.GetString());
}

void CObjectUpdaterInterface::NotifyObject(void* pObject)
{
    if (m_pUpdaterData && m_pUpdaterFunction)
        m_pUpdaterFunction(m_pUpdaterData, pObject);
}
