#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "dsp/C6678LoopbackBoard.h"
#include "dsp/DspFirmware.h"
#include "foundation/ActionNames.h"
#include "foundation/ProgramFolders.h"
#include "tour/TourTest.h"

namespace
{
constexpr char UPDATE_ITEM[] = "Advanced/Harvinex/Update Harvinex Firmware";
constexpr char OVERWRITE_QUESTION[] = "Are you sure that you want to overwrite current Firmware version?";
// The DSP thread's word for the firmware data the host sends.
constexpr int FIRMWARE_DATA_KIND = 2;

// The networked board's firmware update from the acquisition face's Advanced menu.
class HarvinexFirmwareTour : public TourTest
{
protected:
    static bool BoardWasToldToLoad(const CC6678LoopbackBoard& board)
    {
        const auto arrWrites = board.GetDPRamWrites();
        return std::any_of(arrWrites.begin(), arrWrites.end(),
                           [](const std::pair<int, int>& write) {
                               return write.first == DPRAM_WORD_ACTION &&
                                      write.second == DO_C6678_LOAD_FIRMWARE;
                           });
    }
};
} // namespace

// Cancel on the question sends nothing; OK sends the firmware file of the DSP folder, each record
// padded to an even length, and tells the board to load it.
TEST_F(HarvinexFirmwareTour, TheUpdateAsksFirstAndOnOkSendsTheDspFoldersFirmwareToTheBoard)
{
    CC6678LoopbackBoard board(CC6678LoopbackBoard::Options_t{});
    ASSERT_TRUE(StartOnTheNetworkedBoard(board));
    {
        const std::filesystem::path folder(GetDspFolder().GetString());
        std::filesystem::create_directories(folder);
        std::ofstream firmware(folder / "TAD.mcs");
        firmware << ":02000000ABCD86\n:00000001FF\n";
    }
    const std::size_t nTransfersBefore = board.GetTransfers().size();

    OnBox(OVERWRITE_QUESTION, IDCANCEL);
    ASSERT_TRUE(Menu(UPDATE_ITEM));
    EXPECT_EQ(board.GetTransfers().size(), nTransfersBefore);
    EXPECT_FALSE(BoardWasToldToLoad(board));

    // The board says its working memory, not the back-up one, is written.
    ASSERT_EQ(board.Push(DPRAM_FIRST_INT_PARAMETER + 1, 1), C6678_DPRAM_PUSH_ANSWER);
    OnBox(OVERWRITE_QUESTION, IDOK);
    OnBox("Firmware updated successfully.", IDOK);
    ASSERT_TRUE(Menu(UPDATE_ITEM));
    const auto arrTransfers = board.GetTransfers();
    ASSERT_EQ(arrTransfers.size(), nTransfersBefore + 1);
    EXPECT_EQ(arrTransfers.back().first, FIRMWARE_DATA_KIND);
    EXPECT_EQ(arrTransfers.back().second, std::string("\x02\x00\x00\x00\xAB\xCD\x86\x00"
                                                      "\x00\x00\x00\x01\xFF\x00",
                                                      14));
    EXPECT_TRUE(BoardWasToldToLoad(board));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
