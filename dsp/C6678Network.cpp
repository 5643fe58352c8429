#include "dsp/C6678Network.h"

#include <algorithm>
#include <memory>

#include "foundation/IniFile.h"
#include "platform/win/CriticalSection.h"

namespace
{
const char* const SECTION = "C6678 Settings";
const char* const BOARD_ADDRESS_KEY = "Board address";
const char* const HOST_ADDRESS_KEY = "Host address";
const char* const DEFAULT_BOARD_ADDRESS = "192.168.157.10";
const char* const DEFAULT_HOST_ADDRESS = "192.168.157.1";

CRITICAL_SECTION& NetworkLock()
{
    static CRITICAL_SECTION lock;
    return lock;
}

std::unique_ptr<C6678Network_t>& TestNetwork()
{
    static std::unique_ptr<C6678Network_t> network;
    return network;
}

CString ReadAddress(CIniFile* pIni, const char* pszKey, const char* pszDefault)
{
    if (!pIni || (!pIni->HasKey(SECTION, pszKey) && !pIni->HasDefault(SECTION, pszKey)))
        return pszDefault;
    const CString address = pIni->GetString(SECTION, pszKey);
    return address.IsEmpty() ? CString(pszDefault) : address;
}
} // namespace

C6678Network_t GetC6678Network()
{
    EnterCriticalSection(&NetworkLock());
    const std::unique_ptr<C6678Network_t> pTest =
        TestNetwork() ? std::make_unique<C6678Network_t>(*TestNetwork()) : nullptr;
    LeaveCriticalSection(&NetworkLock());
    if (pTest)
        return *pTest;
    C6678Network_t network;
    CIniFile* pIni = GetIniFile();
    network.strBoardAddress = ReadAddress(pIni, BOARD_ADDRESS_KEY, DEFAULT_BOARD_ADDRESS);
    network.strHostAddress = ReadAddress(pIni, HOST_ADDRESS_KEY, DEFAULT_HOST_ADDRESS);
    std::copy(std::begin(C6678_BOARD_PORTS), std::end(C6678_BOARD_PORTS), network.tiBoardPorts);
    return network;
}

void SetC6678NetworkForTests(const C6678Network_t* pNetwork)
{
    std::unique_ptr<C6678Network_t> pNew = pNetwork ? std::make_unique<C6678Network_t>(*pNetwork) : nullptr;
    EnterCriticalSection(&NetworkLock());
    TestNetwork().swap(pNew);
    LeaveCriticalSection(&NetworkLock());
}
