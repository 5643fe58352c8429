#include <gtest/gtest.h>

#include <QColor>

#include <vector>

#include "common/GuiTest.h"
#include "controls/ControlHelpers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/IconData.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT IDD_ICONS = 0x7E41;
constexpr UINT IDC_LAMP = 0x7E42;
constexpr UINT IDC_SECOND = 0x7E43;
constexpr UINT IDC_LIST = 0x7E44;
constexpr UINT IDC_BEFORE = 0x7E45;
constexpr UINT IDC_AFTER = 0x7E46;
constexpr UINT IDC_SWITCH = 0x7E47;

class ControlHelpersIconsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dialog.SetTemplateSize(300, 300);
        ASSERT_TRUE(m_dialog.AddItem("Button", "", BS_PUSHBUTTON, {10, 10, 50, 40}, IDC_LAMP));
        ASSERT_TRUE(m_dialog.AddItem("Button", "", BS_PUSHBUTTON, {60, 10, 90, 30}, IDC_SECOND));
        ASSERT_TRUE(
            m_dialog.AddItem("Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE, {100, 10, 130, 40}, IDC_SWITCH));
        ASSERT_TRUE(m_dialog.Create(IDD_ICONS));
        m_pLamp = dynamic_cast<CButton*>(m_dialog.GetDlgItem(IDC_LAMP));
        ASSERT_NE(nullptr, m_pLamp);
    }
    void TearDown() override
    {
        // A button's icon stays its setter's.
        for (UINT nID : {IDC_LAMP, IDC_SECOND, IDC_SWITCH})
            DestroyIcon(Image(m_dialog.GetDlgItem(static_cast<int>(nID))));
        m_dialog.DestroyWindow();
        GuiTest::TearDown();
    }

    static HICON Image(CWnd* pButton)
    {
        return reinterpret_cast<HICON>(pButton->SendMessage(BM_GETIMAGE, IMAGE_ICON));
    }

    CDialog m_dialog;
    CButton* m_pLamp = nullptr;
};

std::vector<CString> Texts(const CListBox& list)
{
    std::vector<CString> arrTexts;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CString strText;
        list.GetText(i, strText);
        arrTexts.push_back(strText);
    }
    return arrTexts;
}
} // namespace

TEST_F(ControlHelpersIconsTest, ACheckButtonShowsTheLampOfItsState)
{
    struct Case_t
    {
        bool bOn;
        bool bAvailable;
        int iIconOn;
        int iIconOff;
        int iShown;
        // Which channel of the lamp's centre is strongest: 0 red, 1 green, -1 grey.
        int iChannel;
    };
    const Case_t arrCases[] = {
        {true, false, -1, -1, IDI_ICON_GRAY, -1},
        {false, false, -1, -1, IDI_ICON_GRAY, -1},
        {true, true, -1, -1, IDI_ICON_GREEN, 1},
        {false, true, -1, -1, IDI_ICON_RED, 0},
        {false, true, 500, 501, 501, 2},
        {true, false, 500, 501, 500, 2},
        {true, true, IDI_ICON_RED, IDI_ICON_GREEN, IDI_ICON_RED, 0},
    };
    for (const Case_t& test : arrCases)
    {
        SCOPED_TRACE(test.iShown);
        const HICON hBefore = Image(m_pLamp);
        EXPECT_EQ(test.iShown, SetCheckButtonIcon(m_pLamp, test.bOn, test.bAvailable, test.iIconOn,
                                                  test.iIconOff, CHECK_BUTTON_ICON_DEFAULT_FRACTION));
        // The icon shown before is destroyed.
        EXPECT_FALSE(hBefore && LookUpIcon(hBefore));
        const HICON__* pIcon = LookUpIcon(Image(m_pLamp));
        if (test.iChannel == 2)
        {
            // The program has no icons 500 and 501.
            EXPECT_EQ(nullptr, pIcon);
            continue;
        }
        ASSERT_NE(nullptr, pIcon);
        // 0.7 of the 40 x 30 button, cut to integers.
        EXPECT_EQ(28, pIcon->arrFrames.front().image.width());
        EXPECT_EQ(21, pIcon->arrFrames.front().image.height());
        const QColor centre = pIcon->arrFrames.front().image.pixelColor(14, 10);
        if (test.iChannel < 0)
            EXPECT_LT(std::abs(centre.red() - centre.green()), 10);
        else
            EXPECT_GT(test.iChannel == 0 ? centre.red() : centre.green(),
                      2 * (test.iChannel == 0 ? centre.green() : centre.red()));
    }
    EXPECT_EQ(0, SetCheckButtonIcon(nullptr, true, true, -1, -1, -1));
}

