#pragma once

#include <memory>

#include "platform/win/Types.h"

// Accepted for the signatures of the creating functions; access control is the user's own.
struct SECURITY_ATTRIBUTES
{
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// A waitable object behind a HANDLE. The object lives while a handle or a user of it (a running
// thread, a wait in progress) holds a reference, so closing a handle never pulls it from under a
// waiter.
class CKernelObject
{
public:
    CKernelObject() = default;
    virtual ~CKernelObject() = default;
    CKernelObject(const CKernelObject&) = delete;
    CKernelObject& operator=(const CKernelObject&) = delete;

    // WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_ABANDONED or WAIT_FAILED; INFINITE waits without bound.
    virtual DWORD Wait(DWORD milliseconds) = 0;
    // TRUE when a successful wait makes the waiting thread the object's owner (a mutex): the wait
    // must then be made on the thread that is to own it.
    virtual BOOL IsOwnedByItsWaiter() const { return FALSE; }
};

// A new handle for the object; null when none can be made. Handle values are never reused, so a
// closed handle stays invalid.
HANDLE OpenKernelHandle(std::shared_ptr<CKernelObject> object);
// The object behind a handle; null for a closed or unknown handle.
std::shared_ptr<CKernelObject> GetKernelObject(HANDLE handle);

template <class T> std::shared_ptr<T> GetKernelObjectAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(GetKernelObject(handle));
}

BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
