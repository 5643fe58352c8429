#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "devices/ControlUnitSimulator.h"
#include "platform/win/CodePage.h"
#include "tour/TourTest.h"

namespace
{
// The control unit's firmware update from the acquisition face's Advanced menu.
class ControlUnitFirmwareTour : public TourTest
{
};
} // namespace

TEST_F(ControlUnitFirmwareTour, TheUpdateAsksForItsFileAndWaitsForTheAcquisitionsEnd)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    bool bAsked = false;
    OnFileDialog(
        [&](CTourFileDialog& dialog)
        {
            bAsked = true;
            dialog.Cancel();
        });
    ASSERT_TRUE(Menu("Advanced/Tessarel/Change Tessarel software version..."));
    EXPECT_TRUE(bAsked);
    ASSERT_TRUE(StartSimulatedAcquisition("Mode/Acquisition"));
    EXPECT_FALSE(Menu("Advanced/Tessarel/Change Tessarel software version..."));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The unit answers on COM2 (a pseudo-terminal); the user switches it off and on again as the boxes
// ask, and the chosen file goes into its loader byte by byte.
TEST_F(ControlUnitFirmwareTour, TheChosenFileIsWrittenIntoTheUnitFoundOnItsSerialPort)
{
    CControlUnitSimulator unit;
    ASSERT_TRUE(unit.IsReady());
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Serial Ports]\n\n    COM1: \n    COM2: " << unit.GetSlavePath() << "\n\n";
    }
    std::string firmware;
    for (int i = 0; i < 250; ++i)
        firmware += static_cast<char>((i * 53 + 7) & 0xFF);
    // Kept where the user keeps it, in a folder of a non-ASCII name.
    const std::filesystem::path file = DataFolder() /
                                       AnsiToUtf8("Mikroskop-\xDC"
                                                  "bergabe \xE9") /
                                       "Unit 2.1.hex";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << firmware;
    unit.SetStreamLength(firmware.size());

    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    OnFileDialog(Utf8ToAnsi(file.string()));
    OnBox("Switch off your control unit and press OK to continue, please.", IDOK,
          [&unit] { unit.SetPower(false); });
    OnBox("Please, switch it on again and press OK to continue.", IDOK, [&unit] { unit.SetPower(true); });
    ASSERT_TRUE(Menu("Advanced/Tessarel/Change Tessarel software version..."));
    // The loader took the erase and load commands, then every byte of the file in its order.
    EXPECT_TRUE(unit.IsLoaderDone());
    EXPECT_EQ(unit.GetStream(), firmware);
    // The search found the unit answering at its working speed, so it never asked to switch it on.
    EXPECT_EQ(unit.GetLineBaudRate(), 57600);
}