// A switch refreshed on every idle pass keeps its picture until its lamp changes.
TEST_F(ControlHelpersIconsTest, ASwitchTakesItsCheckAndLoadsItsLampOnlyWhenTheLampChanges)
{
    auto* pSwitch = dynamic_cast<CButton*>(m_dialog.GetDlgItem(IDC_SWITCH));
    ASSERT_NE(nullptr, pSwitch);
    int iShown = 0;
    SetSwitch(pSwitch, true, true, &iShown);
    EXPECT_EQ(iShown, IDI_ICON_GREEN);
    EXPECT_EQ(pSwitch->GetCheck(), BST_CHECKED);
    const HICON hGreen = Image(pSwitch);
    ASSERT_NE(nullptr, LookUpIcon(hGreen));
    SetSwitch(pSwitch, true, true, &iShown);
    EXPECT_EQ(Image(pSwitch), hGreen) << "the same lamp is not loaded again";
    SetSwitch(pSwitch, false, true, &iShown);
    EXPECT_EQ(iShown, IDI_ICON_RED);
    EXPECT_EQ(pSwitch->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(nullptr, LookUpIcon(hGreen));
    // Not available: grey, whatever the state; the check still follows it.
    SetSwitch(pSwitch, true, false, &iShown);
    EXPECT_EQ(iShown, IDI_ICON_GRAY);
    EXPECT_EQ(pSwitch->GetCheck(), BST_CHECKED);
    SetSwitch(nullptr, false, true, &iShown);
    SetSwitch(pSwitch, false, true, nullptr);
    EXPECT_EQ(iShown, IDI_ICON_GRAY);
    EXPECT_EQ(pSwitch->GetCheck(), BST_CHECKED) << "nothing without the lamp's keeper";
}

TEST_F(ControlHelpersIconsTest, AButtonsIconIsDestroyedByItsSetter)
{
    SetButtonIcon(IDI_ICON_GREEN, m_pLamp, 0.5);
    const HICON hIcon = Image(m_pLamp);
    ASSERT_NE(nullptr, LookUpIcon(hIcon));
    DestroyButtonIcon(m_pLamp);
    EXPECT_EQ(nullptr, LookUpIcon(hIcon));
    // Without a button, or once its window is gone, nothing happens.
    DestroyButtonIcon(nullptr);
    CButton unmade;
    DestroyButtonIcon(&unmade);
    m_pLamp->SendMessage(BM_SETIMAGE, IMAGE_ICON, 0);
}

TEST_F(ControlHelpersIconsTest, ButtonIconsTakeTheirSizesAndStopAtTheEndMarks)
{
    SetButtonIconSized(IDI_ICON_GREEN, m_pLamp, 17, 13);
    SIZE size{};
    ASSERT_TRUE(GetIconSize(Image(m_pLamp), &size));
    EXPECT_EQ(17, size.cx);
    EXPECT_EQ(13, size.cy);

    CWnd* pSecond = m_dialog.GetDlgItem(IDC_SECOND);
    const int aiIcons[] = {IDI_ICON_RED, IDI_ICON_GRAY, -1};
    const int aiControls[] = {static_cast<int>(IDC_LAMP), 0, static_cast<int>(IDC_SECOND)};
    SetButtonIcons(&m_dialog, aiIcons, aiControls, 0.5);
    ASSERT_TRUE(GetIconSize(Image(m_pLamp), &size));
    EXPECT_EQ(20, size.cx);
    EXPECT_EQ(15, size.cy);
    EXPECT_EQ(nullptr, Image(pSecond));
    SetButtonIcons(nullptr, aiIcons, aiControls, 0.5);
}

TEST_F(ControlHelpersIconsTest, ARecreatedListTakesItsNewStyleAndKeepsItsItemsAndPlace)
{
    CListBox before;
    CListBox list;
    CListBox after;
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    ASSERT_TRUE(before.Create(WS_VISIBLE, {10, 50, 100, 60}, &m_dialog, IDC_BEFORE));
    ASSERT_TRUE(list.Create(WS_VISIBLE, {10, 70, 200, 200}, &m_dialog, IDC_LIST));
    ASSERT_TRUE(after.Create(WS_VISIBLE, {10, 210, 100, 220}, &m_dialog, IDC_AFTER));
    list.SetFont(&font);
    DWORD_PTR dwData = 0;
    for (const char* pszText : {"Beta", "Alpha", "Beta"})
    {
        const int nIndex = list.AddString(pszText);
        list.SetItemData(nIndex, ++dwData);
    }
    list.SetCurSel(2);
    const HWND hOld = list.GetSafeHwnd();

    list.ModifyStyle(0, LBS_SORT);
    ASSERT_TRUE(RecreateListBox(&list, nullptr));
    EXPECT_NE(hOld, list.GetSafeHwnd());
    EXPECT_EQ(&list, m_dialog.GetDlgItem(IDC_LIST));
    EXPECT_EQ(static_cast<int>(IDC_LIST), list.GetDlgCtrlID());
    EXPECT_EQ(&font, list.GetFont());
    EXPECT_EQ(&before, list.GetWindow(GW_HWNDPREV));
    EXPECT_EQ(&after, list.GetWindow(GW_HWNDNEXT));
    CRect rect;
    list.GetWindowRect(&rect);
    m_dialog.ScreenToClient(&rect);
    EXPECT_EQ(CRect(10, 70, 200, 200), rect);
    EXPECT_EQ((std::vector<CString>{"Alpha", "Beta", "Beta"}), Texts(list));
    EXPECT_EQ((std::vector<DWORD_PTR>{2, 1, 3}),
              (std::vector<DWORD_PTR>{list.GetItemData(0), list.GetItemData(1), list.GetItemData(2)}));
    // The current text occurs twice: the first takes the selection.
    EXPECT_EQ(1, list.GetCurSel());
    // Sorting is the new window's own now.
    EXPECT_EQ(0, list.AddString("Aa"));

    // Multiple selections survive; a list that was first stays first.
    CListBox multiple;
    ASSERT_TRUE(multiple.Create(WS_VISIBLE | LBS_MULTIPLESEL, {210, 70, 290, 200}, &m_dialog, IDC_LIST + 10));
    for (const char* pszText : {"c", "b", "a"})
        multiple.AddString(pszText);
    multiple.SetSel(0);
    multiple.SetSel(1);
    multiple.ModifyStyle(0, LBS_SORT);
    CWnd* pFirst = m_dialog.GetWindow(GW_CHILD);
    multiple.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(&multiple, m_dialog.GetWindow(GW_CHILD));
    ASSERT_TRUE(RecreateListBox(&multiple, nullptr));
    EXPECT_EQ(&multiple, m_dialog.GetWindow(GW_CHILD));
    EXPECT_EQ(pFirst, multiple.GetWindow(GW_HWNDNEXT));
    EXPECT_EQ((std::vector<CString>{"a", "b", "c"}), Texts(multiple));
    EXPECT_EQ((std::vector<int>{0, 1, 1}),
              (std::vector<int>{multiple.GetSel(0), multiple.GetSel(1), multiple.GetSel(2)}));

    CListBox windowless;
    EXPECT_FALSE(RecreateListBox(&windowless, nullptr));
    EXPECT_FALSE(RecreateListBox(nullptr, nullptr));
}

TEST_F(ControlHelpersIconsTest, TheHorizontalExtentFollowsTheWidestText)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_HSCROLL, {10, 50, 100, 150}, &m_dialog, IDC_LIST));
    EXPECT_EQ(0, SetListBoxHorizontalExtent(&list));
    EXPECT_EQ(0, list.GetHorizontalExtent());
    list.AddString("iii");
    const int nNarrow = SetListBoxHorizontalExtent(&list);
    list.AddString("WWWWWWWWWWWWWWWWWWWW");
    const int nWide = SetListBoxHorizontalExtent(&list);
    EXPECT_GT(nNarrow, 0);
    EXPECT_GT(nWide, 5 * nNarrow);
    EXPECT_EQ(nWide, list.GetHorizontalExtent());
    EXPECT_EQ(0, SetListBoxHorizontalExtent(nullptr));
}

TEST_F(ControlHelpersIconsTest, TheWaitCursorIsTheProgramsAnimatedOne)
{
    const HCURSOR hCursor = LoadAnimatedCursor(IDC_CURSOR_WAIT_NICE);
    ASSERT_NE(nullptr, hCursor);
    EXPECT_EQ(8u, LookUpIcon(hCursor)->arrFrames.size());
    EXPECT_EQ(8u, LookUpIcon(hCursor)->arrStepFrames.size());
    EXPECT_TRUE(DestroyIcon(hCursor));
    EXPECT_EQ(nullptr, LoadAnimatedCursor(IDI_ICON_GREEN));
}
