#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "controls/DialogResizing.h"
#include "controls/DialogRestorable.h"
#include "foundation/IniFile.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/MessagePump.h"
#include "shell/CommonApp.h"

namespace
{
constexpr UINT IDD_RESTORABLE = 0x7C81;
constexpr const char* KEY = "Motor dialog placement";
constexpr int WIDTH = 300;
constexpr int HEIGHT = 150;

class CMotorDialog : public CDialogRestorable
{
public:
    explicit CMotorDialog(bool bKey = true) : CDialogRestorable(IDD_RESTORABLE, nullptr)
    {
        SetTemplateSize(WIDTH, HEIGHT);
        if (bKey)
            SetPlacementKey(KEY);
    }
};

// A dialog whose own WM_CREATE line leaves the base's out, so that Create restores it.
class COwnCreationDialog : public CMotorDialog
{
protected:
    int OnCreate(LPCREATESTRUCT) { return 0; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnCreationDialog, CMotorDialog)
ON_WM_CREATE()
END_MESSAGE_MAP()

class DialogRestorableTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CCommonApp>();
        ASSERT_TRUE(m_folder.IsValid());
        const std::string path = m_folder.WriteFile("Zolt.ini", "");
        m_pIni = std::make_unique<CIniFile>(path.c_str(), "", true, "", false, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
        // Where a dialog of the size goes when it is centred, and where when nothing places it.
        CDialog reference(IDD_RESTORABLE);
        reference.SetTemplateSize(WIDTH, HEIGHT);
        ASSERT_TRUE(reference.Create(IDD_RESTORABLE));
        m_ptDefault = TopLeft(reference);
        reference.CenterWindow();
        m_ptCentred = TopLeft(reference);
        reference.DestroyWindow();
        ASSERT_NE(m_ptDefault, m_ptCentred);
    }
    void TearDown() override
    {
        SetIniFile(nullptr);
        m_pIni.reset();
        m_pApp.reset();
        GuiTest::TearDown();
    }
    static CPoint TopLeft(const CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        return CPoint(rect.left, rect.top);
    }
    static CSize Size(const CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        return CSize(rect.Width(), rect.Height());
    }
    void Store(const char* pszText) { m_pIni->SetString(WINDOW_PLACEMENTS_SECTION, KEY, pszText); }
    CString Stored() const { return m_pIni->GetString(WINDOW_PLACEMENTS_SECTION, KEY); }

    std::unique_ptr<CCommonApp> m_pApp;
    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    CPoint m_ptDefault;
    CPoint m_ptCentred;
};
} // namespace

TEST_F(DialogRestorableTest, ADialogWithoutAnEntryOpensCentredAndLeavesOneWhenItGoes)
{
    CMotorDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
    EXPECT_EQ(m_ptCentred, TopLeft(dialog));
    EXPECT_FALSE(m_pIni->HasKey(WINDOW_PLACEMENTS_SECTION, KEY));
    dialog.MoveWindow(40, 50, WIDTH, HEIGHT);
    dialog.DestroyWindow();
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(ParseWindowPlacement(Stored(), &placement));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWNORMAL), placement.showCmd);
    EXPECT_EQ(CRect(40, 50, 40 + WIDTH, 50 + HEIGHT), CRect(placement.rcNormalPosition));
}

TEST_F(DialogRestorableTest, AStoredPlacementGivesItsCornerWithTheTemplateSize)
{
    Store("44, 0, 1, -1, -1, -1, -1, 100, 200, 500, 600");
    CMotorDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
    EXPECT_EQ(CPoint(100, 200), TopLeft(dialog));
    EXPECT_EQ(CSize(WIDTH, HEIGHT), Size(dialog));
    EXPECT_TRUE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
}

TEST_F(DialogRestorableTest, ADialogClosedMaximisedReopensNormalWhereItWas)
{
    {
        CMotorDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
        dialog.MoveWindow(60, 70, WIDTH + 40, HEIGHT + 40);
        dialog.ShowWindow(SW_SHOWMAXIMIZED);
        PumpPendingMessages();
        ASSERT_TRUE(dialog.IsZoomed());
        dialog.DestroyWindow();
    }
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(ParseWindowPlacement(Stored(), &placement));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWMAXIMIZED), placement.showCmd);
    CMotorDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
    EXPECT_FALSE(dialog.IsZoomed());
    EXPECT_EQ(CPoint(60, 70), TopLeft(dialog));
    EXPECT_EQ(CSize(WIDTH, HEIGHT), Size(dialog));
    dialog.DestroyWindow();
}

TEST_F(DialogRestorableTest, ADialogToStartHiddenTakesItsPlaceHidden)
{
    Store("44, 0, 1, -1, -1, -1, -1, 100, 200, 500, 600");
    CMotorDialog dialog;
    dialog.SetStartHidden();
    ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(CPoint(100, 200), TopLeft(dialog));
    dialog.DestroyWindow();
}

