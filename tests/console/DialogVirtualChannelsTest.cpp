#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/RecordingCmdUI.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "console/DialogVirtualChannels.h"
#include "console/DockedBarHost.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "platform/ui/GuiApplication.h"
#include "resources/Resource.h"

namespace
{
// The panel in a frame window of its own over the acquisition document's virtual-channels data
// and a head of the type each test gives.
class DialogVirtualChannelsTest : public ZoltAppTest, protected CDockedBarHost<CDialogVirtualChannels>
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_settings.IsValid());
        m_settings.Open("");
        m_doc.m_pChannelsVirtualData = std::make_unique<CChannelsVirtualData>();
        SetDADoc(&m_doc);
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        SetHeadSettings(nullptr);
        SetDADoc(nullptr);
        ZoltAppTest::TearDown();
    }
    CChannelsVirtualData& Data() { return *m_doc.m_pChannelsVirtualData; }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogVirtualChannels>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_VIRTUAL_CHANNELS));
    }
    void Command(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    // Whether the control is enabled and checked.
    std::pair<int, int> State(UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        m_pBar->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return {state.m_iEnabled, state.m_iChecked};
    }
    CString Text(UINT nID) const
    {
        CString strText;
        m_pBar->GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText;
    }

    CUserSettingsFile m_settings;
    CDADoc m_doc;
    CHeadSettings m_head;
};
} // namespace

TEST_F(DialogVirtualChannelsTest, TheFactorShowsInPercentAndUpdateOrEnterStoresItsFraction)
{
    Data().m_lfDecouplingFactor = 0.25;
    MakeBar();
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Virtual Channels");
    CNumericColorEdit& factor = *m_pBar->GetFactorEdit();
    // The program's number fields leave out trailing zeros.
    EXPECT_DOUBLE_EQ(factor.GetValue(), 25.0);
    EXPECT_EQ(Text(IDC_EDIT_FACTOR), "25");
    EXPECT_DOUBLE_EQ(factor.GetMinimum(), -100.0);
    EXPECT_DOUBLE_EQ(factor.GetMaximum(), 100.0);

    factor.SetValue(12.5);
    EXPECT_TRUE(factor.IsModified());
    EXPECT_DOUBLE_EQ(Data().m_lfDecouplingFactor, 0.25);
    Command(IDC_UPDATE);
    EXPECT_DOUBLE_EQ(Data().m_lfDecouplingFactor, 0.125);
    EXPECT_FALSE(factor.IsModified());

    factor.SetValue(-40.0);
    m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(static_cast<CWnd*>(&factor)));
    EXPECT_DOUBLE_EQ(Data().m_lfDecouplingFactor, -0.4);
}

TEST_F(DialogVirtualChannelsTest, TheNormalisationTakesEffectAtOnceAndStaysLiveUnderAnyHead)
{
    Data().m_bPhaseByArccosine = true;
    MakeBar();
    EXPECT_EQ(m_pBar->GetSelection(), 1);
    EXPECT_EQ(State(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE).second, 1);
    Command(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_TANGENT);
    EXPECT_FALSE(Data().m_bPhaseByArccosine);
    EXPECT_EQ(m_pBar->GetSelection(), 0);
    EXPECT_EQ(State(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_TANGENT).second, 1);
    EXPECT_EQ(State(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE).second, 0);
    Command(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE);
    EXPECT_TRUE(Data().m_bPhaseByArccosine);

    // The decoupling is a force head's; the normalisation is every head's.
    const struct
    {
        const char* pszType;
        int iDecoupling;
    } HEADS[] = {{HEAD_TYPE_AFM, 1}, {HEAD_TYPE_MFM, 1}, {HEAD_TYPE_STM, 0}};
    for (const auto& head : HEADS)
    {
        m_head.m_strType = head.pszType;
        for (const UINT nID :
             {IDC_UPDATE, IDC_SCROLL_FACTOR, IDC_EDIT_FACTOR, IDC_STATIC_DECOUPLE, IDC_DECOUPLE_GROUP_BOX})
            EXPECT_EQ(State(nID).first, head.iDecoupling) << head.pszType << " " << nID;
        for (const UINT nID :
             {IDC_RADIO_PHASE_SHIFT_NORMALIZATION_TANGENT, IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE})
            EXPECT_EQ(State(nID).first, 1) << head.pszType << " " << nID;
    }
}
