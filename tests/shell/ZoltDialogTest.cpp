#include <gtest/gtest.h>

#include <QIcon>
#include <QWidget>

#include "common/GuiTest.h"
#include "common/ZoltAppTest.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"
#include "shell/ZoltDialog.h"

namespace
{
constexpr UINT IDC_LABEL = 5001;
constexpr UINT IDC_UNKNOWN = 5000;

class CScanSettingsDialog : public CZoltDialog
{
public:
    CScanSettingsDialog() : CZoltDialog(IDR_DAFRAME) {}
    const char* GetRuntimeClassName() const override { return "CScanSettingsDialog"; }
};

// Counts the refresh requests its dialog posts to it.
class CRefreshCounter : public CStatic
{
public:
    int m_nRefreshes = 0;
    int m_nParentInitialized = 0;

protected:
    LRESULT OnRefresh(WPARAM, LPARAM)
    {
        ++m_nRefreshes;
        return 0;
    }
    LRESULT OnParentInitialized(WPARAM, LPARAM)
    {
        ++m_nParentInitialized;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRefreshCounter, CStatic)
ON_MESSAGE(WM_REFRESH_CHILDREN, &CRefreshCounter::OnRefresh)
ON_MESSAGE(WM_PARENT_INITIALIZED, &CRefreshCounter::OnParentInitialized)
END_MESSAGE_MAP()

class ZoltDialogTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_dialog.SetTemplateSize(200, 100);
        ASSERT_TRUE(m_dialog.AddItem("Static", "Label", 0, {10, 10, 100, 30}, IDC_LABEL));
        ASSERT_TRUE(m_dialog.Create(IDR_DAFRAME));
        ASSERT_TRUE(m_label.SubclassDlgItem(IDC_LABEL, &m_dialog));
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        ZoltAppTest::TearDown();
    }
    void PumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 50 && !done(); ++i)
            PumpNextMessages(100);
    }

    CScanSettingsDialog m_dialog;
    CRefreshCounter m_label;
};
} // namespace

TEST_F(ZoltDialogTest, CommandsAreLoggedWithSymbolicNamesAndNotificationsAreNot)
{
    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ID_DATA_ADQUISITION, BN_CLICKED), 0);
    EXPECT_TRUE(LogContains(
        "[WM_COMMAND] Class = CScanSettingsDialog IdDialog = IDR_DAFRAME Control = ID_DATA_ADQUISITION"));

    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LITHOGRAPHY, EN_CHANGE), 0);
    EXPECT_FALSE(LogContains("Control = ID_LITHOGRAPHY"));

    // An identifier the header lacks is logged all the same, with the name the table gives it.
    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UNKNOWN, BN_CLICKED), 0);
    EXPECT_TRUE(LogContains("[WM_COMMAND] Class = CScanSettingsDialog IdDialog = IDR_DAFRAME Control = "));
}

TEST_F(ZoltDialogTest, ChildrenLearnOfTheInitialisationAndOfRefreshes)
{
    PumpUntil([this] { return m_label.m_nParentInitialized > 0; });
    EXPECT_EQ(1, m_label.m_nParentInitialized);

    m_dialog.ShowWindow(SW_SHOW);
    PumpUntil([this] { return m_label.m_nRefreshes > 0; });
    EXPECT_EQ(1, m_label.m_nRefreshes);

    ::PostMessage(m_dialog.m_hWnd, WM_BROADCAST_REFRESH, 0, 0);
    PumpUntil([this] { return m_label.m_nRefreshes > 1; });
    EXPECT_EQ(2, m_label.m_nRefreshes);
}

TEST_F(ZoltDialogTest, OtherThreadsEnableItemsThroughPostedMessages)
{
    const DWORD dwPosted = RunOnWorkerWithEvents(
        [hWnd = m_dialog.m_hWnd]
        { return ::PostMessage(hWnd, WM_ENABLE_DLG_ITEM, IDC_LABEL, FALSE) ? 1u : 0u; });
    EXPECT_EQ(1u, dwPosted);
    PumpUntil([this] { return !m_label.IsWindowEnabled(); });
    EXPECT_FALSE(m_label.IsWindowEnabled());

    EXPECT_EQ(0, m_dialog.SendMessage(WM_ENABLE_DLG_ITEM, IDC_UNKNOWN, TRUE));
    m_dialog.SendMessage(WM_ENABLE_ALL_CHILDREN, TRUE, 0);
    EXPECT_TRUE(m_label.IsWindowEnabled());
}

TEST_F(ZoltDialogTest, TheDialogCarriesTheProgramsIcon)
{
    const HICON hIcon = LoadIcon(nullptr, MAKEINTRESOURCEA(IDI_ICON_MAIN));
    ASSERT_NE(nullptr, hIcon);
    SIZE size{0, 0};
    ASSERT_TRUE(GetIconSize(hIcon, &size));
    EXPECT_EQ(32, size.cx);
    EXPECT_EQ(32, size.cy);
    // Shared: every caller gets the same icon, and nobody may destroy it.
    EXPECT_EQ(hIcon, LoadIcon(nullptr, MAKEINTRESOURCEA(IDI_ICON_MAIN)));
    EXPECT_FALSE(DestroyIcon(hIcon));

    EXPECT_EQ(hIcon, m_dialog.GetIcon(TRUE));
    EXPECT_EQ(nullptr, m_dialog.GetIcon(FALSE));
    EXPECT_FALSE(m_dialog.GetWidget()->windowIcon().isNull());
}
