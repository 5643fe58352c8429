#include "dsp/FirmwareServerHost.h"

#include <atomic>

namespace
{
std::atomic<const FirmwareServerHost_t*> s_pHost{nullptr};
} // namespace

void SetFirmwareServerHost(const FirmwareServerHost_t* pHost)
{
    s_pHost.store(pHost, std::memory_order_release);
}

CTFTPThread* GetFirmwareServer()
{
    const FirmwareServerHost_t* pHost = s_pHost.load(std::memory_order_acquire);
    return pHost && pHost->pfnGetServer ? pHost->pfnGetServer() : nullptr;
}

void StopFirmwareServer()
{
    const FirmwareServerHost_t* pHost = s_pHost.load(std::memory_order_acquire);
    if (pHost && pHost->pfnStopServer)
        pHost->pfnStopServer();
}

void StartFirmwareServer()
{
    const FirmwareServerHost_t* pHost = s_pHost.load(std::memory_order_acquire);
    if (pHost && pHost->pfnStartServer)
        pHost->pfnStartServer();
}

CString GetFirmwareDigest()
{
    const FirmwareServerHost_t* pHost = s_pHost.load(std::memory_order_acquire);
    return pHost && pHost->pfnGetFirmwareDigest ? pHost->pfnGetFirmwareDigest() : CString();
}
