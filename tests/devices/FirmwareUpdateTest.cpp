#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/SerialDevice.h"
#include "devices/SerialTestBench.h"
#include "platform/ui/MessageBox.h"

namespace
{
using Lines = std::vector<std::string>;

constexpr char SWITCH_OFF_TEXT[] = "Switch it off";
constexpr char SWITCH_ON_TEXT[] = "Please, switch it on again and press OK to continue.";

// A unit at 57600 on COM2, connected in whole-command mode; the boxes switch it off and on.
class FirmwareUpdateTest : public SerialTestBench
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        m_pUnit = &AddUnit(2);
        SkipPausesWhileOff(m_pUnit);
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                const std::string text = params.strText.GetString();
                m_arrBoxes.push_back(text);
                if (text == SWITCH_OFF_TEXT && m_iOffAnswers-- <= 0)
                    m_pUnit->SetPower(false);
                if (text == SWITCH_ON_TEXT)
                    m_pUnit->SetPower(true);
                return text == SWITCH_OFF_TEXT && m_bCancel ? IDCANCEL : IDOK;
            });
        ASSERT_EQ(m_device.ConnectControlUnit(), 57600);
        ASSERT_TRUE(m_device.IsDirectMode());
        m_pUnit->ClearRecords();
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SerialTestBench::TearDown();
    }
    std::string WriteFirmware(size_t length)
    {
        m_firmware.clear();
        for (size_t i = 0; i < length; ++i)
            m_firmware += static_cast<char>((i * 37 + 11) & 0xFF);
        return m_folder.WriteFile("Tessarel.hex", m_firmware);
    }
    void Upload(const std::string& path) { m_device.UploadFirmware(SWITCH_OFF_TEXT, path.c_str()); }

    CControlUnitSimulator* m_pUnit = nullptr;
    CSerialDevice m_device;
    std::vector<std::string> m_arrBoxes;
    std::string m_firmware;
    // How often the user presses OK on the switch-off box without switching off.
    int m_iOffAnswers = 0;
    bool m_bCancel = false;
};
} // namespace

TEST_F(FirmwareUpdateTest, TheFileArrivesByteForByteWithABarStepPerHundredBytes)
{
    const std::string path = WriteFirmware(250);
    m_pUnit->SetStreamLength(250);
    Upload(path);
    EXPECT_TRUE(m_pUnit->IsLoaderDone());
    EXPECT_EQ(m_pUnit->GetStream(), m_firmware);
    EXPECT_EQ(m_arrBoxes, (Lines{SWITCH_OFF_TEXT, SWITCH_ON_TEXT}));
    const Lines lines = m_pUnit->GetLineTexts();
    // The question that found the unit switched off, then the loader's commands.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*ver?"), 1);
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()), (Lines{"", "", "e", "l"}));
    ASSERT_EQ(Bars().size(), 2u);
    EXPECT_EQ(Bars()[0].strTitle, "In Progress");
    EXPECT_EQ(Bars()[0].iUpperLimit, 100);
    EXPECT_EQ(Bars()[0].iSteps, 100);
    EXPECT_EQ(Bars()[1].strTitle, "Updating Tessarel");
    EXPECT_EQ(Bars()[1].iUpperLimit, 2);
    EXPECT_EQ(Bars()[1].iSteps, 2);
    EXPECT_TRUE(LogContains("[CSerialDevice::Pregunta] Timeout exceeded. Command: *ver?\n"));
}

TEST_F(FirmwareUpdateTest, AFileInAFolderWithANonAsciiNameArrives)
{
    WriteFirmware(20);
    const std::filesystem::path folder = m_folder.Path() / "J\xC3\xBCrgen";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::filesystem::rename(m_folder.Path() / "Tessarel.hex", folder / "Tessarel.hex");
    m_pUnit->SetStreamLength(20);
    // The program names the folder in Windows-1252.
    Upload(m_folder.Path().string() + "/J\xFCrgen/Tessarel.hex");
    EXPECT_EQ(m_arrBoxes, (Lines{SWITCH_OFF_TEXT, SWITCH_ON_TEXT}));
    EXPECT_EQ(m_pUnit->GetStream(), m_firmware);
}

