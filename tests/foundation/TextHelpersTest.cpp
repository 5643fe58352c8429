#include <gtest/gtest.h>

#include "foundation/TextHelpers.h"

TEST(TextHelpersTest, GetSubstringAfter)
{
    EXPECT_EQ(GetSubstringAfter("Scale: 10 nm;", "Scale: ", ';'), CString("10 nm"));
    EXPECT_EQ(GetSubstringAfter("Scale: 10 nm", "Scale: ", ';'), CString("10 nm"));
    EXPECT_TRUE(GetSubstringAfter("Scale: 10 nm;", "Size: ", ';').IsEmpty());
    EXPECT_TRUE(GetSubstringAfter("Scale: 10 nm;", nullptr, ';').IsEmpty());
    EXPECT_EQ(GetSubstringAfter("a=1;b=2;", "=", ';'), CString("1"));
}

TEST(TextHelpersTest, RemoveAllOccurrences)
{
    const struct
    {
        const char* text;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"aabb", "ab", ""}, {"xaabby", "ab", "xy"},         {"abcabc", "b", "acac"},
        {"aaa", "aa", "a"}, {"ababa", "aba", "ba"},         {"text", "", "text"},
        {"", "a", ""},      {"a\r\nb\r\n", "\r", "a\nb\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveAllOccurrences(c.text, c.pattern), CString(c.expected)) << c.text << " " << c.pattern;
}

TEST(TextHelpersTest, EqualPrefixNoCase)
{
    EXPECT_TRUE(EqualPrefixNoCase("Tip_start", "TIP_finish", 3));
    EXPECT_FALSE(EqualPrefixNoCase("ab", "abc", 3));
    EXPECT_FALSE(EqualPrefixNoCase("Tip_start", "TIP_finish", 5));
    EXPECT_TRUE(EqualPrefixNoCase("", "", 0));
}

TEST(TextHelpersTest, IsLithographyCodeText)
{
    EXPECT_TRUE(IsLithographyCodeText("  BEGIN"));
    EXPECT_TRUE(IsLithographyCodeText("beginning"));
    EXPECT_TRUE(IsLithographyCodeText("\t// comment"));
    EXPECT_TRUE(IsLithographyCodeText("/* block */"));
    EXPECT_FALSE(IsLithographyCodeText(" / comment"));
    EXPECT_FALSE(IsLithographyCodeText(""));
    EXPECT_FALSE(IsLithographyCodeText("begi"));
}

TEST(TextHelpersTest, TextBeforeParenthesis)
{
    EXPECT_EQ(TextBeforeParenthesis("Height (nm)"), CString("Height "));
    EXPECT_EQ(TextBeforeParenthesis("Height"), CString("Height"));
    EXPECT_TRUE(TextBeforeParenthesis("(x)").IsEmpty());
}

TEST(TextHelpersTest, IndexOfString)
{
    const CString names[] = {"Topography", "topography", "Current"};
    EXPECT_EQ(IndexOfString(names, "topography", 3), 1);
    EXPECT_EQ(IndexOfString(names, "Current", 2), -1);
    EXPECT_EQ(IndexOfString(names, "Curr", 3), -1);
    EXPECT_EQ(IndexOfString(nullptr, "Current", 3), -1);
}

namespace
{
class SearchSortedPairsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* const entries[][2] = {
            {"Control", "Gain"}, {"Control", "Offset"}, {"General", "Date"}, {"Scan", "Angle"},
            {"Scan", "Lines"},   {"Scan", "Size"},      {"Tip", "Material"},
        };
        for (const auto& entry : entries)
        {
            m_keys.Add(entry[0]);
            m_subkeys.Add(entry[1]);
        }
    }
    int Search(const char* key, const char* subkey, bool bNearest = false)
    {
        return SearchSortedPairs(0, m_keys.GetSize() - 1, key, subkey, &m_keys, &m_subkeys, bNearest);
    }

    CStringArray m_keys;
    CStringArray m_subkeys;
};
} // namespace

TEST_F(SearchSortedPairsTest, FindsEveryEntry)
{
    for (int i = 0; i < m_keys.GetSize(); ++i)
        EXPECT_EQ(Search(m_keys[i], m_subkeys[i]), i) << i;
}

TEST_F(SearchSortedPairsTest, EmptySubkeyFindsTheFirstEntryOfTheKey)
{
    EXPECT_EQ(Search("Scan", ""), 3);
    EXPECT_EQ(Search("Tip", ""), 6);
    // The very first entry of the arrays is found too, not the second.
    EXPECT_EQ(Search("Control", ""), 0);
}

TEST_F(SearchSortedPairsTest, MissingEntries)
{
    EXPECT_EQ(Search("Scan", "Speed"), -1);
    EXPECT_EQ(Search("Zoom", "Level"), -1);
    EXPECT_EQ(Search("scan", "Size"), -1);
    EXPECT_EQ(Search("Absent", ""), -1);
    EXPECT_GE(Search("Scan", "Speed", true), 0);
    EXPECT_EQ(SearchSortedPairs(0, 99, "Scan", "Size", &m_keys, &m_subkeys, false), -1);
    EXPECT_EQ(SearchSortedPairs(0, 6, "Scan", "Size", nullptr, &m_subkeys, false), -1);
    CStringArray empty;
    EXPECT_EQ(SearchSortedPairs(0, -1, "Scan", "Size", &empty, &empty, true), -1);
}
