#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "dsp/C6678Network.h"
#include "platform/win/SharedObjectName.h"

int main(int argc, char** argv)
{
    // Take the locale from the environment, as a desktop session would hand it to the program, so
    // that a run under LC_ALL=de_DE.UTF-8 catches every number formatted outside the C locale.
    std::setlocale(LC_ALL, "");
    // Many test programs run at once: each keeps its named locks and shared memory to itself and
    // the child processes it starts, which find the scope in their environment.
    const char* pszScopeVariable = "ZOLT_TEST_SHARED_SCOPE";
    if (!std::getenv(pszScopeVariable))
        setenv(pszScopeVariable, ("t" + std::to_string(getpid())).c_str(), 0);
    SetSharedObjectScope(std::getenv(pszScopeVariable));
    // The networked board and its firmware server never leave this machine in a test: the board's
    // address is the loopback one, and the server takes a port the system hands out. A board
    // simulated on this machine needs no time to settle after its boot or its reset.
    C6678Network_t network = GetC6678Network();
    network.strBoardAddress = "127.0.0.1";
    network.strHostAddress = "127.0.0.1";
    network.iTFTPPort = 0;
    network.dwResetPauseMs = 100;
    network.dwSettlePauseMs = 100;
    SetC6678NetworkForTests(&network);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
