#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "controls/CollapsiblePanel.h"
#include "controls/CustomTabCtrl.h"
#include "controls/NumericEdit.h"
#include "controls/PPToolTip.h"
#include "files/DataSectionHelpers.h"
#include "files/HeuristicConfiguration.h"
#include "files/HeuristicLayout.h"
#include "formats/DialogHeuristicAdvancedParameterPage.h"
#include "formats/DialogHeuristicOpen.h"
#include "formats/FileOpenFixture.h"
#include "foundation/IniFile.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
class HeuristicOpenDialogTest : public FileOpenFixture
{
protected:
    void SetUp() override
    {
        FileOpenFixture::SetUp();
        m_pDialog = std::make_unique<CDialogHeuristicOpen>();
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_HEURISTIC_OPEN));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        FileOpenFixture::TearDown();
    }
    void Click(UINT nID) const
    {
        m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
        PumpPendingMessages();
    }
    // Checks the radio button alone in its group, as a click does.
    void Choose(UINT nID, std::initializer_list<UINT> arrGroup) const
    {
        for (const UINT nOther : arrGroup)
            m_pDialog->CheckDlgButton(static_cast<int>(nOther), nOther == nID ? 1 : 0);
        Click(nID);
    }
    double Value(CDialogHeuristicOpen::Edit_e eEdit) const { return m_pDialog->GetEdit(eEdit)->GetValue(); }
    bool Enabled(UINT nID) const
    {
        return m_pDialog->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE;
    }
    std::unique_ptr<CDialogHeuristicOpen> m_pDialog;
};

const std::initializer_list<UINT> TYPES = {IDC_RADIO_INT8,    IDC_RADIO_INT16,   IDC_RADIO_INT32,
                                           IDC_RADIO_FLOAT32, IDC_RADIO_FLOAT64, IDC_RADIO_ASCII};
} // namespace

TEST_F(HeuristicOpenDialogTest, SuggestAllFindsTheLayoutOfPowersOfTwoThatLeavesTheLeastHeader)
{
    struct Case_t
    {
        std::size_t nBytes;
        double lfHeader;
        double lfSide;
        double lfImages;
    };
    const Case_t cases[] = {
        {131072, 0, 256, 1}, {524800, 512, 512, 1}, {100, 1, 1, 1}, {2 * 131072, 0, 256, 2}};
    for (const Case_t& c : cases)
    {
        m_pDialog->SelectFile(m_folder.WriteFile("data.bin", std::string(c.nBytes, '\x11')).c_str());
        EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), c.lfHeader) << c.nBytes;
        EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_COLUMNS), c.lfSide) << c.nBytes;
        EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_ROWS), c.lfSide) << c.nBytes;
        EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_IMAGES), c.lfImages) << c.nBytes;
    }
    // A fixed header stays, and the suggestion of the header size is then disabled.
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_HEADER_SIZE)->SetValue(1024);
    m_pDialog->CheckDlgButton(IDC_CHECK_FIXED_HEADER_SIZE, 1);
    Click(IDC_CHECK_FIXED_HEADER_SIZE);
    EXPECT_FALSE(Enabled(IDC_BUTTON_SUGGEST_HEADER_SIZE));
    m_pDialog->SelectFile(m_folder.WriteFile("data.bin", std::string(1024 + 131072, '\x11')).c_str());
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), 1024.0);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_COLUMNS), 256.0);
}

TEST_F(HeuristicOpenDialogTest, ADroppedFileIsTakenAsIfBrowsed)
{
    const std::string first = m_folder.WriteFile("dropped.bin", std::string(131072, '\x11'));
    const std::string second = m_folder.WriteFile("other.bin", std::string(524800, '\x11'));
    const HDROP hDrop = CreateDrop({CString(first.c_str()), CString(second.c_str())}, POINT{10, 10});
    ASSERT_NE(hDrop, nullptr);
    m_pDialog->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop), 0);
    PumpPendingMessages();
    // The first file only, with the suggestions a browsed file gets.
    EXPECT_EQ(m_pDialog->GetFileName(), CString(first.c_str()));
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), 0.0);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_COLUMNS), 256.0);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_ROWS), 256.0);
    // The dialog freed the drop.
    EXPECT_EQ(DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0), 0u);
}

