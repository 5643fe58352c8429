#include <gtest/gtest.h>

#include "acquisition/HeadSettings.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "devices/Electronics.h"
#include "platform/ui/Menu.h"
#include "resources/Resource.h"

namespace
{
HeadHardwareFacts_t Head(const char* pszType)
{
    HeadHardwareFacts_t facts;
    facts.bHead = true;
    facts.strType = pszType;
    facts.strApproach = "DC Motor";
    facts.strUnitModel = ELECTRONICS_NAME_TESSAREL;
    return facts;
}

// The acquisition frame's menu as the program builds it, adapted to a head and hardware.
class MainDAFrameHeadMenusTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(StartProgram("HeadMenus"));
        ASSERT_TRUE(m_menu.LoadMenu(IDR_DAFRAME));
    }
    CMenu* Submenu(const CString& strTitle, int* piPosition = nullptr)
    {
        for (int i = 0; i < m_menu.GetMenuItemCount(); ++i)
        {
            CString strText;
            m_menu.GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
            if (strText == strTitle)
            {
                if (piPosition)
                    *piPosition = i;
                return m_menu.GetSubMenu(i);
            }
        }
        return nullptr;
    }
    bool MenuShows(const CString& strTitle)
    {
        int iPosition = -1;
        return Submenu(strTitle, &iPosition) &&
               m_menu.IsMenuItemShown(static_cast<UINT>(iPosition), MF_BYPOSITION) != FALSE;
    }
    // The item's caption when it shows, empty when it is hidden.
    CString Shown(UINT nID) const
    {
        return m_menu.IsMenuItemShown(nID, MF_BYCOMMAND) ? Text(nID) : CString();
    }
    CString Text(UINT nID) const
    {
        CString strText;
        m_menu.GetMenuString(nID, strText, MF_BYCOMMAND);
        return strText;
    }

    CMenu m_menu;
};
} // namespace

TEST_F(MainDAFrameHeadMenusTest, TheMenusShowTheCurvesAndToolsOfTheHeadsType)
{
    const struct
    {
        const char* pszType;
        bool bForce;
        bool bSTM;
        bool bNanoManipulator;
        bool bMFM;
        bool bCoarseXY;
        bool bSnom;
        bool bInterferometer;
    } CASES[] = {
        {HEAD_TYPE_STM, false, true, false, false, true, false, false},
        {HEAD_TYPE_AFM, true, false, true, false, true, false, false},
        {HEAD_TYPE_MFM, true, false, true, true, true, false, false},
        {HEAD_TYPE_SNOM, true, false, false, false, false, true, false},
        {HEAD_TYPE_INTERFEROMETER, true, false, false, false, false, false, true},
        {HEAD_TYPE_TUNING_FORK, true, false, false, false, true, false, false},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.pszType);
        CMainDAFrame::AdaptAcquisitionMenus(&m_menu, Head(c.pszType));
        for (UINT nID : {ID_VIEW_FZ, ID_VIEW_FORCE_CLAMP, ID_VIEW_EFM, ID_ACQUISITION_LEVER_SETTINGS,
                         ID_ADQUISITION_FORCE_CALI, ID_ACQUISITION_PHOTODIODE, ID_SCANNING_JUMPING,
                         ID_DYNAMIC_SETTINGS_IM})
            EXPECT_EQ(!Shown(nID).IsEmpty(), c.bForce) << Text(nID).GetString();
        for (UINT nID : {ID_VIEW_IZ, ID_VIEW_ZV, ID_VIEW_FASTSTMSETTINGS})
            EXPECT_EQ(!Shown(nID).IsEmpty(), c.bSTM) << Text(nID).GetString();
        EXPECT_EQ(!Shown(ID_NANOMANIPULATOR).IsEmpty(), c.bNanoManipulator);
        EXPECT_EQ(!Shown(ID_MFM_SETTINGS).IsEmpty(), c.bMFM);
        EXPECT_EQ(!Shown(ID_XY_COARSE_MOTION).IsEmpty(), c.bCoarseXY);
        EXPECT_EQ(MenuShows("S&nom"), c.bSnom);
        EXPECT_EQ(MenuShows("&Interferometer"), c.bInterferometer);
        // What every head uses stays, and so do the menus of other titles.
        EXPECT_FALSE(Shown(ID_VIEW_IV).IsEmpty());
        EXPECT_FALSE(Shown(ID_APPROACH).IsEmpty());
        EXPECT_TRUE(MenuShows("A&dvanced"));
        // No second head is ever in use, but its settings can be kept ready.
        EXPECT_FALSE(Shown(ID_BUTTON_SECOND_HEAD_SETTINGS).IsEmpty());
        EXPECT_TRUE(Shown(ID_ACQUISITION_PHOTODIODE_2ND).IsEmpty());
    }
}

