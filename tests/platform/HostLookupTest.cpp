#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "common/SlowHostResolver.h"
#include "platform/kits/HostLookup.h"

TEST(HostLookupTest, ANumberNeedsNoResolverAndLookUpsThatOverrunAreAbandonedAndBounded)
{
    std::vector<std::uint32_t> addresses;
    {
        CSlowHostResolver resolver;
        ASSERT_TRUE(CHostLookup::Find("127.0.0.1", 50, addresses));
        EXPECT_EQ(addresses, std::vector<std::uint32_t>{htonl(INADDR_LOOPBACK)});
        EXPECT_EQ(CSlowHostResolver::GetCalls(), 0);

        // Each name that does not resolve in time gives up at the bound and leaves its look-up
        // running; past the limit no further look-up starts.
        for (int i = 0; i < CHostLookup::MAX_RUNNING; ++i)
        {
            addresses.push_back(1);
            EXPECT_FALSE(CHostLookup::Find("dead.invalid", 50, addresses));
            EXPECT_TRUE(addresses.empty());
        }
        EXPECT_EQ(CHostLookup::GetRunningCount(), CHostLookup::MAX_RUNNING);
        EXPECT_FALSE(CHostLookup::Find("dead.invalid", 5000, addresses));
        EXPECT_EQ(CSlowHostResolver::GetCalls(), CHostLookup::MAX_RUNNING);
    }
    EXPECT_EQ(CHostLookup::GetRunningCount(), 0);

    // The system's resolver answers again.
    ASSERT_TRUE(CHostLookup::Find("localhost", 5000, addresses));
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), htonl(INADDR_LOOPBACK)), addresses.end());
}