TEST_F(HeuristicOpenDialogTest, SuggestionAndConfigurationButtonsSayWhatTheyDo)
{
    const std::pair<UINT, const char*> tips[] = {
        {IDC_BUTTON_SUGGEST, "Suggests all fields of 'File structure' frame"},
        {IDC_BUTTON_SUGGEST_HEADER_SIZE, "Suggests the size of the header"},
        {IDC_BUTTON_SUGGEST_NUM_IMAGES, "Suggests the number of images/curves"},
        {IDC_BUTTON_SUGGEST_NUM_COLS_AND_ROWS, "Suggests the number of columns and rows"},
        {IDC_BUTTON_SUGGEST_NUM_POINTS, "Suggests the number of points"},
        {IDC_BUTTON_SUGGEST_NUM_LINES, "Suggests the number of lines"},
        {IDC_BUTTON_HEURISTIC_OPEN_SAVE, "Saves the current configuration"},
        {IDC_BUTTON_HEURISTIC_OPEN_LOAD, "Loads a configuration"},
        {IDC_BUTTON_HEURISTIC_OPEN_REMOVE, "Removes a configuration"},
    };
    for (const auto& [nID, pszText] : tips)
    {
        ToolTipRecord tool;
        ASSERT_TRUE(m_pDialog->GetToolTip()->GetTool(tool, m_pDialog->GetDlgItem(static_cast<int>(nID)), nID))
            << pszText;
        EXPECT_EQ(tool.strText, pszText);
    }
}

TEST_F(HeuristicOpenDialogTest, SuggestionAndConfigurationButtonsShowIconsInPlaceOfTexts)
{
    for (const UINT nID :
         {IDC_BUTTON_SUGGEST_HEADER_SIZE, IDC_BUTTON_SUGGEST_NUM_COLS_AND_ROWS, IDC_BUTTON_SUGGEST_NUM_IMAGES,
          IDC_BUTTON_SUGGEST_NUM_POINTS, IDC_BUTTON_SUGGEST_NUM_LINES, IDC_BUTTON_HEURISTIC_OPEN_LOAD,
          IDC_BUTTON_HEURISTIC_OPEN_SAVE, IDC_BUTTON_HEURISTIC_OPEN_REMOVE})
    {
        CWnd* pButton = m_pDialog->GetDlgItem(static_cast<int>(nID));
        ASSERT_NE(pButton, nullptr) << nID;
        EXPECT_NE(pButton->SendMessage(BM_GETIMAGE, IMAGE_ICON), 0) << nID;
        CString strText;
        pButton->GetWindowText(strText);
        EXPECT_TRUE(strText.IsEmpty()) << nID << ": " << strText.GetString();
    }
    // "Suggest all" keeps its words.
    CString strText;
    m_pDialog->GetDlgItem(IDC_BUTTON_SUGGEST)->GetWindowText(strText);
    EXPECT_EQ(strText, "Suggest all");
}

TEST_F(HeuristicOpenDialogTest, TheAdvancedPanelFoldsForCurvesAndTheButtonsBelowFollow)
{
    m_pDialog->ShowWindow(SW_SHOW);
    for (int i = 0; i < 50 && !m_pDialog->IsLayoutDone(); ++i)
    {
        m_pDialog->Invalidate(TRUE);
        PumpNextMessages(100);
    }
    ASSERT_TRUE(m_pDialog->IsLayoutDone());
    const auto top = [this](UINT nID)
    { return GetRectInParent(m_pDialog->GetDlgItem(static_cast<int>(nID))).top; };
    const auto shown = [this](UINT nID)
    { return m_pDialog->GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE; };
    EXPECT_TRUE(m_pDialog->IsPanelExpanded(IDC_STATIC_HEURISTIC_ADVANCED));
    EXPECT_TRUE(shown(IDC_TAB_HEURISTIC));
    const int nLoadTop = top(IDOK);
    const int nPreviewTop = top(IDC_BUTTON_PREVIEW);

    Choose(IDC_RADIO_CURVE, {IDC_RADIO_IMAGE, IDC_RADIO_CURVE});
    EXPECT_FALSE(m_pDialog->IsPanelExpanded(IDC_STATIC_HEURISTIC_ADVANCED));
    EXPECT_FALSE(shown(IDC_TAB_HEURISTIC));
    EXPECT_LT(top(IDOK), nLoadTop);
    EXPECT_TRUE(shown(IDOK));
    EXPECT_EQ(top(IDC_BUTTON_PREVIEW), nPreviewTop);
    EXPECT_TRUE(shown(IDC_BUTTON_PREVIEW));

    Choose(IDC_RADIO_IMAGE, {IDC_RADIO_IMAGE, IDC_RADIO_CURVE});
    EXPECT_TRUE(m_pDialog->IsPanelExpanded(IDC_STATIC_HEURISTIC_ADVANCED));
    EXPECT_TRUE(shown(IDC_TAB_HEURISTIC));
    // The page in front shows again with its tab.
    const CWnd* pDefault = m_pDialog->GetPage(0)->GetDlgItem(IDC_CHECK_HEURISTIC_USE_DEFAULT);
    ASSERT_NE(pDefault, nullptr);
    EXPECT_TRUE(m_pDialog->GetPage(0)->IsWindowVisible());
    EXPECT_TRUE(pDefault->IsWindowVisible());
    EXPECT_EQ(top(IDOK), nLoadTop);
}