TEST_F(FirmwareUpdateTest, TheSwitchOffBoxReturnsWhileTheUnitStillAnswers)
{
    m_iOffAnswers = 2;
    const std::string path = WriteFirmware(10);
    m_pUnit->SetStreamLength(10);
    Upload(path);
    EXPECT_EQ(m_arrBoxes, (Lines{SWITCH_OFF_TEXT, SWITCH_OFF_TEXT, SWITCH_OFF_TEXT, SWITCH_ON_TEXT}));
    EXPECT_EQ(m_pUnit->GetStream(), m_firmware);
}

TEST_F(FirmwareUpdateTest, RepliesOfTheLoaderDecide)
{
    struct Case_t
    {
        const char* pszErase;
        const char* pszLoad;
        const char* pszFinal;
        const char* pszError;
        bool bStreamed;
    } cases[] = {
        {"K\r", "OK\r", "OK\r", nullptr, true},
        {"ABCDEF\r", "O\r", "done\r", "Error uploading Tessarel software:DONE\r", true},
        {"OK\r", "OK\r", "Error 3\r", "Error uploading Tessarel software:ERROR 3\r", true},
        {"ABCDEFG\r", "OK\r", "OK\r", "Error erasing Tessarel software:ABCDEFG\r", false},
        {"", "OK\r", "OK\r", "Error erasing Tessarel software:", false},
        {"OK\r", "OK!\r", "OK\r", "Error uploading Tessarel software:OK!\r", false},
        {"OK\r", "", "OK\r", "Error uploading Tessarel software:", false},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(std::string(test.pszErase) + "|" + test.pszLoad + "|" + test.pszFinal);
        m_arrBoxes.clear();
        m_pUnit->ClearRecords();
        m_pUnit->SetPower(true);
        m_pUnit->SetLoaderReplies(test.pszErase, test.pszLoad, test.pszFinal);
        const std::string path = WriteFirmware(30);
        m_pUnit->SetStreamLength(30);
        Upload(path);
        Lines expected{SWITCH_OFF_TEXT, SWITCH_ON_TEXT};
        if (test.pszError)
            expected.push_back(test.pszError);
        EXPECT_EQ(m_arrBoxes, expected);
        EXPECT_EQ(m_pUnit->GetStream(), test.bStreamed ? m_firmware : std::string());
    }
}

TEST_F(FirmwareUpdateTest, AMissingEmptyOrHugeFileCancelsBeforeTheUnitIsTouched)
{
    const std::string missing = (m_folder.Path() / "Missing.hex").string();
    const std::string empty = m_folder.WriteFile("Empty.hex", "");
    const std::string huge = m_folder.WriteFile("Huge.hex", std::string(FIRMWARE_FILE_MAX_BYTES + 1, 'x'));
    for (const std::string& path : {missing, empty, huge, m_folder.Path().string()})
    {
        SCOPED_TRACE(path);
        m_arrBoxes.clear();
        Upload(path);
        EXPECT_EQ(m_arrBoxes, Lines{"Cannot open " + path + ", update cancelled"});
    }
    EXPECT_TRUE(m_pUnit->GetChunks().empty());
    EXPECT_TRUE(Bars().empty());
}

TEST_F(FirmwareUpdateTest, CancelOnTheSwitchOffBoxEndsBeforeTheErase)
{
    m_bCancel = true;
    Upload(WriteFirmware(10));
    EXPECT_EQ(m_arrBoxes, Lines{SWITCH_OFF_TEXT});
    EXPECT_TRUE(m_pUnit->GetChunks().empty());
}

TEST_F(FirmwareUpdateTest, ALostLinkEndsTheStreamWithTheUploadError)
{
    // The unit goes after the first byte of a stream long enough to outlast it.
    const std::string path = WriteFirmware(100000);
    m_pUnit->SetStreamLength(1);
    m_pUnit->SetMode(CControlUnitSimulator::Mode::Disconnect);
    Upload(path);
    EXPECT_EQ(m_arrBoxes, (Lines{SWITCH_OFF_TEXT, SWITCH_ON_TEXT, "Error uploading Tessarel software:"}));
    EXPECT_EQ(m_pUnit->GetStream(), m_firmware.substr(0, 1));
    EXPECT_TRUE(LogContains("hung up"));
}
