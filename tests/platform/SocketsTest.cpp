#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/win/Sockets.h"

TEST(Sockets, TheHostsAddressesHoldTheLoopbackOne)
{
    const std::vector<CString> addresses = GetHostIPv4Addresses();
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), CString("127.0.0.1")), addresses.end());
    for (const CString& address : addresses)
    {
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, address, &parsed), 1) << address.GetString();
    }
}

TEST(Sockets, AWakeupRaisedOnAnotherThreadEndsAWaitAndClearingItEndsItsReadiness)
{
    CSocketWakeup wakeup;
    ASSERT_GE(wakeup.GetPollHandle(), 0);
    WSAPOLLFD entry{wakeup.GetPollHandle(), POLLIN, 0};
    EXPECT_EQ(WSAPoll(&entry, 1, 0), 0);
    std::thread raiser([&wakeup] { wakeup.Raise(); });
    EXPECT_EQ(WSAPoll(&entry, 1, 10000), 1);
    raiser.join();
    // Raised twice, cleared once: nothing is left.
    wakeup.Raise();
    wakeup.Clear();
    entry.revents = 0;
    EXPECT_EQ(WSAPoll(&entry, 1, 0), 0);
}
