#include <gtest/gtest.h>

#include <memory>

#include "common/GuiTest.h"
#include "controls/PropertyPageResizing.h"
#include "controls/PropertySheetResizing.h"
#include "platform/ui/MessagePump.h"
#include "shell/CommonApp.h"

namespace
{
constexpr UINT IDD_PAGE_ONE = 0x7CA1;
constexpr UINT IDD_PAGE_TWO = 0x7CA2;
constexpr UINT IDC_FIELD = 0x7CA3;
constexpr UINT IDC_BUTTON = 0x7CA4;
constexpr int GROWTH = 100;

// A page that counts its layouts.
class CCountingPage : public CPropertyPageResizing
{
public:
    explicit CCountingPage(UINT nIDTemplate) : CPropertyPageResizing(nIDTemplate) {}

    int m_nLayouts = 0;

protected:
    void OnSize(UINT nType, int cx, int cy)
    {
        ++m_nLayouts;
        CPropertyPageResizing::OnSize(nType, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingPage, CPropertyPageResizing)
ON_WM_SIZE()
END_MESSAGE_MAP()

class PropertySheetResizingTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CCommonApp>();
        m_first.SetTemplateSize(200, 100);
        ASSERT_TRUE(m_first.AddItem("Edit", "", 0, {10, 10, 110, 30}, IDC_FIELD));
        m_second.SetTemplateSize(200, 100);
        ASSERT_TRUE(m_second.AddItem("Button", "Go", 0, {20, 20, 120, 44}, IDC_BUTTON));
        m_sheet.AddPage(&m_first);
        m_sheet.AddPage(&m_second);
        ASSERT_TRUE(m_sheet.Create());
        m_sheet.ShowWindow(SW_SHOW);
        PumpPendingMessages();
        m_rectStart = WindowRect(m_sheet);
    }
    void TearDown() override
    {
        m_sheet.DestroyWindow();
        m_pApp.reset();
        GuiTest::TearDown();
    }
    static CRect WindowRect(const CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        return rect;
    }
    CRect InSheet(const CWnd& window) const
    {
        CRect rect = WindowRect(window);
        m_sheet.ScreenToClient(&rect);
        return rect;
    }
    CRect DisplayArea() const
    {
        CRect rect = InSheet(*m_sheet.GetTabControl());
        m_sheet.GetTabControl()->AdjustRect(FALSE, &rect);
        return rect;
    }
    CRect InPage(const CWnd& page, UINT nID) const
    {
        CRect rect = WindowRect(*page.GetDlgItem(static_cast<int>(nID)));
        page.ScreenToClient(&rect);
        return rect;
    }
    // Where a control of the 200 by 100 page template goes in a page of the size.
    static CRect Scaled(const CRect& rectTemplate, const CRect& rectPage)
    {
        const int x = rectTemplate.left * rectPage.Width() / 200;
        const int y = rectTemplate.top * rectPage.Height() / 100;
        return CRect(x, y, x + rectTemplate.Width() * rectPage.Width() / 200,
                     y + rectTemplate.Height() * rectPage.Height() / 100);
    }
    void Grow(int cx, int cy)
    {
        m_sheet.MoveWindow(m_rectStart.left, m_rectStart.top, m_rectStart.Width() + cx,
                           m_rectStart.Height() + cy);
    }

    std::unique_ptr<CCommonApp> m_pApp;
    CCountingPage m_first{IDD_PAGE_ONE};
    CCountingPage m_second{IDD_PAGE_TWO};
    CPropertySheetResizing m_sheet{"Settings"};
    CRect m_rectStart;
};
} // namespace

TEST_F(PropertySheetResizingTest, TheSheetIsResizableButNeverSmallerThanAtTheStart)
{
    EXPECT_TRUE(m_sheet.IsInitialized());
    const DWORD dwStyle = m_sheet.GetStyle();
    EXPECT_EQ(WS_POPUP | WS_THICKFRAME | WS_MAXIMIZEBOX,
              dwStyle & (WS_POPUP | WS_THICKFRAME | WS_MAXIMIZEBOX));
    EXPECT_EQ(0u, dwStyle & DS_MODALFRAME);
    EXPECT_TRUE(m_sheet.IsSizeGripVisible());
    Grow(-50, -40);
    EXPECT_EQ(m_rectStart.Width(), WindowRect(m_sheet).Width());
    EXPECT_EQ(m_rectStart.Height(), WindowRect(m_sheet).Height());
    Grow(GROWTH, GROWTH);
    EXPECT_EQ(m_rectStart.Width() + GROWTH, WindowRect(m_sheet).Width());
    EXPECT_EQ(m_rectStart.Height() + GROWTH, WindowRect(m_sheet).Height());
}

TEST_F(PropertySheetResizingTest, TheTabsGrowTheButtonsKeepToTheCornerAndThePageFillsTheTabs)
{
    const CRect rectTabs = InSheet(*m_sheet.GetTabControl());
    const CRect rectOK = InSheet(*m_sheet.GetDlgItem(IDOK));
    const CRect rectCancel = InSheet(*m_sheet.GetDlgItem(IDCANCEL));
    Grow(GROWTH, 2 * GROWTH);
    EXPECT_EQ(CRect(rectTabs.left, rectTabs.top, rectTabs.right + GROWTH, rectTabs.bottom + 2 * GROWTH),
              InSheet(*m_sheet.GetTabControl()));
    CRect rectMoved = rectOK;
    rectMoved.OffsetRect(GROWTH, 2 * GROWTH);
    EXPECT_EQ(rectMoved, InSheet(*m_sheet.GetDlgItem(IDOK)));
    rectMoved = rectCancel;
    rectMoved.OffsetRect(GROWTH, 2 * GROWTH);
    EXPECT_EQ(rectMoved, InSheet(*m_sheet.GetDlgItem(IDCANCEL)));
    EXPECT_EQ(DisplayArea(), InSheet(m_first));
    // The page's controls keep the proportions they had in the page's template.
    const CRect rectNow = InSheet(m_first);
    EXPECT_EQ(Scaled(CRect(10, 10, 110, 30), rectNow), InPage(m_first, IDC_FIELD));
}

TEST_F(PropertySheetResizingTest, ANewlyActivePageIsLaidOutAtOnceAndAgainAfterThePostedSize)
{
    Grow(GROWTH, GROWTH);
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    EXPECT_EQ(DisplayArea(), InSheet(m_second));
    const CRect rectPage = InSheet(m_second);
    EXPECT_EQ(Scaled(CRect(20, 20, 120, 44), rectPage), InPage(m_second, IDC_BUTTON));
    const int nAtOnce = m_second.m_nLayouts;
    EXPECT_GE(nAtOnce, 2);
    PumpPendingMessages();
    EXPECT_GT(m_second.m_nLayouts, nAtOnce);
    EXPECT_EQ(DisplayArea(), InSheet(m_second));

    // Every page made so far lays itself out when the sheet changes size, the hidden one too.
    const int nFirst = m_first.m_nLayouts;
    const int nSecond = m_second.m_nLayouts;
    Grow(2 * GROWTH, GROWTH);
    EXPECT_GT(m_first.m_nLayouts, nFirst);
    EXPECT_GT(m_second.m_nLayouts, nSecond);
    EXPECT_EQ(DisplayArea(), InSheet(m_second));
}
