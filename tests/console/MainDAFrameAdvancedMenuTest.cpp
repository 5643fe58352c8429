#include <gtest/gtest.h>

#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "devices/DummyElectronics.h"
#include "devices/Electronics.h"
#include "dsp/DummyDsp.h"
#include "platform/ui/Menu.h"
#include "resources/Resource.h"

namespace
{
// A board of the generation, and a unit of the model name, to ask the Advanced menu about.
class CBoardOfGeneration : public CDummyDsp
{
public:
    explicit CBoardOfGeneration(int iGeneration) : m_iGeneration(iGeneration) {}
    int GetBoardGeneration() const override { return m_iGeneration; }

private:
    int m_iGeneration;
};

class CUnitNamed : public CDummyElectronics
{
public:
    explicit CUnitNamed(const char* pszName) : m_strName(pszName) {}
    CString GetModelName() override { return m_strName; }

private:
    CString m_strName;
};

// The acquisition frame's menu as the program builds it.
class MainDAFrameAdvancedMenuTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(StartProgram("AdvancedMenu"));
        ASSERT_TRUE(m_menu.LoadMenu(IDR_DAFRAME));
        for (int i = 0; i < m_menu.GetMenuItemCount(); ++i)
        {
            CString strText;
            m_menu.GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
            if (strText == "A&dvanced")
                m_pAdvanced = m_menu.GetSubMenu(i);
        }
        ASSERT_NE(m_pAdvanced, nullptr);
    }
    // Whether the nested submenu of that title shows.
    bool Shows(const CString& strTitle) const
    {
        for (int i = 0; i < m_pAdvanced->GetMenuItemCount(); ++i)
        {
            CString strText;
            m_pAdvanced->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
            if (strText == strTitle)
                return m_pAdvanced->IsMenuItemShown(static_cast<UINT>(i), MF_BYPOSITION) != FALSE;
        }
        ADD_FAILURE() << "no submenu " << strTitle.GetString();
        return false;
    }

    CMenu m_menu;
    CMenu* m_pAdvanced = nullptr;
};
} // namespace

TEST_F(MainDAFrameAdvancedMenuTest, TheHardwareSubmenusShowOnlyForTheBoardAndUnitPresent)
{
    const struct
    {
        int iGeneration;
        const char* pszUnit;
        bool bM6701;
        bool bHarvinex;
        bool bTessarel;
    } CASES[] = {
        {DSP_MODEL_SIMULATION, ELECTRONICS_NAME_TESSAREL_SIM, false, false, false},
        {DSP_MODEL_M6701, ELECTRONICS_NAME_TESSAREL, true, false, true},
        {DSP_MODEL_M6713, ELECTRONICS_NAME_AMPLIQ, true, false, false},
        {DSP_MODEL_C6678, ELECTRONICS_NAME_TESSAREL, false, true, true},
        {DSP_MODEL_C6678, ELECTRONICS_NAME_AMPLIQ, false, true, false},
    };
    for (const auto& c : CASES)
    {
        CBoardOfGeneration board(c.iGeneration);
        CUnitNamed unit(c.pszUnit);
        CMainDAFrame::RemoveUnavailableAdvancedItems(&m_menu, &board, &unit);
        EXPECT_EQ(Shows("M6701"), c.bM6701) << c.iGeneration << " " << c.pszUnit;
        EXPECT_EQ(Shows("&Harvinex"), c.bHarvinex) << c.iGeneration << " " << c.pszUnit;
        EXPECT_EQ(Shows("T&essarel"), c.bTessarel) << c.iGeneration << " " << c.pszUnit;
        // The selections and the other submenus stay.
        EXPECT_TRUE(Shows("&DSP Selection"));
        EXPECT_TRUE(Shows("&Ampliq"));
        EXPECT_TRUE(Shows("DSP calibration"));
    }
    // Without the board or the unit object every one comes back.
    CBoardOfGeneration board(DSP_MODEL_SIMULATION);
    CMainDAFrame::RemoveUnavailableAdvancedItems(&m_menu, &board, nullptr);
    EXPECT_TRUE(Shows("M6701"));
    EXPECT_TRUE(Shows("&Harvinex"));
    EXPECT_TRUE(Shows("T&essarel"));
    CUnitNamed unit(ELECTRONICS_NAME_TESSAREL_SIM);
    CMainDAFrame::RemoveUnavailableAdvancedItems(&m_menu, nullptr, &unit);
    EXPECT_TRUE(Shows("M6701"));
    // A menu without an Advanced submenu is left alone.
    CMenu other;
    ASSERT_TRUE(other.CreateMenu());
    CMainDAFrame::RemoveUnavailableAdvancedItems(&other, &board, &unit);
    CMainDAFrame::RemoveUnavailableAdvancedItems(nullptr, &board, &unit);
}
