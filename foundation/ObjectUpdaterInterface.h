#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Told by a combo box of the program what the user chose: a text (kind 1) or a channel object
// (kinds 3, 4, 5). The argument is the text's bytes or the object's address, valid for the call.
using ObjectUpdaterFunction = void (*)(void* pData, LPCVOID pArgument);

class CObjectUpdaterInterface
{
public:
    CObjectUpdaterInterface() = default;
    virtual ~CObjectUpdaterInterface() = default;

    void SetUpdater(void* pData, ObjectUpdaterFunction pFunction, int iKind);
    int GetUpdaterKind() const { return m_iUpdaterKind; }
    void NotifyText(const CString& text);
    void NotifyObject(void* pObject);

private:
    void* m_pUpdaterData = nullptr;
    ObjectUpdaterFunction m_pUpdaterFunction = nullptr;
    int m_iUpdaterKind = 0;
};