TEST_F(HeuristicOpenDialogTest, SingleSuggestionsDivideTheDataAndNeverByLessThanOne)
{
    m_pDialog->SelectFile(m_folder.WriteFile("data.bin", std::string(8 * 64 * 64 + 10, '\x11')).c_str());
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_HEADER_SIZE)->SetValue(10);
    Choose(IDC_RADIO_FLOAT64, TYPES);
    Click(IDC_BUTTON_SUGGEST_NUM_COLS_AND_ROWS);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_COLUMNS), 64.0);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_COLUMNS)->SetValue(32);
    Click(IDC_BUTTON_SUGGEST_NUM_IMAGES);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_IMAGES), 2.0);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_HEADER_SIZE)->SetValue(0);
    Click(IDC_BUTTON_SUGGEST_HEADER_SIZE);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), 10.0);
    // No images: the square side has nothing to divide by and the edits stay.
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_IMAGES)->SetValue(0);
    EXPECT_EQ(m_pDialog->SuggestSquareSide(true), 0);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_COLUMNS), 32.0);
    // A layout larger than the file leaves the header.
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_IMAGES)->SetValue(100);
    Click(IDC_BUTTON_SUGGEST_HEADER_SIZE);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), 10.0);
}

TEST_F(HeuristicOpenDialogTest, SuggestionsOverCountsNoFileHoldsStayWithinTheFile)
{
    // A float64 NaN first, then data: 8 x 64 x 64 + 10 bytes.
    std::string bytes("\0\0\0\0\0\0\xF8\x7F", 8);
    bytes += std::string(8 * 64 * 64 + 2, '\x11');
    m_pDialog->SelectFile(m_folder.WriteFile("data.bin", bytes).c_str());
    Choose(IDC_RADIO_FLOAT64, TYPES);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_HEADER_SIZE)->SetValue(10);
    for (const CDialogHeuristicOpen::Edit_e eEdit :
         {CDialogHeuristicOpen::EDIT_COLUMNS, CDialogHeuristicOpen::EDIT_ROWS,
          CDialogHeuristicOpen::EDIT_IMAGES})
        m_pDialog->GetEdit(eEdit)->SetValue(999999999999.0);
    // Their bytes pass what 64 bits hold: no header before them, no image of them.
    Click(IDC_BUTTON_SUGGEST_HEADER_SIZE);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), 10.0);
    Click(IDC_BUTTON_SUGGEST_NUM_IMAGES);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_IMAGES), 0.0);
    // A count the file gives as no number leaves the square side alone.
    CDialogHeuristicAdvancedParameterPage* pImages = m_pDialog->GetPage(HEURISTIC_FIELD_IMAGES);
    ASSERT_NE(pImages, nullptr);
    pImages->SetSpec(0, RAW_DATA_FLOAT64, false);
    EXPECT_EQ(m_pDialog->SuggestSquareSide(true), 0);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_COLUMNS), 999999999999.0);
    pImages->SetSpec(-1, RAW_DATA_FLOAT64, false);
    // Curves of as many lines and curves: no points, and as many points: no lines.
    Choose(IDC_RADIO_CURVE, {IDC_RADIO_IMAGE, IDC_RADIO_CURVE});
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_IMAGES)->SetValue(999999999999.0);
    Click(IDC_BUTTON_SUGGEST_NUM_POINTS);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_COLUMNS), 0.0);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_COLUMNS)->SetValue(999999999999.0);
    Click(IDC_BUTTON_SUGGEST_NUM_LINES);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_ROWS), 0.0);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_ROWS)->SetValue(999999999999.0);
    Click(IDC_BUTTON_SUGGEST_HEADER_SIZE);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), 10.0);
}

