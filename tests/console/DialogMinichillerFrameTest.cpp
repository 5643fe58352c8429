#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/ProgramFolderTest.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogMinichiller.h"
#include "console/MainDAFrame.h"
#include "devices/Minichiller.h"
#include "devices/MinichillerFrames.h"
#include "devices/MinichillerSimulator.h"
#include "devices/SerialDeviceManager.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The program on the simulated board and unit, every question answered Yes, a chiller on COM4
// and no other serial port.
class DialogMinichillerFrameTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_FALSE(m_chiller.GetSlavePath().empty());
        WriteSimulatedHardwareIni();
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini", std::ios::app)
            << "[Serial Ports]\n    COM1: \n    COM2: \n    COM4: " << m_chiller.GetSlavePath() << "\n";
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
    }
    void TearDown() override
    {
        if (m_pApp && m_pApp->GetMainDAFrame())
            m_pApp->GetMainDAFrame()->FinishAcquisition();
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }

    CMinichillerSimulator m_chiller;
    CHeadSettings m_head;
};
} // namespace

TEST_F(DialogMinichillerFrameTest, AnAcquisitionWithAChillerShowsItsBarAndEndsBothTogether)
{
    ASSERT_TRUE(StartProgram("DialogMinichillerFrame"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    m_head.m_strType = "AFM";
    SetHeadSettings(&m_head);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CMinichiller* pChiller = GetMinichiller();
    ASSERT_NE(pChiller, nullptr);
    EXPECT_TRUE(pChiller->IsConnected());
    CDialogMinichiller* pBar = GetDialogMinichiller();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar, pFrame->m_pDialogMinichiller);
    CString strTitle;
    pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Minichiller");

    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_EQ(GetDialogMinichiller(), nullptr);
    EXPECT_EQ(GetMinichiller(), nullptr);
    // The chiller was told the host leaves.
    BYTE goodbye[MINICHILLER_FRAME_CAPACITY];
    const DWORD dwLength = EncodeMinichillerFrame('G', "O*****", goodbye, sizeof(goodbye));
    ASSERT_FALSE(m_chiller.GetFrames().empty());
    EXPECT_EQ(m_chiller.GetFrames().back(), std::string(reinterpret_cast<const char*>(goodbye), dwLength));
}
