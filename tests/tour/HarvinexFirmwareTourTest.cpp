#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "console/DialogC6678LPF.h"
#include "console/DialogC6678Tests.h"
#include "dsp/C6678LoopbackBoard.h"
#include "dsp/DspFirmware.h"
#include "foundation/ActionNames.h"
#include "foundation/NumberTexts.h"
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
    // What the board heard since its first nSince DPRAM writes: the actions, and the parameters
    // written with their values.
    static std::vector<std::pair<int, int>> WritesSince(const CC6678LoopbackBoard& board, std::size_t nSince)
    {
        const auto arrWrites = board.GetDPRamWrites();
        return {arrWrites.begin() + static_cast<std::ptrdiff_t>(std::min(nSince, arrWrites.size())),
                arrWrites.end()};
    }
    static bool Heard(const std::vector<std::pair<int, int>>& arrWrites, int iWord, int iValue)
    {
        return std::find(arrWrites.begin(), arrWrites.end(), std::make_pair(iWord, iValue)) !=
               arrWrites.end();
    }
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

// The board's converter links and scan shape are chosen from the Advanced menu: each choice is told
// to the board (the parameter it changes, then its action) and the check mark moves to it.
TEST_F(HarvinexFirmwareTour, TheTransferModesAndScanShapesReachTheBoardAndTheirMarksFollow)
{
    CC6678LoopbackBoard board(CC6678LoopbackBoard::Options_t{});
    ASSERT_TRUE(StartOnTheNetworkedBoard(board));
    const struct
    {
        const char* pszItem;
        std::vector<std::string> arrPath;
        int iAction;
        std::vector<std::pair<int, int>> arrParameters;
    } choices[] = {
        {"Advanced/Harvinex/ADC/SRIO",
         {"Advanced", "Harvinex", "ADC", "SRIO"},
         DO_C6678_SET_ADC_DAC_OP_TYPE,
         {{DPRAM_FIRST_INT_PARAMETER, 2}}},
        {"Advanced/Harvinex/DAC/EMIF (DMA)",
         {"Advanced", "Harvinex", "DAC", "EMIF (DMA)"},
         DO_C6678_SET_ADC_DAC_OP_TYPE,
         {{DPRAM_FIRST_INT_PARAMETER + 1, 1}}},
        {"Advanced/Harvinex/ADC/EMIF",
         {"Advanced", "Harvinex", "ADC", "EMIF"},
         DO_C6678_SET_ADC_DAC_OP_TYPE,
         {{DPRAM_FIRST_INT_PARAMETER, 0}}},
        {"Advanced/Harvinex/XY Scan shape/Sine",
         {"Advanced", "Harvinex", "XY Scan shape", "Sine"},
         DO_DSP_SET_SCAN_SHAPE,
         {{DPRAM_FIRST_INT_PARAMETER, 1}}},
        {"Advanced/Harvinex/XY Scan shape/Parabola",
         {"Advanced", "Harvinex", "XY Scan shape", "Parabola"},
         DO_DSP_SET_SCAN_SHAPE,
         {{DPRAM_FIRST_INT_PARAMETER, 2}}},
        {"Advanced/Harvinex/XY Scan shape/Ramp",
         {"Advanced", "Harvinex", "XY Scan shape", "Ramp"},
         DO_DSP_SET_SCAN_SHAPE,
         {{DPRAM_FIRST_INT_PARAMETER, 0}}},
    };
    for (const auto& choice : choices)
    {
        SCOPED_TRACE(choice.pszItem);
        const std::size_t nBefore = board.GetDPRamWrites().size();
        ASSERT_TRUE(Menu(choice.pszItem));
        EXPECT_EQ(MenuState(choice.arrPath) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
        const auto arrHeard = WritesSince(board, nBefore);
        EXPECT_TRUE(Heard(arrHeard, DPRAM_WORD_ACTION, choice.iAction));
        for (const auto& parameter : choice.arrParameters)
            EXPECT_TRUE(Heard(arrHeard, parameter.first, parameter.second))
                << "parameter " << parameter.first - DPRAM_FIRST_INT_PARAMETER << " = " << parameter.second;
    }
    EXPECT_EQ(MenuState({"Advanced", "Harvinex", "ADC", "SRIO"}) & MF_CHECKED, 0);
    EXPECT_EQ(MenuState({"Advanced", "Harvinex", "XY Scan shape", "Sine"}) & MF_CHECKED, 0);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The low-pass filters' dialog sends a typed cut-off to the board as its table and shows back the
// cut-off the board's coefficient really gives; the tests' dialog sends the converters' delay and
// the sampling period the user chooses.
TEST_F(HarvinexFirmwareTour, TheFilterAndTestDialogsSendWhatIsTypedAndChosenToTheBoard)
{
    // A board whose firmware has the filters says so at its start.
    CC6678LoopbackBoard::Options_t options;
    options.dwCapabilities = C6678_CAPABILITY_LOW_PASS_FILTERS;
    CC6678LoopbackBoard board(options);
    ASSERT_TRUE(StartOnTheNetworkedBoard(board));
    std::size_t nBefore = board.GetDPRamWrites().size();
    std::size_t nTransfersBefore = board.GetTransfers().size();
    CString strShown;
    OnDialog("Low Pass Filters",
             [&](CTourControls& dialog)
             {
                 const UINT nEdit = CDialogC6678LPF::EditId(true, 0);
                 ASSERT_TRUE(dialog.Check(CDialogC6678LPF::CheckId(true, 0), true));
                 ASSERT_TRUE(dialog.Type(nEdit, "1000.3"));
                 ASSERT_TRUE(dialog.Press(dialog.FindByText("Update")));
                 strShown = dialog.GetText(nEdit);
                 ASSERT_TRUE(dialog.Press(dialog.FindByText("Close")));
             });
    ASSERT_TRUE(Menu("Advanced/DSP calibration/Low Pass Filters..."));
    EXPECT_TRUE(Heard(WritesSince(board, nBefore), DPRAM_WORD_ACTION, DO_UPDATE_C6678_LPF));
    EXPECT_GT(board.GetTransfers().size(), nTransfersBefore) << "the filters' table";
    EXPECT_FALSE(strShown.IsEmpty());
    EXPECT_NE(strShown, "1000.300") << "the cut-off the coefficient gives is shown";
    EXPECT_NEAR(StringToDouble(strShown), 1000.3, 5.0);

    nBefore = board.GetDPRamWrites().size();
    OnDialog("C6678 Tests",
             [&](CTourControls& dialog)
             {
                 ASSERT_TRUE(dialog.Type(CDialogC6678Tests::IDC_DELAY_CYCLES, "12"));
                 ASSERT_TRUE(dialog.Press(CDialogC6678Tests::IDC_UPDATE_DELAY));
                 ASSERT_TRUE(dialog.Choose(CDialogC6678Tests::IDC_SAMPLING_PERIOD, "5 us (200.00 KHz)"));
                 ASSERT_TRUE(dialog.Press(IDCANCEL));
             });
    OnBox("WARNING: disconnect IDC-50 analog cable before running the tests!!", IDOK);
    ASSERT_TRUE(Menu("Advanced/Harvinex/Harvinex Tests..."));
    const auto arrHeard = WritesSince(board, nBefore);
    EXPECT_TRUE(Heard(arrHeard, DPRAM_WORD_ACTION, DO_C6678_SET_TAD_DELAY));
    EXPECT_TRUE(Heard(arrHeard, DPRAM_FIRST_INT_PARAMETER, 12));
    EXPECT_TRUE(Heard(arrHeard, DPRAM_WORD_ACTION, DO_C6678_SET_INTERRUPT_PERIOD));
    EXPECT_TRUE(Heard(arrHeard, DPRAM_FIRST_INT_PARAMETER, 5));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
