#include <gtest/gtest.h>

#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "console/DialogTessarelMonitors.h"
#include "foundation/IniFile.h"
#include "platform/ui/GuiApplication.h"

namespace
{
// A text-command unit that reports a hardware version and lock-in boards as told.
class CVersionedTessarel : public CTessarel
{
public:
    explicit CVersionedTessarel(const CString& strVersion) { m_strHardwareVersion = strVersion; }
};

// The monitor dialog over a main settings file of the test's own.
class MonitorOutputsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_folder.IsValid());
        m_folder.WriteFile("DefaultIni.ini", "");
        m_pIni = std::make_unique<CIniFile>(m_folder.WriteFile("Zolt.ini", "").c_str(), "DefaultIni.ini",
                                            true, "", true, m_folder.Path().string().c_str(), false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
    }
    void TearDown() override
    {
        Close();
        SetHeadSettings(nullptr);
        SetElectronics(nullptr);
        SetIniFile(nullptr);
        m_pIni.reset();
        ZoltAppTest::TearDown();
    }
    CDialogTessarelMonitors& Open(bool bFrameUnit)
    {
        Close();
        m_pDialog = std::make_unique<CDialogTessarelMonitors>(bFrameUnit);
        EXPECT_TRUE(m_pDialog->Create(CDialogTessarelMonitors::IDD));
        // Shown, so that a button the dialog hid is told apart.
        m_pDialog->ShowWindow(SW_SHOW);
        return *m_pDialog;
    }
    void Close()
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
    }
    bool Checked(UINT nID) const { return m_pDialog->IsDlgButtonChecked(static_cast<int>(nID)) != 0; }
    bool Shown(UINT nID) const
    {
        return m_pDialog->GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE;
    }
    bool Enabled(UINT nID) const
    {
        return m_pDialog->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE;
    }
    CString Text(UINT nID) const
    {
        CString text;
        m_pDialog->GetDlgItem(static_cast<int>(nID))->GetWindowText(text);
        return text;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    std::unique_ptr<CDialogTessarelMonitors> m_pDialog;
};

TEST_F(MonitorOutputsTest, TheStoredRoutingIsShownAndEachClickStoresItsCode)
{
    m_pIni->SetInt("BNC Selection", "BNC A", 7);
    m_pIni->SetInt("BNC Selection", "BNC B", 5);
    m_pIni->SetInt("BNC Selection", "BNC C", 3);
    m_pIni->SetInt("BNC Selection", "BNC D", 9);
    CDialogTessarelMonitors& dialog = Open(false);
    ASSERT_NE(dialog.GetUnit(), nullptr);
    // The alternate bias code shows as "Bias"; C's code 3 has no button; D's unknown code is its first.
    EXPECT_TRUE(Checked(CDialogTessarelMonitors::IDC_BIAS));
    EXPECT_TRUE(Checked(2636));
    for (const UINT nID : {3256u, 3259u, 3263u, 3269u, 3271u, 3273u, 3275u})
        EXPECT_FALSE(Checked(nID)) << nID;
    EXPECT_TRUE(Checked(CDialogTessarelMonitors::IDC_D_X_DYNAMIC_1));

    // Group D's crossed codes.
    dialog.OnRouting(2788);
    EXPECT_EQ(dialog.GetUnit()->GetBNC(3), 2) << "Y Dynamic 2";
    dialog.OnRouting(2787);
    EXPECT_EQ(dialog.GetUnit()->GetBNC(3), 3) << "X Dynamic 2";
    dialog.OnRouting(3269);
    EXPECT_EQ(dialog.GetUnit()->GetBNC(2), 4);
    dialog.OnRouting(3225);
    EXPECT_EQ(dialog.GetUnit()->GetBNC(0), 6);
    // The dialog's own unit stores its selection when it goes.
    Close();
    EXPECT_EQ(m_pIni->GetNumber("BNC Selection", "BNC D"), 3.0);
    EXPECT_EQ(m_pIni->GetNumber("BNC Selection", "BNC C"), 4.0);
}

TEST_F(MonitorOutputsTest, AnOldUnitShowsOnlyTheOscillationOnOutputD)
{
    CVersionedTessarel unit("1.0");
    unit.SetBNCD(7, false);
    SetElectronics(&unit);
    Open(true);
    EXPECT_TRUE(Shown(CDialogTessarelMonitors::IDC_D_OSCILLATION));
    EXPECT_TRUE(Checked(CDialogTessarelMonitors::IDC_D_OSCILLATION));
    for (const UINT nID : {2785u, 2786u, 2787u, 2788u, 2789u, 2791u, 2792u})
    {
        EXPECT_FALSE(Shown(nID)) << nID;
        EXPECT_FALSE(Checked(nID)) << nID;
    }
}

TEST_F(MonitorOutputsTest, ANewerUnitOffersOnlyWhatItsLockInBoardsFeed)
{
    CVersionedTessarel unit("2.1");
    unit.SetLockInPresent(1, true);
    SetElectronics(&unit);
    Open(true);
    for (const UINT nID : {2785u, 2786u, 3244u, 3241u})
        EXPECT_FALSE(Enabled(nID)) << nID;
    for (const UINT nID : {2787u, 2788u, 2789u, 2790u, 2791u})
        EXPECT_TRUE(Enabled(nID)) << nID;
    EXPECT_TRUE(Shown(CDialogTessarelMonitors::IDC_D_X_DYNAMIC_1));
}

TEST_F(MonitorOutputsTest, TheBiasButtonFollowsTheHeadAndTheUnitsAlternateLine)
{
    CVersionedTessarel unit("2.1");
    unit.SetBiasMonitorAlternate(true);
    SetElectronics(&unit);
    CDialogTessarelMonitors& dialog = Open(true);
    EXPECT_STREQ(Text(CDialogTessarelMonitors::IDC_BIAS).GetString(), "Bias");
    dialog.OnRouting(CDialogTessarelMonitors::IDC_BIAS);
    EXPECT_EQ(unit.GetBNC(0), 7);

    CHeadSettings head;
    head.m_strType = "NC-AFM Interface";
    SetHeadSettings(&head);
    CDialogTessarelMonitors& again = Open(true);
    EXPECT_STREQ(Text(CDialogTessarelMonitors::IDC_BIAS).GetString(), "Fiber voltage");
    again.OnRouting(CDialogTessarelMonitors::IDC_BIAS);
    EXPECT_EQ(unit.GetBNC(0), 6) << "that head's bias is never on the alternate line";
}
} // namespace
