#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QWidget>

#include "common/ZoltAppTest.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Icon.h"
#include "resources/Resource.h"
#include "shell/ZoltPropertyPage.h"
#include "shell/ZoltPropertySheet.h"

namespace
{
class CGainPage : public CZoltPropertyPage
{
public:
    CGainPage() : CZoltPropertyPage(IDR_STM) { SetTemplateSize(160, 80); }
    const char* GetRuntimeClassName() const override { return "CGainPage"; }
};

class CFilterSheet : public CZoltPropertySheet
{
public:
    CFilterSheet() : CZoltPropertySheet("Filters") {}
    const char* GetRuntimeClassName() const override { return "CFilterSheet"; }
};

class ZoltPropertySheetTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        for (int i = 0; i < 3; ++i)
        {
            CString strCaption;
            strCaption.Format("Page %d", i);
            m_pages[i].SetCaption(strCaption);
            m_sheet.AddPage(&m_pages[i]);
        }
        ASSERT_TRUE(m_sheet.Create());
        m_sheet.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_sheet.DestroyWindow();
        ZoltAppTest::TearDown();
    }
    // A person's click on the tab.
    void ClickTab(int nTab)
    {
        CRect rect;
        ASSERT_TRUE(m_sheet.GetTabControl()->GetItemRect(nTab, &rect));
        const QPointF point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        QWidget* pTabs = m_sheet.GetTabControl()->GetWidget();
        QMouseEvent press(QEvent::MouseButtonPress, point, pTabs->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTabs, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, pTabs->mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTabs, &release);
    }

    CGainPage m_pages[3];
    CFilterSheet m_sheet;
};
} // namespace

TEST_F(ZoltPropertySheetTest, ATabClickShowsItsPageOnlyOnce)
{
    EXPECT_EQ(0, m_sheet.GetActiveIndex());
    EXPECT_TRUE(m_pages[0].m_bInitialized);
    EXPECT_FALSE(m_pages[2].m_bInitialized);
    ClickTab(2);
    EXPECT_EQ(2, m_sheet.GetActiveIndex());
    EXPECT_TRUE(m_pages[2].m_bInitialized);
    EXPECT_TRUE(m_pages[2].IsWindowVisible());
    EXPECT_FALSE(m_pages[0].IsWindowVisible());
    EXPECT_STREQ("Page 2", m_sheet.GetTabControl()->GetItemText(2));
}

TEST_F(ZoltPropertySheetTest, BlockedPagesCannotBeSelected)
{
    m_sheet.BlockInactivePages();
    EXPECT_FALSE(m_sheet.IsPageBlocked(0));
    EXPECT_TRUE(m_sheet.IsPageBlocked(1));
    EXPECT_TRUE(m_sheet.IsPageBlocked(2));
    ClickTab(2);
    EXPECT_EQ(0, m_sheet.GetActiveIndex());
    EXPECT_EQ(0, m_sheet.GetTabControl()->GetCurSel());
    EXPECT_TRUE(m_pages[0].IsWindowVisible());

    // Unblocking a page that is not blocked changes nothing.
    m_sheet.BlockPage(0, TRUE);
    EXPECT_FALSE(m_sheet.IsPageBlocked(0));
    m_sheet.UnblockAllPages();
    ClickTab(2);
    EXPECT_EQ(2, m_sheet.GetActiveIndex());
}

TEST_F(ZoltPropertySheetTest, PagesAndSheetsLogTheirCommands)
{
    m_pages[0].SendMessage(WM_COMMAND, MAKEWPARAM(ID_DATA_ADQUISITION, BN_CLICKED), 0);
    EXPECT_TRUE(LogContains("[WM_COMMAND] PropertyPage = CGainPage Control = ID_DATA_ADQUISITION"));
    m_sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LITHOGRAPHY, BN_CLICKED), 0);
    EXPECT_TRUE(LogContains("[WM_COMMAND] PropertySheet = CFilterSheet Control = ID_LITHOGRAPHY"));
    m_pages[0].SendMessage(WM_COMMAND, MAKEWPARAM(ID_LITHOGRAPHY, EN_CHANGE), 0);
    EXPECT_FALSE(LogContains("PropertyPage = CGainPage Control = ID_LITHOGRAPHY"));
}

TEST_F(ZoltPropertySheetTest, TheSheetCarriesTheProgramsIconAndItsPagesNone)
{
    const HICON hIcon = LoadIcon(nullptr, MAKEINTRESOURCEA(IDI_ICON_MAIN));
    ASSERT_NE(nullptr, hIcon);
    EXPECT_EQ(hIcon, m_sheet.GetIcon(TRUE));
    EXPECT_FALSE(m_sheet.GetWidget()->windowIcon().isNull());
    EXPECT_EQ(nullptr, m_pages[0].GetIcon(TRUE));
}
