#include <gtest/gtest.h>

#include "foundation/StringsArray.h"

TEST(CStringsArrayTest, ListConstructor)
{
    const CStringsArray list("a\0b\0\0");
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0], "a");
    EXPECT_EQ(list[1], "b");

    const CStringsArray startsEmpty("\0a\0\0");
    ASSERT_EQ(startsEmpty.GetSize(), 1);
    EXPECT_EQ(startsEmpty[0], "");

    EXPECT_EQ(CStringsArray(nullptr).GetSize(), 0);
}

TEST(CStringsArrayTest, CopyFindAndCompare)
{
    const CStringsArray source("x\0y\0x\0\0");
    CStringsArray copy;
    copy.Add("old");
    copy.Add("older");
    copy.Add("oldest");
    copy.Add("gone");
    EXPECT_EQ(copy.Copy(source), 3);
    EXPECT_EQ(copy, source);
    EXPECT_EQ(CStringsArray(source), source);

    EXPECT_EQ(source.Find("x"), 0);
    EXPECT_EQ(source.Find("y"), 1);
    EXPECT_EQ(source.Find("X"), -1);

    copy.SetAt(2, "z");
    EXPECT_NE(copy, source);
    copy.RemoveAt(2);
    EXPECT_NE(copy, source);
    EXPECT_EQ(CStringsArray(), CStringsArray());
}

TEST(CStringsArrayTest, RemoveConsecutiveDuplicates)
{
    const CStringsArray sorted("a\0a\0b\0c\0c\0c\0\0");
    EXPECT_EQ(RemoveConsecutiveDuplicates(sorted), CStringsArray("a\0b\0c\0\0"));
    const CStringsArray unsorted("a\0b\0a\0a\0\0");
    EXPECT_EQ(RemoveConsecutiveDuplicates(unsorted), CStringsArray("a\0b\0a\0\0"));
    EXPECT_EQ(RemoveConsecutiveDuplicates(CStringsArray()).GetSize(), 0);
}