TEST_F(DialogRestorableTest, ADialogWithoutAKeyReadsWritesAndCentresNothing)
{
    Store("44, 0, 1, -1, -1, -1, -1, 100, 200, 500, 600");
    CMotorDialog dialog(false);
    ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
    EXPECT_EQ(m_ptDefault, TopLeft(dialog));
    dialog.MoveWindow(5, 5, WIDTH, HEIGHT);
    dialog.DestroyWindow();
    EXPECT_EQ(CString("44, 0, 1, -1, -1, -1, -1, 100, 200, 500, 600"), Stored());
}

TEST_F(DialogRestorableTest, ATenNumberTextCentresTheDialogAndIsReplacedWhenItGoes)
{
    Store("44, 0, 1, -1, -1, -1, -1, 100, 200, 500");
    CMotorDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
    EXPECT_EQ(m_ptCentred, TopLeft(dialog));
    dialog.DestroyWindow();
    WINDOWPLACEMENT placement{};
    EXPECT_TRUE(ParseWindowPlacement(Stored(), &placement));
}

TEST_F(DialogRestorableTest, GarbagePlacementsGiveACentredDialog)
{
    for (const char* pszText :
         {"", "garbage", "44, 0, 1", "44; 0; 1; -1; -1; -1; -1; 100; 200; 500; 600",
          "44, 0, 1, -1, -1, -1, -1, 2147483647, 2147483647, 0, 0",
          "44, 0, 1, -1, -1, -1, -1, 99999999999, 5, 6, 7",
          "44, 0, 1, -1, -1, -1, -1, -2147483648, -2147483648, 2147483647, 2147483647",
          "44, 0, 1, -1, -1, -1, -1, 100, 200, 50, 60", "44, 0, 1, -1, -1, -1, -1, 100, x, 500, 600",
          "4294967296, 4294967296, 4294967296, -1, -1, -1, -1, 100, 40000, 500, 600"})
    {
        SCOPED_TRACE(pszText);
        Store(pszText);
        CMotorDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
        EXPECT_EQ(m_ptCentred, TopLeft(dialog));
        EXPECT_EQ(CSize(WIDTH, HEIGHT), Size(dialog));
        dialog.DestroyWindow();
        WINDOWPLACEMENT placement{};
        EXPECT_TRUE(ParseWindowPlacement(Stored(), &placement));
    }
}

TEST_F(DialogRestorableTest, CreateRestoresAPlacementAsStoredWhenTheCreationDidNot)
{
    Store("44, 0, 1, -1, -1, -1, -1, 100, 200, 500, 600");
    COwnCreationDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
    EXPECT_EQ(CPoint(100, 200), TopLeft(dialog));
    EXPECT_EQ(CSize(400, 400), Size(dialog));
    dialog.DestroyWindow();
    // Once applied, later creations are left to WM_CREATE, which this dialog does not let restore.
    ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
    EXPECT_EQ(m_ptDefault, TopLeft(dialog));
    dialog.DestroyWindow();

    m_pIni->RemoveKey(WINDOW_PLACEMENTS_SECTION, KEY);
    COwnCreationDialog unplaced;
    ASSERT_TRUE(unplaced.Create(IDD_RESTORABLE));
    EXPECT_EQ(m_ptCentred, TopLeft(unplaced));
    unplaced.DestroyWindow();

    Store("44, 0, 1, -1, -1, -1, -1, 100, 200");
    COwnCreationDialog unusable;
    ASSERT_TRUE(unusable.Create(IDD_RESTORABLE));
    EXPECT_EQ(m_ptDefault, TopLeft(unusable));
    unusable.DestroyWindow();
}

TEST_F(DialogRestorableTest, AResizableDialogRestoresAndStoresItsPlacementToo)
{
    Store("44, 0, 1, -1, -1, -1, -1, 100, 200, 500, 600");
    CDialogResizing dialog(IDD_RESTORABLE);
    dialog.SetTemplateSize(WIDTH, HEIGHT);
    dialog.SetPlacementKey(KEY);
    ASSERT_TRUE(dialog.Create(IDD_RESTORABLE));
    EXPECT_EQ(CPoint(100, 200), TopLeft(dialog));
    dialog.MoveWindow(30, 40, WIDTH, HEIGHT);
    dialog.DestroyWindow();
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(ParseWindowPlacement(Stored(), &placement));
    EXPECT_EQ(30, placement.rcNormalPosition.left);
    EXPECT_EQ(40, placement.rcNormalPosition.top);
    EXPECT_EQ(nullptr, dialog.GetStatusLine());
}