TEST_F(MainDAFrameHeadMenusTest, TheAmplifierAndLockInItemsFollowTheHeadAndTheUnit)
{
    HeadHardwareFacts_t facts = Head(HEAD_TYPE_AFM);
    facts.strPreamplifier = PREAMPLIFIER_FIXED;
    facts.bLockIn0 = true;
    CMainDAFrame::AdaptAcquisitionMenus(&m_menu, facts);
    EXPECT_TRUE(Shown(ID_IV_VARIABLE_GAINS_DLG).IsEmpty());
    EXPECT_FALSE(Shown(ID_PIEZORESPONSE).IsEmpty());
    EXPECT_TRUE(Shown(ID_OMICRON_GAINS_DLG).IsEmpty());

    // Each variable-gain amplifier names its item; without lock-in board 0 it has none.
    const struct
    {
        const char* pszPreamplifier;
        const char* pszCaption;
    } AMPLIFIERS[] = {{PREAMPLIFIER_DLPCA200, "&DLPCA-200 Settings"},
                      {PREAMPLIFIER_TOLVEX, "&Tolvex Settings"},
                      {PREAMPLIFIER_TUNA, "&TUNA Gains"},
                      {PREAMPLIFIER_IV_CONVERTER, "&IV Converter Gains"}};
    for (const auto& amplifier : AMPLIFIERS)
    {
        facts.strPreamplifier = amplifier.pszPreamplifier;
        CMainDAFrame::AdaptAcquisitionMenus(&m_menu, facts);
        EXPECT_EQ(Shown(ID_IV_VARIABLE_GAINS_DLG), CString(amplifier.pszCaption));
    }
    facts.bLockIn0 = false;
    CMainDAFrame::AdaptAcquisitionMenus(&m_menu, facts);
    EXPECT_TRUE(Shown(ID_IV_VARIABLE_GAINS_DLG).IsEmpty());
    EXPECT_TRUE(Shown(ID_PIEZORESPONSE).IsEmpty());

    facts.strApproach = "Omicron NC-AFM";
    facts.bLockIn0 = true;
    CMainDAFrame::AdaptAcquisitionMenus(&m_menu, facts);
    EXPECT_FALSE(Shown(ID_OMICRON_GAINS_DLG).IsEmpty());

    // An Ampliq unit has inputs of its own.
    EXPECT_FALSE(Shown(ID_DIALOG_INPUT_CHANNELS).IsEmpty());
    facts.strUnitModel = ELECTRONICS_NAME_AMPLIQ;
    CMainDAFrame::AdaptAcquisitionMenus(&m_menu, facts);
    EXPECT_TRUE(Shown(ID_DIALOG_INPUT_CHANNELS).IsEmpty());
    EXPECT_TRUE(Shown(ID_DIALOG_INPUT_GAINS_AND_OFFSETS).IsEmpty());

    // Electrochemistry needs its mode and a Molecular Imaging interface; the thermal noise the
    // networked board and a lock-in board.
    EXPECT_TRUE(Shown(ID_VIEW_ELECTROCHEMISTRY).IsEmpty());
    EXPECT_TRUE(Shown(ID_STREAMER_ACQUISITION).IsEmpty());
    facts.bElectrochemistryMode = true;
    facts.bMolecularImagingApproach = true;
    facts.bC6678 = true;
    facts.nLockInBoards = 1;
    CMainDAFrame::AdaptAcquisitionMenus(&m_menu, facts);
    EXPECT_FALSE(Shown(ID_VIEW_ELECTROCHEMISTRY).IsEmpty());
    EXPECT_FALSE(Shown(ID_STREAMER_ACQUISITION).IsEmpty());
}

TEST_F(MainDAFrameHeadMenusTest, AHiddenItemComesBackWithAHeadThatUsesItAndNothingChangesWithoutAHead)
{
    CMainDAFrame::AdaptAcquisitionMenus(&m_menu, Head(HEAD_TYPE_STM));
    ASSERT_TRUE(Shown(ID_VIEW_FZ).IsEmpty());
    CMainDAFrame::AdaptAcquisitionMenus(&m_menu, HeadHardwareFacts_t());
    EXPECT_TRUE(Shown(ID_VIEW_FZ).IsEmpty());
    CMainDAFrame::AdaptAcquisitionMenus(&m_menu, Head(HEAD_TYPE_AFM));
    EXPECT_EQ(Shown(ID_VIEW_FZ), CString("&FZ"));
    EXPECT_TRUE(Shown(ID_VIEW_IZ).IsEmpty());
    // A nested submenu's items follow too.
    EXPECT_FALSE(Shown(ID_DYNAMIC_SETTINGS_IM).IsEmpty());
}
