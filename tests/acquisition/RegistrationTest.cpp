#include <gtest/gtest.h>

#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Pio.h"

namespace
{
TEST(Registration, AnOwnerClearsOnlyItsOwnRegistration)
{
    CPio other;
    SetPio(&other);
    auto pOwned = std::make_unique<CPio>();
    UnregisterAndDelete(pOwned, GetPio, SetPio);
    EXPECT_EQ(pOwned, nullptr);
    EXPECT_EQ(GetPio(), &other);

    CPio* pRaw = new CPio;
    SetPio(pRaw);
    UnregisterAndDelete(pRaw, GetPio, SetPio);
    EXPECT_EQ(pRaw, nullptr);
    EXPECT_EQ(GetPio(), nullptr);
    // Nothing to delete and nothing registered: nothing happens.
    UnregisterAndDelete(pRaw, GetPio, SetPio);
    ClearRegistration(&other, GetPio, SetPio);
    EXPECT_EQ(GetPio(), nullptr);
}
} // namespace