TEST_F(HeuristicOpenDialogTest, TextTypesTakeTheWholeFileAsOneImage)
{
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_HEADER_SIZE)->SetValue(40);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_IMAGES)->SetValue(3);
    Choose(IDC_RADIO_ASCII, TYPES);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), 0.0);
    EXPECT_TRUE(Enabled(IDC_EDIT_HEADER_SIZE));
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_IMAGES), 1.0);
    EXPECT_FALSE(Enabled(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES));
    EXPECT_FALSE(Enabled(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS));
    EXPECT_FALSE(Enabled(IDC_CHECK_BIG_ENDIAN));
    EXPECT_FALSE(Enabled(IDC_BUTTON_SUGGEST));
    EXPECT_TRUE(Enabled(IDC_RADIO_ASCII_RAW));
    EXPECT_EQ(m_pDialog->GetDataType(), HEURISTIC_TEXT_MATRIX);
    Choose(IDC_RADIO_ASCII_RAW, {IDC_RADIO_ASCII_MATRIX, IDC_RADIO_ASCII_XYZ, IDC_RADIO_ASCII_RAW});
    EXPECT_TRUE(Enabled(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS));
    EXPECT_EQ(m_pDialog->GetDataType(), HEURISTIC_TEXT_RAW);
    // Back to stored numbers: everything is enabled again but the text layouts.
    Choose(IDC_RADIO_FLOAT32, TYPES);
    EXPECT_TRUE(Enabled(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES));
    EXPECT_FALSE(Enabled(IDC_RADIO_ASCII_RAW));
    EXPECT_FALSE(Enabled(IDC_CHECK_UNSIGNED));
    Choose(IDC_RADIO_INT32, TYPES);
    EXPECT_TRUE(Enabled(IDC_CHECK_UNSIGNED));
}

TEST_F(HeuristicOpenDialogTest, ThePreviewIndexWrapsAroundTheImagesAndTypedIndexesAreCapped)
{
    // Three 2 x 2 images of 16-bit values.
    std::string bytes;
    for (int i = 0; i < 12; ++i)
        bytes += std::string{static_cast<char>(i), '\0'};
    m_pDialog->SetDlgItemText(IDC_EDIT_FILE_NAME, m_folder.WriteFile("three.bin", bytes).c_str());
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_HEADER_SIZE)->SetValue(0);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_COLUMNS)->SetValue(2);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_ROWS)->SetValue(2);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_IMAGES)->SetValue(3);
    Click(IDC_BUTTON_DECREASE_IMAGE_INDEX);
    EXPECT_EQ(m_pDialog->GetPreviewIndex(), 2);
    ASSERT_NE(m_pDialog->GetPreviewGraph(), nullptr);
    Click(IDC_BUTTON_INCREASE_IMAGE_INDEX);
    EXPECT_EQ(m_pDialog->GetPreviewIndex(), 0);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_INDEX), 0.0);
    // The edit tells the dialog of the change itself.
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_INDEX)->SetValue(7);
    EXPECT_EQ(m_pDialog->GetPreviewIndex(), 2);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_INDEX), 2.0);
    // A file that cannot be opened shows no preview.
    m_pDialog->SetDlgItemText(IDC_EDIT_FILE_NAME, (m_folder.Path() / "missing.bin").string().c_str());
    Click(IDC_BUTTON_PREVIEW);
    EXPECT_EQ(m_pDialog->GetPreviewGraph(), nullptr);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back().Find("Could not open the file "), 0);
}

