#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "dsp/C6678LoopbackBoard.h"
#include "dsp/DspFirmware.h"
#include "foundation/ActionNames.h"
#include "foundation/ProgramFolders.h"
#include "platform/ui/Menu.h"
#include "tour/TourTest.h"

namespace
{
constexpr char UPDATE_ITEM[] = "Advanced/Harvinex/Update Harvinex Firmware";
constexpr char PROTECTION_ITEM[] = "Advanced/Harvinex/Harvinex Firmware Protection";
// The route the board hears for the Ampliq unit's own USB link.
constexpr int AMPLIQ_LINK_USB = 2;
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

// Before the start the user takes the Ampliq unit's own USB link and lifts the firmware
// protection; the board hears the route in its boot dialogue, and the items wait for the next
// start meanwhile. Cancel on the update's question sends nothing; over the board's back-up memory
// the update warns first; OK sends the firmware file of the DSP folder, each record padded to an
// even length, and tells the board to load it.
TEST_F(HarvinexFirmwareTour, TheChoicesBeforeTheStartReachTheBoardAndTheUpdateAsksFirstThenSendsTheFirmware)
{
    CC6678LoopbackBoard board(CC6678LoopbackBoard::Options_t{});
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Harvinex",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    EXPECT_EQ(MenuState({"Advanced", "Harvinex", "Harvinex Firmware Protection"}), MF_CHECKED);
    EXPECT_EQ(MenuState({"Advanced", "Ampliq", "Communication", "Internal"}), MF_CHECKED);
    ASSERT_TRUE(Menu(PROTECTION_ITEM));
    ASSERT_TRUE(Menu("Advanced/Ampliq/Communication/USB"));
    EXPECT_EQ(MenuState({"Advanced", "Harvinex", "Harvinex Firmware Protection"}), 0);
    EXPECT_EQ(MenuState({"Advanced", "Ampliq", "Communication", "Internal"}), 0);
    EXPECT_EQ(MenuState({"Advanced", "Ampliq", "Communication", "USB"}), MF_CHECKED);
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_TRUE(board.WaitForDialogue(static_cast<int>(WAIT_BOUND_MS)));
    // After the head's four words of the dialogue: the route, then the transfer modes.
    const std::vector<int> arrHostWords = board.GetHostWords();
    ASSERT_GT(arrHostWords.size(), 4u);
    EXPECT_EQ(arrHostWords[4], AMPLIQ_LINK_USB);
    EXPECT_EQ(MenuState({"Advanced", "Harvinex", "Harvinex Firmware Protection"}), MF_GRAYED);
    EXPECT_EQ(MenuState({"Advanced", "Ampliq", "Communication", "USB"}), MF_CHECKED | MF_GRAYED);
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

    // Unprotected, the board's back-up memory is written only after a warning, which Yes heeds.
    ASSERT_EQ(board.Push(DPRAM_FIRST_INT_PARAMETER + 1, 0), C6678_DPRAM_PUSH_ANSWER);
    OnBox(OVERWRITE_QUESTION, IDOK);
    OnBox("You are going to overwrite Harvinex back-up memory.", IDYES);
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
