#include <gtest/gtest.h>

#include "foundation/Mx.h"

TEST(MxBorrow, ABorrowedBlockIsSharedAndLeftToItsOwner)
{
    CMx<short> owner(2, 3);
    owner.Fill(5);
    {
        CMx<short> borrower(4, 4);
        borrower.Borrow(&owner);
        EXPECT_TRUE(borrower.IsBorrowed());
        EXPECT_EQ(borrower.GetWidth(), 2);
        EXPECT_EQ(borrower.GetHeight(), 3);
        borrower[2][1] = 7;
        EXPECT_EQ(owner[2][1], 7);
        // A copy of a borrowing matrix owns its own block.
        CMx<short> copy(borrower);
        EXPECT_FALSE(copy.IsBorrowed());
        copy[0][0] = 1;
        EXPECT_EQ(owner[0][0], 5);
    }
    // The borrower is gone and the owner still holds (and later frees) its block.
    EXPECT_EQ(owner[2][1], 7);

    CMx<double> self(2, 2);
    self.Borrow(&self);
    EXPECT_FALSE(self.IsBorrowed());
    EXPECT_EQ(self.GetWidth(), 2);
    self.Borrow(nullptr);
    EXPECT_EQ(self.GetWidth(), 0);
    EXPECT_FALSE(self.IsBorrowed());
}