TEST_F(HeuristicOpenDialogTest, AnAdvancedPageTakesItsValueFromTheFile)
{
    CDialogHeuristicAdvancedParameterPage* pRows = m_pDialog->GetPage(HEURISTIC_FIELD_ROWS);
    ASSERT_NE(pRows, nullptr);
    EXPECT_EQ(pRows->GetName(), "# rows");
    EXPECT_FALSE(pRows->IsFileValue());
    const HeuristicFieldSpec_t fresh = pRows->GetSpec();
    EXPECT_EQ(fresh.iOffset, 0);
    EXPECT_EQ(fresh.iDataType, 1);
    EXPECT_FALSE(fresh.bBigEndian);
    pRows->SetSpec(-1, 3, true);
    EXPECT_FALSE(pRows->IsFileValue());
    EXPECT_EQ(pRows->GetSpec().iDataType, RAW_DATA_FLOAT32);
    EXPECT_TRUE(pRows->GetSpec().bBigEndian);
    for (const UINT nID : {IDC_EDIT_HEURISTIC_ADV_OFFSET, IDC_COMBO_HEURISTIC_ADV_TYPE,
                           IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN})
        EXPECT_FALSE(pRows->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled()) << nID;
    // The rows at offset 4, big-endian 16 bits.
    m_pDialog->SetDlgItemText(IDC_EDIT_FILE_NAME,
                              m_folder.WriteFile("rows.bin", std::string("\0\0\0\0\x01\0", 6)).c_str());
    pRows->SetSpec(4, 1, true);
    EXPECT_TRUE(pRows->IsFileValue());
    EXPECT_EQ(m_pDialog->GetFieldValue("# rows"), 256.0);
    EXPECT_TRUE(pRows->GetDlgItem(IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN)->IsWindowEnabled());
    // One byte has no byte order.
    auto* pTypes = dynamic_cast<CComboBox*>(pRows->GetDlgItem(IDC_COMBO_HEURISTIC_ADV_TYPE));
    ASSERT_NE(pTypes, nullptr);
    pTypes->SetCurSel(0);
    pRows->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_HEURISTIC_ADV_TYPE, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pTypes->GetSafeHwnd()));
    EXPECT_FALSE(pRows->GetDlgItem(IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN)->IsWindowEnabled());
    EXPECT_TRUE(pRows->GetSpec().bBigEndian);
    // Past the end of the file the value is 0; other names are 0 too.
    pRows->SetSpec(100, 1, true);
    EXPECT_EQ(m_pDialog->GetFieldValue("# rows"), 0.0);
    EXPECT_EQ(m_pDialog->GetFieldValue("Columns"), 0.0);
    EXPECT_EQ(m_pDialog->GetFieldValue("# columns"), 1.0);
}

TEST_F(HeuristicOpenDialogTest, ASavedLayoutLoadsBackIntoTheControls)
{
    CParametersFile settings;
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_ROWS)->SetValue(128);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_COLUMNS)->SetValue(64);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_IMAGES)->SetValue(2);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_HEADER_SIZE)->SetValue(512);
    m_pDialog->CheckDlgButton(IDC_CHECK_FIXED_HEADER_SIZE, 1);
    Choose(IDC_RADIO_INT32, TYPES);
    m_pDialog->CheckDlgButton(IDC_CHECK_BIG_ENDIAN, 1);
    m_pDialog->CheckDlgButton(IDC_CHECK_INVERTY, 1);
    m_pDialog->GetPage(HEURISTIC_FIELD_IMAGES)->SetSpec(8, 2, true);
    m_pDialog->SaveConfiguration("Layout", &settings);
    EXPECT_EQ(settings.GetString("Layout", "# rows offset"), "Unknown");
    EXPECT_EQ(settings.GetString("Layout", "# images offset"), "8");
    EXPECT_EQ(settings.GetString("Layout", "# images data type"), "2");
    EXPECT_EQ(settings.GetString("Layout", "Fixed header size"), "512");
    HeuristicConfiguration_t config;
    LoadConfiguration(&settings, "Layout", &config);
    EXPECT_EQ(config.iDataType, RAW_DATA_INT32);
    EXPECT_TRUE(config.bBigEndian);
    EXPECT_TRUE(config.bInvertY);
    EXPECT_FALSE(config.bInvertX);
    EXPECT_EQ(config.nFixedRows, 128);
    EXPECT_TRUE(config.specs[HEURISTIC_FIELD_IMAGES].IsActive());

    // Another layout shown, then the saved one loaded back.
    Choose(IDC_RADIO_FLOAT64, TYPES);
    m_pDialog->CheckDlgButton(IDC_CHECK_FIXED_HEADER_SIZE, 0);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_ROWS)->SetValue(1);
    m_pDialog->GetPage(HEURISTIC_FIELD_IMAGES)->SetSpec(-1, 1, false);
    m_pDialog->ShowConfiguration(config);
    EXPECT_EQ(m_pDialog->GetDataType(), RAW_DATA_INT32);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_ROWS), 128.0);
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), 512.0);
    EXPECT_EQ(m_pDialog->IsDlgButtonChecked(IDC_CHECK_FIXED_HEADER_SIZE), 1u);
    EXPECT_TRUE(m_pDialog->GetPage(HEURISTIC_FIELD_IMAGES)->IsFileValue());

    // A curve layout saved over the name keeps the image keys it does not write.
    Choose(IDC_RADIO_CURVE, {IDC_RADIO_IMAGE, IDC_RADIO_CURVE});
    m_pDialog->SaveConfiguration("Layout", &settings);
    EXPECT_EQ(settings.GetString("Layout", "# images offset"), "8");
    LoadConfiguration(&settings, "Layout", &config);
    EXPECT_FALSE(config.bImage);
    EXPECT_EQ(config.nFixedImages, 0);
}

