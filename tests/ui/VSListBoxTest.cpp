#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <string>
#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/VSListBox.h"

namespace
{
constexpr UINT IDC_PATHS = 4100;

// Records what the list told it and refuses the removals it is told to.
class CRecordingList : public CVSListBox
{
public:
    BOOL OnBeforeRemoveItem(int iItem) override
    {
        m_arrEvents.push_back("remove? " + std::to_string(iItem));
        return m_bRefuse ? FALSE : TRUE;
    }
    void OnAfterAddItem(int iItem) override { m_arrEvents.push_back("added " + std::to_string(iItem)); }
    void OnAfterRenameItem(int iItem) override { m_arrEvents.push_back("renamed " + std::to_string(iItem)); }
    void OnAfterMoveItemUp(int iItem) override { m_arrEvents.push_back("up " + std::to_string(iItem)); }
    void OnAfterMoveItemDown(int iItem) override { m_arrEvents.push_back("down " + std::to_string(iItem)); }
    void Click(UINT uiButton) { OnClickButton(uiButton); }

    std::vector<std::string> m_arrEvents;
    bool m_bRefuse = false;
};

class VSListBoxTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Paths", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(m_list.Create("Folders", WS_VISIBLE, CRect(10, 10, 290, 190), &m_parent, IDC_PATHS));
        for (const char* pszText : {"/data/a", "/data/b", "/data/c"})
            m_list.AddItem(pszText);
        m_parent.ShowWindow(SW_SHOW);
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        GuiTest::TearDown();
    }
    std::vector<CString> Texts() const
    {
        std::vector<CString> arrTexts;
        for (int i = 0; i < m_list.GetCount(); ++i)
            arrTexts.push_back(m_list.GetItemText(i));
        return arrTexts;
    }
    // Types the text into the item's open editor and ends the edit as the Return key does.
    void TypeAndEndEdit(const QString& text)
    {
        auto* pEditor = m_list.GetWidget()->findChild<QLineEdit*>();
        ASSERT_NE(pEditor, nullptr);
        pEditor->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(pEditor, &press);
        PumpPendingMessages();
    }

    CWnd m_parent;
    CRecordingList m_list;
};

TEST_F(VSListBoxTest, ItemsAreAddedAtTheirPlaceWithTheirValues)
{
    EXPECT_EQ(m_list.AddItem("/first", 7, 0), 0);
    EXPECT_EQ(m_list.AddItem("/bad", 0, 9), -1);
    EXPECT_EQ(Texts(), (std::vector<CString>{"/first", "/data/a", "/data/b", "/data/c"}));
    EXPECT_EQ(m_list.GetItemData(0), 7u);
    EXPECT_TRUE(m_list.SetItemText(1, "/data/z"));
    EXPECT_FALSE(m_list.SetItemText(4, "/none"));
    EXPECT_EQ(m_list.GetItemText(1), "/data/z");
    EXPECT_EQ(m_list.GetItemText(-1), "");
    CString strCaption;
    m_list.GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Folders");
    EXPECT_TRUE(m_list.m_arrEvents.empty());
}

TEST_F(VSListBoxTest, EveryRemovalOfAnItemIsAskedForFirst)
{
    m_list.m_bRefuse = true;
    EXPECT_FALSE(m_list.RemoveItem(1));
    ASSERT_TRUE(m_list.SelectItem(2));
    m_list.Click(AFX_VSLISTBOX_BTN_DELETE);
    EXPECT_EQ(m_list.GetCount(), 3);
    m_list.m_bRefuse = false;
    m_list.Click(AFX_VSLISTBOX_BTN_DELETE);
    EXPECT_EQ(Texts(), (std::vector<CString>{"/data/a", "/data/b"}));
    // The item before takes the selection of the last one.
    EXPECT_EQ(m_list.GetSelItem(), 1);
    EXPECT_EQ(m_list.m_arrEvents, (std::vector<std::string>{"remove? 1", "remove? 2", "remove? 2"}));
    // Nothing selected, nothing asked; a wrong index is refused before the question.
    m_list.SelectItem(-1);
    m_list.Click(AFX_VSLISTBOX_BTN_DELETE);
    EXPECT_FALSE(m_list.RemoveItem(5));
    EXPECT_EQ(m_list.m_arrEvents.size(), 3u);
    m_list.RemoveAllItems();
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_EQ(m_list.m_arrEvents.size(), 3u);
}

TEST_F(VSListBoxTest, UpAndDownMoveTheSelectedItemWithinTheList)
{
    m_list.SelectItem(0);
    m_list.Click(AFX_VSLISTBOX_BTN_UP);
    m_list.Click(AFX_VSLISTBOX_BTN_DOWN);
    m_list.Click(AFX_VSLISTBOX_BTN_DOWN);
    m_list.Click(AFX_VSLISTBOX_BTN_DOWN);
    EXPECT_EQ(Texts(), (std::vector<CString>{"/data/b", "/data/c", "/data/a"}));
    EXPECT_EQ(m_list.GetSelItem(), 2);
    m_list.Click(AFX_VSLISTBOX_BTN_UP);
    EXPECT_EQ(Texts(), (std::vector<CString>{"/data/b", "/data/a", "/data/c"}));
    EXPECT_EQ(m_list.m_arrEvents, (std::vector<std::string>{"down 1", "down 2", "up 1"}));
}

TEST_F(VSListBoxTest, ANewItemIsEditedAndGoesAgainWhenLeftEmpty)
{
    m_list.Click(AFX_VSLISTBOX_BTN_NEW);
    EXPECT_EQ(m_list.GetCount(), 4);
    TypeAndEndEdit("/data/new");
    EXPECT_EQ(m_list.GetItemText(3), "/data/new");
    m_list.Click(AFX_VSLISTBOX_BTN_NEW);
    TypeAndEndEdit("");
    EXPECT_EQ(m_list.GetCount(), 4);
    ASSERT_TRUE(m_list.EditItem(0));
    TypeAndEndEdit("/data/renamed");
    EXPECT_EQ(Texts(), (std::vector<CString>{"/data/renamed", "/data/b", "/data/c", "/data/new"}));
    EXPECT_EQ(m_list.m_arrEvents, (std::vector<std::string>{"added 3", "renamed 0"}));
}

TEST_F(VSListBoxTest, OnlyTheChosenButtonsShow)
{
    m_list.SetStandardButtons(AFX_VSLISTBOX_BTN_NEW | AFX_VSLISTBOX_BTN_DELETE);
    std::vector<QString> arrShown;
    for (const QToolButton* pButton : m_list.GetWidget()->findChildren<QToolButton*>())
        if (pButton->isVisible())
            arrShown.push_back(pButton->text());
    EXPECT_EQ(arrShown, (std::vector<QString>{"New", "Delete"}));
}
} // namespace
