#include <gtest/gtest.h>

#include <utility>

#include "foundation/TextHelpers.h"
#include "foundation/Token.h"

namespace
{
// A node "root" with children "a" and "b", and "a" with one child "a1".
CToken MakeTree()
{
    CToken root(1, "root", 0, 1);
    CToken* pA = new CToken(2, "a", 5, 1);
    pA->AddChild(new CToken(3, "a1", 7, 2));
    root.AddChild(pA);
    root.AddChild(new CToken(2, "b", 9, 2));
    return root;
}
} // namespace

TEST(TokenTest, ConstructorsSetTheFields)
{
    const CToken empty;
    EXPECT_TRUE(empty.GetText().IsEmpty());
    EXPECT_EQ(empty.GetPosition(), -1);
    EXPECT_EQ(empty.GetType(), -1);
    EXPECT_EQ(empty.GetLineNumber(), -1);
    EXPECT_EQ(empty.GetIndex(), -1);
    EXPECT_EQ(empty.GetChildCount(), 0);

    const CToken token(7, "abc", 10, 3);
    EXPECT_EQ(token.GetText(), CString("abc"));
    EXPECT_EQ(token.GetType(), 7);
    EXPECT_EQ(token.GetPosition(), 10);
    EXPECT_EQ(token.GetLineNumber(), 3);
    EXPECT_EQ(token.GetIndex(), -1);
    EXPECT_EQ(token.GetEndPosition(), 12);
}

TEST(TokenTest, ListConstructorDeepCopiesTheTokens)
{
    CArray<CToken> list;
    list.Add(MakeTree());
    list.Add(CToken(4, "x", 1, 1));
    const CToken node(9, list);
    EXPECT_TRUE(node.GetText().IsEmpty());
    EXPECT_EQ(node.GetPosition(), -1);
    ASSERT_EQ(node.GetChildCount(), 2);
    EXPECT_EQ(node.GetChild(0)->GetChildCount(), 2);
    EXPECT_EQ(node.GetChild(0)->GetChild(0)->GetChild(0)->GetText(), CString("a1"));
    list.RemoveAll();
    EXPECT_EQ(node.GetChild(1)->GetText(), CString("x"));
}

TEST(TokenTest, CopyIsDeepAndIndependent)
{
    CToken original = MakeTree();
    const CToken copy(original);
    original.GetChild(0)->SetText("changed");
    original.DeleteChildren();
    EXPECT_EQ(original.GetChildCount(), 0);
    ASSERT_EQ(copy.GetChildCount(), 2);
    EXPECT_EQ(copy.GetChild(0)->GetText(), CString("a"));
    EXPECT_EQ(copy.GetChild(0)->GetChild(0)->GetText(), CString("a1"));
}

TEST(TokenTest, CopyFromAppendsToTheChildrenItHas)
{
    CToken target(1, "t", 0, 1);
    target.AddChild(new CToken(1, "c1", 0, 1));
    target.AddChild(new CToken(1, "c2", 0, 1));
    CToken source(5, "s", 20, 4);
    for (int i = 0; i < 3; ++i)
        source.AddChild(new CToken(1, "s", i, 1));
    target.CopyFrom(source);
    EXPECT_EQ(target.GetChildCount(), 5);
    EXPECT_EQ(target.GetText(), CString("s"));
    EXPECT_EQ(target.GetPosition(), 20);
    EXPECT_EQ(target.GetType(), 5);

    target.CopyFrom(target);
    EXPECT_EQ(target.GetChildCount(), 10);
}

TEST(TokenTest, AssignmentReplacesTheChildren)
{
    // Arrays of tokens shift their elements by assignment: appending there would multiply children.
    CToken target = MakeTree();
    target = CToken(3, "leaf", 1, 1);
    EXPECT_EQ(target.GetChildCount(), 0);
    target = MakeTree();
    EXPECT_EQ(target.GetChildCount(), 2);

    CArray<CToken> stack;
    stack.Add(MakeTree());
    stack.InsertAt(0, CToken(1, "top", 0, 1));
    stack.InsertAt(0, MakeTree());
    ASSERT_EQ(stack.GetSize(), 3);
    EXPECT_EQ(stack[0].GetChildCount(), 2);
    EXPECT_EQ(stack[1].GetChildCount(), 0);
    EXPECT_EQ(stack[2].GetChildCount(), 2);
    stack.RemoveAt(0);
    EXPECT_EQ(stack[0].GetText(), CString("top"));
    EXPECT_EQ(stack[1].GetChildCount(), 2);
}

TEST(TokenTest, AssignmentFromItsOwnDescendantKeepsTheDescendant)
{
    // Parsers lift a subtree into its root; the source must be read before the old children go.
    CToken copied = MakeTree();
    copied = *copied.GetChild(0);
    CToken moved = MakeTree();
    moved = std::move(*moved.GetChild(0));
    for (const CToken* pToken : {&copied, &moved})
    {
        EXPECT_EQ(pToken->GetText(), CString("a"));
        EXPECT_EQ(pToken->GetPosition(), 5);
        ASSERT_EQ(pToken->GetChildCount(), 1);
        EXPECT_EQ(pToken->GetChild(0)->GetText(), CString("a1"));
        EXPECT_EQ(pToken->GetChild(0)->GetLineNumber(), 2);
    }

    CToken deep = MakeTree();
    deep = *deep.GetChild(0)->GetChild(0);
    EXPECT_EQ(deep.GetText(), CString("a1"));
    EXPECT_EQ(deep.GetChildCount(), 0);
}

TEST(TokenTest, ChildAccessOutsideTheRangeGivesNull)
{
    CToken token = MakeTree();
    EXPECT_EQ(token.GetChild(-1), nullptr);
    EXPECT_EQ(token.GetChild(2), nullptr);
    token.AddChild(nullptr);
    EXPECT_EQ(token.GetChildCount(), 2);
}

TEST(TokenTest, AppendTokenChildrenCopiesEveryChildInOrder)
{
    const CToken parent = MakeTree();
    CArray<CToken> target;
    target.Add(CToken(0, "first", 0, 1));
    AppendTokenChildren(parent, &target);
    ASSERT_EQ(target.GetSize(), 3);
    EXPECT_EQ(target[1].GetText(), CString("a"));
    EXPECT_EQ(target[1].GetChildCount(), 1);
    EXPECT_EQ(target[2].GetText(), CString("b"));
    AppendTokenChildren(parent, nullptr);
}