// A file is named: a layout saved with fixed numbers shows them, with the header the data leave
// when the header is not fixed; a layout without them takes the suggestions for the file.
TEST_F(HeuristicOpenDialogTest, ALayoutOfFixedNumbersLoadsThemWhateverTheSuggestionsForTheFile)
{
    // 100 x 80 values of 16 bits in 3 images behind 48 bytes, which the suggestions would see as
    // five images of 64 x 64.
    m_pDialog->SelectFile(
        m_folder.WriteFile("frames.bin", std::string(48 + 100 * 80 * 2 * 3, '\x11')).c_str());
    HeuristicConfiguration_t config;
    config.iDataType = RAW_DATA_INT16;
    config.bImage = true;
    config.nFixedColumns = 100;
    config.nFixedRows = 80;
    config.nFixedImages = 3;
    struct Case_t
    {
        bool bFixedNumbers;
        int iHeaderSize;
        double lfColumns, lfRows, lfImages, lfHeader;
    };
    const Case_t cases[] = {
        {true, 48, 100, 80, 3, 48},
        {true, -1, 100, 80, 3, 48},
        {false, 48, 64, 64, 5, 48},
    };
    for (const Case_t& c : cases)
    {
        m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_HEADER_SIZE)->SetValue(7);
        config.bFixedNumbers = c.bFixedNumbers;
        config.iHeaderSize = c.iHeaderSize;
        m_pDialog->ShowConfiguration(config);
        const std::string what = std::string(c.bFixedNumbers ? "fixed" : "suggested") + " numbers, header " +
                                 std::to_string(c.iHeaderSize);
        EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_COLUMNS), c.lfColumns) << what;
        EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_ROWS), c.lfRows) << what;
        EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_IMAGES), c.lfImages) << what;
        EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_HEADER_SIZE), c.lfHeader) << what;
    }
}

TEST_F(HeuristicOpenDialogTest, TheReadParametersOfBothKinds)
{
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_COLUMNS)->SetValue(10);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_ROWS)->SetValue(4);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_IMAGES)->SetValue(3);
    m_pDialog->GetEdit(CDialogHeuristicOpen::EDIT_X_AMPLITUDE)->SetValue(20);
    CHeuristicConfiguration parameters;
    m_pDialog->GetReadParameters(&parameters);
    EXPECT_TRUE(parameters.bImage);
    EXPECT_EQ(parameters.nColumns, 10);
    EXPECT_EQ(parameters.nRows, 4);
    EXPECT_EQ(parameters.nFrames, 3);
    EXPECT_EQ(parameters.lfXAmplitude, 20.0);
    EXPECT_EQ(parameters.zUnit, "nm");
    // The curve kind shows its own limits in the same edits and gives the image amplitudes back.
    Choose(IDC_RADIO_CURVE, {IDC_RADIO_IMAGE, IDC_RADIO_CURVE});
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_Y_AMPLITUDE), 0.0);
    m_pDialog->GetReadParameters(&parameters);
    EXPECT_FALSE(parameters.bImage);
    EXPECT_EQ(parameters.nPointsPerCurve, 10);
    EXPECT_EQ(parameters.nCurvesPerSet, 4);
    EXPECT_EQ(parameters.nSets, 3);
    EXPECT_EQ(parameters.lfXEnd, 1000.0);
    EXPECT_EQ(parameters.lfYMinimum, 0.0);
    Choose(IDC_RADIO_IMAGE, {IDC_RADIO_IMAGE, IDC_RADIO_CURVE});
    EXPECT_EQ(Value(CDialogHeuristicOpen::EDIT_X_AMPLITUDE), 20.0);
}
