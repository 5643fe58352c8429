#include <gtest/gtest.h>

#include "foundation/AssocTree.h"
#include "foundation/MeasurePair.h"

namespace
{
// Counts its destructions, so that the tests see which children were deleted.
class CCountedTree : public CAssocTree
{
public:
    explicit CCountedTree(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~CCountedTree() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};
} // namespace

TEST(CAssocTreeTest, FindsNodesAndValuesByPath)
{
    CAssocTree root;
    CAssocTree* a = new CAssocTree;
    CAssocTree* b = new CAssocTree;
    a->SetChild(b, "B");
    root.SetChild(a, "A");
    root.SetValue("top", "1");
    b->SetValue("k", "deep");
    b->SetValue("k", "deeper");
    b->SetValue("empty", "");

    EXPECT_EQ(root.FindNode(""), &root);
    EXPECT_EQ(root.FindNode("A"), a);
    EXPECT_EQ(root.FindNode("A/B"), b);
    EXPECT_EQ(root.GetChild("A"), a);
    EXPECT_EQ(root.GetChild("B"), nullptr);
    EXPECT_EQ(root.FindNode("A/C"), nullptr);
    EXPECT_EQ(root.FindNode("X/B"), nullptr);
    EXPECT_EQ(root.FindNode("A/B/C/D"), nullptr);

    const struct
    {
        const char* path;
        const char* key;
        BOOL has;
        const char* value;
    } cases[] = {
        {"A/B", "k", TRUE, "deeper"}, {"A/B", "empty", TRUE, ""}, {"", "top", TRUE, "1"},
        {"A", "k", FALSE, ""},        {"A/X", "k", FALSE, ""},    {"A/B", "none", FALSE, ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(root.HasValue(c.path, c.key), c.has) << c.path << " " << c.key;
        EXPECT_STREQ(root.GetValue(c.path, c.key), c.value) << c.path << " " << c.key;
    }

    const struct
    {
        const char* fullPath;
        BOOL has;
        const char* value;
    } fullPaths[] = {
        {"A/B/k", TRUE, "deeper"}, {"/top", TRUE, "1"}, {"top", FALSE, ""},
        {"A/k", FALSE, ""},        {"A/B/", FALSE, ""}, {"", FALSE, ""},
    };
    for (const auto& c : fullPaths)
    {
        EXPECT_EQ(root.HasValueAt(c.fullPath), c.has) << c.fullPath;
        EXPECT_STREQ(root.GetValueAt(c.fullPath), c.value) << c.fullPath;
    }
}

TEST(CAssocTreeTest, OwnsAndReplacesChildren)
{
    int deleted = 0;
    {
        CAssocTree root;
        CCountedTree* first = new CCountedTree(&deleted);
        root.SetChild(first, "A");
        root.SetChild(first, "A");
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(root.GetChild("A"), first);

        CCountedTree* second = new CCountedTree(&deleted);
        root.SetChild(second, "A");
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(root.GetChild("A"), second);

        second->SetChild(new CCountedTree(&deleted), "inner");
        root.SetChild(new CCountedTree(&deleted), "B");
        root.SetChild(nullptr, "B");
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(root.GetChild("B"), nullptr);
    }
    EXPECT_EQ(deleted, 4);
}

TEST(MeasurePairTest, DefaultsAndSet)
{
    MeasurePair_t pair;
    EXPECT_TRUE(pair.GetFlag());
    EXPECT_EQ(pair.GetFirst().GetValue(""), 0.0);
    EXPECT_STREQ(pair.GetFirst().GetUnit(), "a.u.");
    EXPECT_STREQ(pair.GetSecond().GetUnit(), "a.u.");
    pair.Set(false, CMeasure(2.0, "nm"), CMeasure(3.0, "V"));
    EXPECT_FALSE(pair.GetFlag());
    EXPECT_EQ(pair.GetFirst().GetValue(""), 2.0);
    EXPECT_STREQ(pair.GetFirst().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pair.GetSecond().GetValue("mV"), 3000.0);
}
