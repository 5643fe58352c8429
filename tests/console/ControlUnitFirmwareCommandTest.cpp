#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RecordingCmdUI.h"
#include "console/AcquisitionFrameBench.h"
#include "devices/ElectronicsTestFixture.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
using Lines = std::vector<std::string>;

constexpr char SWITCH_ON_TEXT[] = "Switch on your control unit and press OK to continue, please.";
constexpr char SWITCH_OFF_TEXT[] = "Switch off your control unit and press OK to continue, please.";
constexpr char SWITCHED_OFF_TEXT[] = "Please, switch it on again and press OK to continue.";

// The acquisition frame, without an acquisition, over a control unit on COM2; the user switches it
// as the boxes ask, or cancels the question to switch it on when m_bCancel.
class ControlUnitFirmwareCommandTest : public AcquisitionFrameBench<ElectronicsTest>
{
protected:
    void SetUp() override
    {
        AcquisitionFrameBench<ElectronicsTest>::SetUp();
        m_pUnit = &AddUnit(2);
        SkipPausesWhileOff(m_pUnit);
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                const std::string text = params.strText.GetString();
                m_arrTexts.push_back(text);
                if (text == SWITCH_ON_TEXT && m_bCancel)
                    return IDCANCEL;
                if (text == SWITCH_ON_TEXT || text == SWITCHED_OFF_TEXT)
                    m_pUnit->SetPower(true);
                if (text == SWITCH_OFF_TEXT)
                    m_pUnit->SetPower(false);
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetFileDialogTestHook({});
        AcquisitionFrameBench<ElectronicsTest>::TearDown();
    }
    // The file the dialog gives, "" for Cancel.
    void ChooseFile(const std::string& path)
    {
        SetFileDialogTestHook([path](const CFileDialog&) { return CString(path.c_str()); });
    }
    std::string WriteFirmware(size_t length)
    {
        m_firmware.clear();
        for (size_t i = 0; i < length; ++i)
            m_firmware += static_cast<char>((i * 53 + 7) & 0xFF);
        return m_folder.WriteFile("Unit.hex", m_firmware);
    }
    int Enabled()
    {
        CRecordingCmdUI state;
        state.m_nID = ID_CHANGE_TESSAREL_SOFTWARE;
        m_pFrame->OnCmdMsg(ID_CHANGE_TESSAREL_SOFTWARE, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.m_iEnabled;
    }

    CControlUnitSimulator* m_pUnit = nullptr;
    std::vector<std::string> m_arrTexts;
    std::string m_firmware;
    bool m_bCancel = false;
};
} // namespace

TEST_F(ControlUnitFirmwareCommandTest, TheChosenFileReachesTheUnitFoundOnItsPort)
{
    EXPECT_EQ(Enabled(), 1);
    const std::string path = WriteFirmware(120);
    m_pUnit->SetStreamLength(120);
    ChooseFile(path);
    m_pFrame->OnChangeTessarelSoftware();
    EXPECT_TRUE(m_pUnit->IsLoaderDone());
    EXPECT_EQ(m_pUnit->GetStream(), m_firmware);
    // The unit answered at once: the user was asked only to switch it off and on for the loader.
    EXPECT_EQ(m_arrTexts, (Lines{SWITCH_OFF_TEXT, SWITCHED_OFF_TEXT}));
}

TEST_F(ControlUnitFirmwareCommandTest, ACancelledChoiceOrSwitchOnQuestionWritesNothing)
{
    const std::string path = WriteFirmware(40);
    m_pUnit->SetPower(true);
    m_pUnit->ClearRecords();
    // No file: no port is opened, so the unit hears nothing.
    ChooseFile("");
    m_pFrame->OnChangeTessarelSoftware();
    EXPECT_TRUE(m_pUnit->GetLineTexts().empty());
    EXPECT_TRUE(m_arrTexts.empty());

    // The unit stays off and the user gives up: nothing is written.
    m_pUnit->SetPower(false);
    m_bCancel = true;
    ChooseFile(path);
    m_pFrame->OnChangeTessarelSoftware();
    EXPECT_EQ(m_arrTexts, (Lines{SWITCH_ON_TEXT}));
    EXPECT_TRUE(m_pUnit->GetStream().empty());
    EXPECT_FALSE(m_pUnit->IsLoaderDone());
}
