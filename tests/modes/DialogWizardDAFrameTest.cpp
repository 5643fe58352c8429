#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericEdit.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardDAData.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The program on the simulated board and unit, its acquisition frame in wizard mode and started.
class DialogWizardDAFrameTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        ASSERT_TRUE(StartProgram("DialogWizardDAFrame"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->SetIsWizardDAFrame(true);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    }
    void TearDown() override
    {
        FinishAcquisitionQuietly();
        SetMessageBoxTestHook({});
        ProgramFolderTest::TearDown();
    }

    CMainDAFrame* m_pFrame = nullptr;
};
} // namespace

TEST_F(DialogWizardDAFrameTest, TheWizardBarShowsWhatTheScanBarApplied)
{
    auto* pBar = dynamic_cast<CDialogWizardDA*>(m_pFrame->m_pWizardDialogDA);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(CWizardDAData::GetWizardBar(), pBar);
    ASSERT_NE(GetWizardDAData(), nullptr);
    CTopoDlgBar* pTopoBar = m_pFrame->m_pTopoDlgBar;
    ASSERT_NE(pTopoBar, nullptr);
    pTopoBar->GetEditByName("Size")->SetValue(700.0);
    ASSERT_TRUE(pTopoBar->OnSend());
    EXPECT_DOUBLE_EQ(GetTopo()->GetSize(), 700.0);
    EXPECT_DOUBLE_EQ(pBar->GetEdit(CDialogWizardDA::EDIT_SIZE)->GetValue(), 700.0);

    // The bar's own size, with Enter, reaches the scan and the scan bar at once.
    pBar->GetEdit(CDialogWizardDA::EDIT_SIZE)->SetValue(600.0);
    pBar->SendMessage(WM_NUMERIC_ENTER, 0,
                      reinterpret_cast<LPARAM>(pBar->GetEdit(CDialogWizardDA::EDIT_SIZE)));
    EXPECT_DOUBLE_EQ(GetTopo()->GetSize(), 600.0);
    EXPECT_DOUBLE_EQ(pTopoBar->GetEditByName("Size")->GetValue(), 600.0);
    EXPECT_FALSE(GetWizardDAData()->m_bBusy);
}

TEST_F(DialogWizardDAFrameTest, ATypedValueIsRaisedToItsMinimumOrRefusedAndPutBack)
{
    auto* pBar = dynamic_cast<CDialogWizardDA*>(m_pFrame->m_pWizardDialogDA);
    ASSERT_NE(pBar, nullptr);
    auto enter = [pBar](int iEdit, double lfValue)
    {
        pBar->GetEdit(iEdit)->SetValue(lfValue);
        pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pBar->GetEdit(iEdit)));
    };
    // A preset chosen, then a speed typed below the edit's minimum: the minimum is applied and
    // no preset holds any more.
    pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIO_Q_PREVIEW, BN_CLICKED), 0);
    ASSERT_EQ(GetWizardDAData()->m_iQuality, WIZARD_QUALITY_PREVIEW);
    enter(CDialogWizardDA::EDIT_FREQUENCY, 0.0001);
    EXPECT_DOUBLE_EQ(GetTopo()->m_lfFrequency, 0.001);
    EXPECT_EQ(GetWizardDAData()->m_iQuality, WIZARD_QUALITY_NONE);
    // A bias the converter cannot give is refused: the edit shows the applied bias again.
    const double lfBias = GetTopo()->m_lfBias;
    enter(CDialogWizardDA::EDIT_BIAS, 1e9);
    EXPECT_DOUBLE_EQ(GetTopo()->m_lfBias, lfBias);
    EXPECT_DOUBLE_EQ(pBar->GetEdit(CDialogWizardDA::EDIT_BIAS)->GetValue(), lfBias);
}
