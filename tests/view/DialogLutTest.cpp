#include <gtest/gtest.h>

#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/GraphDocumentsTest.h"
#include "common/MessageBoxRecorder.h"
#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "view/DialogLut.h"
#include "view/DialogLutMain.h"
#include "view/DialogLutMerge.h"
#include "view/LutSlopePicture.h"
#include "view/LutUndoHistory.h"
#include "view/STMView.h"

namespace
{
// The palette editor opened from the Screen menu of a 16 x 16 image window, with palette files in
// the program's palette folder.
class DialogLutTest : public GraphDocumentsTest
{
protected:
    void SetUp() override
    {
        GraphDocumentsTest::SetUp();
        m_pImage = OpenImage(16, 0, 0.0, 3.0, false);
        CDocument* pDoc = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        m_pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
        ASSERT_NE(m_pView, nullptr);
        m_folder = std::filesystem::path(m_pApp->GetLutPath().GetString());
        std::filesystem::create_directories(m_folder);
        RecordMessageBoxes(&m_arrMessages, &m_iAnswer);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetFileDialogTestHook({});
        SetFileDialogRunTestHook({});
        GraphDocumentsTest::TearDown();
    }
    // A red ramp palette file: red rising, green and blue 0.
    void WriteRedPalette(const char* pszName)
    {
        CSTMPalette red;
        for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
        {
            red.m_ppControlPoints[c].SetSize(2);
            red.m_ppControlPoints[c][0] = POINT{0, 255};
            red.m_ppControlPoints[c][1] = POINT{255, c == 0 ? 0 : 255};
            red.m_arrNumControlPoints[c] = 2;
        }
        red.Generate();
        ASSERT_TRUE(red.Save((m_folder / pszName).string().c_str()));
    }
    static void Click(CDialog* pDialog, int nID)
    {
        CWnd* pItem = pDialog->GetDlgItem(nID);
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pItem ? pItem->m_hWnd : nullptr));
    }
    static void Scroll(CDialog* pDialog, int nBarID, UINT nCode, int nPos = 0)
    {
        pDialog->SendMessage(WM_HSCROLL, MAKEWPARAM(nCode, nPos),
                             reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nBarID)->m_hWnd));
    }
    static int BarPosition(CDialog* pDialog, int nBarID)
    {
        auto* pBar = dynamic_cast<CScrollBar*>(pDialog->GetDlgItem(nBarID));
        return pBar ? pBar->GetScrollPos() : -1;
    }
    static bool IsEnabled(CDialog* pDialog, int nID) { return pDialog->GetDlgItem(nID)->IsWindowEnabled(); }
    // The editor from the Screen menu, the action run inside it, then the button that ends it.
    void Run(const std::function<void(CDialogLut*)>& action, int nEndID = IDC_LUT_OK)
    {
        bool bRan = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (auto* pLut = dynamic_cast<CDialogLut*>(pDialog))
                {
                    bRan = true;
                    action(pLut);
                    Click(pLut, nEndID);
                }
            });
        m_pView->SendMessage(WM_COMMAND, ID_SCREEN_LUT_SETTING);
        SetDialogTestHook({});
        EXPECT_TRUE(bRan);
    }
    CImageSTM* m_pImage = nullptr;
    CSTMView* m_pView = nullptr;
    std::filesystem::path m_folder;
    std::vector<CString> m_arrMessages;
    int m_iAnswer = IDOK;
};
} // namespace

TEST(DialogLutScaleTest, TheBarsMapBrightnessAndContrastOntoTheirPositions)
{
    const struct
    {
        double lfValue;
        int iPosition;
        bool bBrightness;
    } cases[] = {{-999.0, 0, true}, {999.0, 1000, true}, {0.0, 500, true},   {1.0, 500, false},
                 {0.01, 0, false},  {12.8, 1000, false}, {0.505, 250, false}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.lfValue);
        if (test.bBrightness)
        {
            EXPECT_EQ(CDialogLut::BrightnessToPosition(test.lfValue), test.iPosition);
            EXPECT_NEAR(CDialogLut::PositionToBrightness(test.iPosition), test.lfValue, 1e-3);
        }
        else
        {
            EXPECT_EQ(CDialogLut::ContrastToPosition(test.lfValue), test.iPosition);
            EXPECT_NEAR(CDialogLut::PositionToContrast(test.iPosition), test.lfValue, 1e-5);
        }
    }
}

TEST(LutUndoHistoryTest, BrightnessChangesInARowFoldIntoOneStepAndAnActiveIndexChangeRecordsNothing)
{
    CLutUndoHistory history;
    CLutUndoHistory::Kind_t brightness;
    brightness.bBrightness = true;
    LutEditState_t state;
    for (const double lfBefore : {0.0, 10.0, 20.0, 30.0})
    {
        state.lfBrightness = lfBefore;
        history.RecordUndo(state, brightness);
    }
    ASSERT_EQ(history.GetUndo().size(), 1u);
    EXPECT_EQ(history.GetUndo().back().lfBrightness, 0.0);

    CLutUndoHistory::Kind_t index;
    index.bIndex = true;
    LutEditState_t active;
    active.bIndexActive = true;
    active.iIndex = 7;
    CLutUndoHistory other;
    other.RecordUndo(active, index);
    EXPECT_FALSE(other.CanUndo());
    // A curve edit records its state.
    other.RecordUndo(active, {});
    EXPECT_EQ(other.GetUndo().size(), 1u);
}

TEST_F(DialogLutTest, OkGivesTheImageTheEditedPaletteAndCancelLeavesIt)
{
    const PALETTEENTRY before = m_pImage->GetPalette()->GetEntry(0);
    Run([](CDialogLut* pDialog) { Click(pDialog, IDC_BUTTON_INVERT_PALETTE); }, IDCANCEL);
    EXPECT_EQ(m_pImage->GetPalette()->GetEntry(0).peRed, before.peRed);
    Run(
        [](CDialogLut* pDialog)
        {
            Click(pDialog, IDC_BUTTON_INVERT_PALETTE);
            // The preview shows the inverted palette at once.
            EXPECT_EQ(pDialog->GetPreviewImage()->GetPalette()->GetEntry(0).peRed, 255);
        });
    EXPECT_EQ(m_pImage->GetPalette()->GetEntry(0).peRed, 255);
    EXPECT_EQ(m_pImage->GetPalette()->GetEntry(255).peRed, 0);
    EXPECT_FALSE(m_pImage->GetPalette()->m_bParticularIndex);
}

TEST_F(DialogLutTest, TheColourBarIsLabelledWithTheHeightsAtItsEndsUnderTheZScale)
{
    // Heights from low to high nm; the bottom label is the lowest height (0 for relative heights)
    // plus the Z scale offset, the top one the bottom plus the amplitude over the scale factor.
    const struct
    {
        double lfLow;
        double lfHigh;
        bool bRelative;
        double lfFactor;
        double lfOffset;
        const char* pszBottom;
        const char* pszTop;
    } cases[] = {
        {2.0, 5.0, false, 1.0, 0.0, "2.00 nm", "5.00 nm"},
        {2.0, 5.0, true, 1.0, 0.0, "0.00 nm", "3.00 nm"},
        {2.0, 5.0, false, 2.0, 1.0, "3.00 nm", "4.50 nm"},
        // A factor of 0 counts as 1.
        {2.0, 5.0, false, 0.0, 0.0, "2.00 nm", "5.00 nm"},
        // Both in the unit that suits the top: below a nanometre, angstroms.
        {0.2, 0.5, false, 1.0, 0.0, "2.00 \xC5", "5.00 \xC5"},
        {1500.0, 2500.0, false, 1.0, 0.0, "1.50 \xB5m", "2.50 \xB5m"},
        // A top of 0 takes the bottom's unit.
        {-3.0, 0.0, false, 1.0, 0.0, "-3.00 nm", "0.00 nm"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << test.lfLow << " .. " << test.lfHigh << " relative " << test.bRelative << " factor "
                     << test.lfFactor << " offset " << test.lfOffset);
        m_pImage = OpenImage(16, 0, test.lfLow, test.lfHigh, test.bRelative);
        m_pImage->SetZScaleFactor(test.lfFactor);
        m_pImage->SetZScaleOffset(test.lfOffset);
        m_pView = dynamic_cast<CSTMView*>(m_pApp->m_pDocTemplateSTM->GetDocuments().back()->GetFirstView());
        ASSERT_NE(m_pView, nullptr);
        CString bottom;
        CString top;
        Run(
            [&](CDialogLut* pDialog)
            {
                pDialog->GetDlgItemText(IDC_STATIC_Z_MIN, bottom);
                pDialog->GetDlgItemText(IDC_STATIC_Z_MAX, top);
            },
            IDCANCEL);
        EXPECT_EQ(bottom, test.pszBottom) << bottom.GetString();
        EXPECT_EQ(top, test.pszTop) << top.GetString();
    }
}

TEST_F(DialogLutTest, TheBrightnessBarMovedSeveralTimesIsUndoneInOneStepAndRedoneAgain)
{
    Run(
        [](CDialogLut* pDialog)
        {
            EXPECT_FALSE(IsEnabled(pDialog, IDC_BUTTON_UNDO));
            EXPECT_FALSE(IsEnabled(pDialog, IDC_BUTTON_REDO));
            for (int i = 0; i < 3; ++i)
                Scroll(pDialog, IDC_SCROLLBAR_BRIGHT, SB_PAGERIGHT);
            EXPECT_EQ(BarPosition(pDialog, IDC_SCROLLBAR_BRIGHT), 800);
            EXPECT_NEAR(pDialog->GetBrightnessEdit()->GetValue(), CDialogLut::PositionToBrightness(800),
                        1e-3);
            EXPECT_EQ(pDialog->GetHistory().GetUndo().size(), 1u);
            ASSERT_TRUE(IsEnabled(pDialog, IDC_BUTTON_UNDO));
            Click(pDialog, IDC_BUTTON_UNDO);
            EXPECT_EQ(pDialog->GetBrightnessEdit()->GetValue(), 0.0);
            EXPECT_EQ(BarPosition(pDialog, IDC_SCROLLBAR_BRIGHT), 500);
            EXPECT_FALSE(IsEnabled(pDialog, IDC_BUTTON_UNDO));
            ASSERT_TRUE(IsEnabled(pDialog, IDC_BUTTON_REDO));
            Click(pDialog, IDC_BUTTON_REDO);
            EXPECT_NEAR(pDialog->GetBrightnessEdit()->GetValue(), CDialogLut::PositionToBrightness(800),
                        1e-3);
            // A new edit after an undo empties the redo stack.
            Click(pDialog, IDC_BUTTON_UNDO);
            Scroll(pDialog, IDC_SCROLLBAR_CONTRAST, SB_PAGERIGHT);
            EXPECT_FALSE(IsEnabled(pDialog, IDC_BUTTON_REDO));
            EXPECT_FALSE(pDialog->GetHistory().CanRedo());
        });
}

TEST_F(DialogLutTest, InvertMovesAnActiveIndexToItsMirrorAndNegatesTheBrightness)
{
    Run(
        [](CDialogLut* pDialog)
        {
            Scroll(pDialog, IDC_SCROLLBAR_BRIGHT, SB_PAGERIGHT);
            const double lfBrightness = pDialog->GetBrightnessEdit()->GetValue();
            ASSERT_GT(lfBrightness, 0.0);
            pDialog->GetIndexEdit()->SetValue(10);
            pDialog->CheckDlgButton(IDC_CHECK_INDEX, BST_CHECKED);
            Click(pDialog, IDC_CHECK_INDEX);
            // The particular colour is painted into the result at index 10.
            EXPECT_EQ(pDialog->GetPalette()->GetColor(10), pDialog->GetParticularColor());
            Click(pDialog, IDC_BUTTON_INVERT_PALETTE);
            EXPECT_EQ(pDialog->GetIndexEdit()->GetValue(), 245);
            EXPECT_EQ(pDialog->IsDlgButtonChecked(IDC_CHECK_INDEX), BST_CHECKED);
            EXPECT_NEAR(pDialog->GetBrightnessEdit()->GetValue(), -lfBrightness, 2.0);
            // An index change of the active index records no step.
            const std::size_t steps = pDialog->GetHistory().GetUndo().size();
            pDialog->GetIndexEdit()->SetValue(200);
            EXPECT_EQ(pDialog->GetHistory().GetUndo().size(), steps);
        });
    ASSERT_TRUE(m_pImage->GetPalette()->m_bParticularIndex);
    EXPECT_EQ(m_pImage->GetPalette()->m_iParticularIndex, 200);
}

TEST_F(DialogLutTest, TheFolderListsPaletteExtensionsExactlyAndLoadingAFileEmptiesTheStacks)
{
    WriteRedPalette("a.lut");
    WriteRedPalette("b.Lut");
    WriteRedPalette("c.PAL");
    std::ofstream(m_folder / "bad.pal") << "not a palette at all";
    Run(
        [this](CDialogLut* pDialog)
        {
            CListBox* pList = pDialog->GetFileList();
            std::vector<CString> names;
            for (int i = 0; i < pList->GetCount(); ++i)
            {
                CString name;
                pList->GetText(i, name);
                names.push_back(name);
            }
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<CString>{"a.lut", "bad.pal", "c.PAL"}));
            Scroll(pDialog, IDC_SCROLLBAR_CONTRAST, SB_PAGERIGHT);
            ASSERT_TRUE(pDialog->GetHistory().CanUndo());
            const auto select = [&](const char* pszName)
            {
                for (int i = 0; i < pList->GetCount(); ++i)
                {
                    CString name;
                    pList->GetText(i, name);
                    if (name == pszName)
                        pList->SetCurSel(i);
                }
                pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_BOX, LBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(pList->m_hWnd));
            };
            select("a.lut");
            EXPECT_FALSE(pDialog->GetHistory().CanUndo());
            EXPECT_FALSE(IsEnabled(pDialog, IDC_BUTTON_UNDO));
            EXPECT_EQ(pDialog->GetContrastEdit()->GetValue(), 1.0);
            EXPECT_EQ(pDialog->GetPalette()->GetEntry(255).peRed, 255);
            EXPECT_EQ(pDialog->GetPalette()->GetEntry(255).peGreen, 0);
            // A file that is no palette changes nothing.
            select("bad.pal");
            ASSERT_FALSE(m_arrMessages.empty());
            EXPECT_EQ(m_arrMessages.back(), CDialogLut::MESSAGE_BAD_FILE);
            EXPECT_EQ(pDialog->GetPalette()->GetEntry(255).peGreen, 0);
        });
    EXPECT_EQ(m_pImage->GetPalette()->GetEntry(255).peRed, 255);
    EXPECT_EQ(m_pImage->GetPalette()->GetEntry(255).peGreen, 0);
}

TEST_F(DialogLutTest, SaveProposesThePalExtensionAndWritesTheResult)
{
    CString proposed;
    const std::filesystem::path saved = m_folder / "mine.pal";
    SetFileDialogTestHook(
        [&](const CFileDialog& dialog)
        {
            proposed = dialog.GetDefaultExtension();
            return CString(saved.string().c_str());
        });
    Run(
        [](CDialogLut* pDialog)
        {
            EXPECT_NE(pDialog->GetDlgItem(IDC_SAVE)->SendMessage(BM_GETIMAGE, IMAGE_ICON), 0)
                << "Save shows no disk";
            Click(pDialog, IDC_BUTTON_INVERT_PALETTE);
            Click(pDialog, IDC_SAVE);
            // The new file is listed.
            EXPECT_EQ(pDialog->GetFileList()->GetCount(), 1);
        },
        IDCANCEL);
    EXPECT_EQ(proposed, "pal");
    CSTMPalette read;
    ASSERT_TRUE(read.Load(saved.string().c_str()));
    EXPECT_EQ(read.GetEntry(0).peRed, 255);
}

TEST_F(DialogLutTest, WithoutAPaletteTheEditorSaysSoAndStartsFromTheGreyRamp)
{
    CDialogLut dialog(nullptr, nullptr, CDialogLut::KIND_BROWSER);
    dialog.InitPalettes(nullptr);
    ASSERT_FALSE(m_arrMessages.empty());
    EXPECT_EQ(m_arrMessages.back(), CDialogLut::MESSAGE_NO_PALETTE);
    EXPECT_EQ(dialog.GetPalette()->GetEntry(100).peGreen, 100);
}

TEST(DialogLutMergeTest, TheFirstPaletteTakesTheShareLeftByThePercentage)
{
    CSTMPalette grey;
    CSTMPalette inverted;
    inverted.Invert();
    const struct
    {
        int iPercentage;
        int iBoundary;
    } cases[] = {{0, 256}, {25, 192}, {50, 128}, {100, 0}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.iPercentage);
        const auto pMerged = CDialogLutMerge::MergePalettes(grey, &inverted, test.iPercentage);
        if (test.iBoundary == 256)
            EXPECT_TRUE(pMerged->IsSamePalette(&grey));
        else if (test.iBoundary == 0)
            EXPECT_TRUE(pMerged->IsSamePalette(&inverted));
        else
        {
            // The grey ramp compressed into 0 .. b - 1, then the inverted one from white down.
            EXPECT_EQ(pMerged->GetEntry(0).peRed, 0);
            EXPECT_NEAR(pMerged->GetEntry(test.iBoundary - 1).peRed, 255, 3);
            EXPECT_NEAR(pMerged->GetEntry(test.iBoundary).peRed, 255, 3);
            EXPECT_NEAR(pMerged->GetEntry(255).peRed, 0, 3);
        }
    }
    // Without a second palette the merge is the first one.
    EXPECT_TRUE(CDialogLutMerge::MergePalettes(grey, nullptr, 50)->IsSamePalette(&grey));
}

// Two palettes of 200 points a channel merge into 400: the first 256 are kept, the first
// palette's 200 and the second's first 56, and the merged palette is made from them.
TEST(DialogLutMergeTest, AMergedChannelOfMoreThan256PointsKeepsTheFirst256)
{
    constexpr int POINTS = 200;
    const auto steps = [](int iLevel)
    {
        CSTMPalette palette;
        for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
        {
            palette.m_ppControlPoints[c].RemoveAll();
            for (int k = 0; k < POINTS; ++k)
                palette.m_ppControlPoints[c].Add(POINT{k * 255 / (POINTS - 1), iLevel});
            palette.m_arrNumControlPoints[c] = POINTS;
        }
        palette.Generate();
        return palette;
    };
    const CSTMPalette dark = steps(10);
    const CSTMPalette light = steps(240);
    const auto pMerged = CDialogLutMerge::MergePalettes(dark, &light, 50);
    for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
    {
        SCOPED_TRACE(c);
        ASSERT_EQ(pMerged->m_arrNumControlPoints[c], CSTMPalette::MAX_CONTROL_POINTS);
        ASSERT_EQ(pMerged->m_ppControlPoints[c].GetSize(), CSTMPalette::MAX_CONTROL_POINTS);
        EXPECT_EQ(pMerged->m_ppControlPoints[c][POINTS - 1].y, 10);
        EXPECT_EQ(pMerged->m_ppControlPoints[c][POINTS].x, 128);
        EXPECT_EQ(pMerged->m_ppControlPoints[c][POINTS].y, 240);
    }
    // Levels count down from white; past the last point kept (the second's 56th, at 163) no
    // point covers the entries, which then show as a channel without points.
    EXPECT_EQ(pMerged->GetEntry(0).peRed, 255 - 10);
    EXPECT_EQ(pMerged->GetEntry(140).peRed, 255 - 240);
    EXPECT_EQ(pMerged->GetEntry(200).peRed, 0);
}

TEST_F(DialogLutTest, TheMergeDialogSavesUnderANameEndingInLutAndAsksBeforeOverwriting)
{
    WriteRedPalette("red.lut");
    const auto runMerge = [this](const char* pszName)
    {
        SetDialogTestHook(
            [pszName](CDialog* pDialog)
            {
                if (auto* pMerge = dynamic_cast<CDialogLutMerge*>(pDialog))
                {
                    EXPECT_EQ(pMerge->GetPercentage(), 50);
                    ASSERT_NE(pMerge->GetSecondPalette(), nullptr);
                    pMerge->SetDlgItemText(IDC_TEXT_NAME, pszName);
                    Click(pMerge, IDOK);
                    // A refused overwrite keeps the dialog open.
                    if (pMerge->GetSafeHwnd() && pMerge->IsWindowVisible())
                        Click(pMerge, IDCANCEL);
                }
                else if (auto* pLut = dynamic_cast<CDialogLut*>(pDialog))
                {
                    Click(pLut, IDC_BUTTON_MERGE_LUT);
                    Click(pLut, IDCANCEL);
                }
            });
        m_pView->SendMessage(WM_COMMAND, ID_SCREEN_LUT_SETTING);
        SetDialogTestHook({});
    };
    runMerge("joined");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "joined.lut"));
    runMerge("kept.LUT.old");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "kept.LUT.old"));
    ASSERT_FALSE(m_arrMessages.empty());
    EXPECT_EQ(m_arrMessages.back(), "New palette 'kept.LUT.old' created.\n");
    // An existing name: No keeps the file as it was.
    m_arrMessages.clear();
    m_iAnswer = IDNO;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(m_folder / "joined.lut", old);
    runMerge("joined.lut");
    ASSERT_FALSE(m_arrMessages.empty());
    EXPECT_EQ(m_arrMessages.front(), CDialogLutMerge::QUESTION_OVERWRITE);
    EXPECT_EQ(std::filesystem::last_write_time(m_folder / "joined.lut"), old);
}

// A palette that cannot be written (its name is a folder's) is said so with its path: the editor
// lists no new file, and the merge dialog announces nothing and stays open for another name.
TEST_F(DialogLutTest, AFailedSaveSaysItCannotSaveAndTheMergeDialogStaysOpen)
{
    WriteRedPalette("red.lut");
    const std::filesystem::path blocked = m_folder / "blocked.lut";
    std::filesystem::create_directories(blocked);
    const CString expected = "Cannot save " + CString(blocked.string().c_str());
    SetFileDialogTestHook([&](const CFileDialog&) { return CString(blocked.string().c_str()); });
    Run(
        [](CDialogLut* pDialog)
        {
            Click(pDialog, IDC_SAVE);
            EXPECT_EQ(pDialog->GetFileList()->GetCount(), 1) << "only red.lut";
        },
        IDCANCEL);
    ASSERT_FALSE(m_arrMessages.empty());
    EXPECT_EQ(m_arrMessages.back(), expected);

    m_arrMessages.clear();
    m_iAnswer = IDYES;
    bool bStayedOpen = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (auto* pMerge = dynamic_cast<CDialogLutMerge*>(pDialog))
            {
                pMerge->SetDlgItemText(IDC_TEXT_NAME, "blocked");
                Click(pMerge, IDOK);
                bStayedOpen = pMerge->GetSafeHwnd() && pMerge->IsWindowVisible();
                if (bStayedOpen)
                    Click(pMerge, IDCANCEL);
            }
            else if (auto* pLut = dynamic_cast<CDialogLut*>(pDialog))
            {
                Click(pLut, IDC_BUTTON_MERGE_LUT);
                Click(pLut, IDCANCEL);
            }
        });
    m_pView->SendMessage(WM_COMMAND, ID_SCREEN_LUT_SETTING);
    SetDialogTestHook({});
    EXPECT_TRUE(bStayedOpen);
    // The overwrite question for the existing name, answered Yes, then the failure.
    EXPECT_EQ(m_arrMessages, (std::vector<CString>{CDialogLutMerge::QUESTION_OVERWRITE, expected}));
}

// A folder without palettes leaves nothing to merge: the merged palette is the editor's own and OK
// writes no file.
TEST_F(DialogLutTest, WithoutASecondPaletteTheMergeIsTheFirstAndOkSavesNothing)
{
    WriteRedPalette("red.lut");
    const std::filesystem::path empty = m_folder / "empty";
    std::filesystem::create_directories(empty);
    SetFolderBrowserTestHook([&](const FolderBrowserState_t&) { return CString(empty.string().c_str()); });
    bool bMerged = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (auto* pMerge = dynamic_cast<CDialogLutMerge*>(pDialog))
            {
                Click(pMerge, IDC_LOAD);
                EXPECT_EQ(pMerge->GetSecondPalette(), nullptr);
                ASSERT_NE(pMerge->GetMergedPalette(), nullptr);
                bMerged = pMerge->GetMergedPalette()->IsSamePalette(m_pImage->GetPalette());
                pMerge->SetDlgItemText(IDC_TEXT_NAME, "nothing");
                Click(pMerge, IDOK);
                if (pMerge->GetSafeHwnd() && pMerge->IsWindowVisible())
                    Click(pMerge, IDCANCEL);
            }
            else if (auto* pLut = dynamic_cast<CDialogLut*>(pDialog))
            {
                Click(pLut, IDC_BUTTON_MERGE_LUT);
                Click(pLut, IDCANCEL);
            }
        });
    m_pView->SendMessage(WM_COMMAND, ID_SCREEN_LUT_SETTING);
    SetDialogTestHook({});
    SetFolderBrowserTestHook({});
    EXPECT_TRUE(bMerged) << "the merged palette is not the editor's";
    EXPECT_EQ(m_arrMessages, std::vector<CString>{CDialogLutMerge::MESSAGE_BAD_FILE});
    EXPECT_FALSE(std::filesystem::exists(empty / "nothing.lut"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "nothing.lut"));
}

TEST_F(DialogLutTest, ThePaletteFileDialogLoadsTheChosenFileOnceWhetherOrNotItWasApplied)
{
    WriteRedPalette("a.lut");
    WriteRedPalette("b.lut");
    const CString a = "a.lut";
    const struct
    {
        const char* pszName;
        CString applied;
        CString chosen;
        int iLoads;
    } cases[] = {{"OK alone", "", a, 1},
                 {"Apply, then OK on the same file", a, a, 1},
                 {"Apply, then OK on another file", a, "b.lut", 2}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CDialogLutMain dialog(m_pView);
        dialog.m_strInitialDir = m_folder.string().c_str();
        dialog.SetInitialPalette(m_pImage->GetPalette());
        SetFileDialogRunTestHook(
            [&test](CFileDialog* pDialog)
            {
                CWnd* pBox = pDialog->GetFileDialogWindow()->GetDlgItem(FILE_DIALOG_NAME_BOX);
                ASSERT_NE(pBox, nullptr);
                if (!test.applied.IsEmpty())
                {
                    pBox->SetWindowText(test.applied);
                    pDialog->SendMessage(WM_COMMAND, ID_APPLY);
                    // The next name is typed into the focused box, as a person types it.
                    pDialog->GetFileDialogWindow()->GetWidget()->activateWindow();
                    PumpPendingMessages();
                    pBox->SetFocus();
                }
                pBox->SetWindowText(test.chosen);
                pDialog->EndFileDialog(TRUE);
            });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        SetFileDialogRunTestHook({});
        EXPECT_EQ(dialog.GetLoadCount(), test.iLoads);
        EXPECT_EQ(dialog.GetPathName(), CString((m_folder / test.chosen.GetString()).string().c_str()));
        ASSERT_NE(dialog.GetSelectedPalette(), nullptr);
        EXPECT_EQ(dialog.GetSelectedPalette()->GetEntry(255).peGreen, 0);
    }
    // Without a palette it says so and shows the grey ramp.
    CDialogLutMain bare(m_pView);
    bare.SetInitialPalette(nullptr);
    ASSERT_FALSE(m_arrMessages.empty());
    EXPECT_EQ(m_arrMessages.back(), CDialogLutMain::MESSAGE_NO_PALETTE);
    EXPECT_EQ(bare.GetSelectedPalette()->GetEntry(77).peBlue, 77);
}

TEST_F(DialogLutTest, ACurveEditFoldsTheBrightnessInAndIsUndoneAndRedone)
{
    Run(
        [](CDialogLut* pDialog)
        {
            Scroll(pDialog, IDC_SCROLLBAR_BRIGHT, SB_PAGERIGHT);
            ASSERT_GT(pDialog->GetBrightnessEdit()->GetValue(), 0.0);
            const PALETTEENTRY brightened = pDialog->GetPalette()->GetEntry(100);
            CButtonLUTCreation* pCurves = pDialog->GetCurveEditor();
            ASSERT_EQ(pCurves->SelectChannel(CSTMPalette::CHANNEL_RED, false), CSTMPalette::CHANNEL_RED);
            // The curve editor edits the result, so the brightness is in its points.
            pDialog->RecordCurveUndo(*pCurves->GetPalette());
            pCurves->AddOrMovePoint(128, 255, false);
            pCurves->CommitChannel(true);
            EXPECT_EQ(pDialog->GetBrightnessEdit()->GetValue(), 0.0);
            EXPECT_EQ(pDialog->GetContrastEdit()->GetValue(), 1.0);
            EXPECT_EQ(BarPosition(pDialog, IDC_SCROLLBAR_BRIGHT), 500);
            EXPECT_EQ(pDialog->GetPalette()->GetEntry(100).peGreen, brightened.peGreen);
            EXPECT_EQ(pDialog->GetPalette()->GetEntry(128).peRed, 0);
            const PALETTEENTRY edited = pDialog->GetPalette()->GetEntry(128);
            ASSERT_TRUE(IsEnabled(pDialog, IDC_BUTTON_UNDO));
            Click(pDialog, IDC_BUTTON_UNDO);
            EXPECT_NE(pDialog->GetPalette()->GetEntry(128).peRed, edited.peRed);
            Click(pDialog, IDC_BUTTON_REDO);
            EXPECT_EQ(pDialog->GetPalette()->GetEntry(128).peRed, edited.peRed);
        },
        IDCANCEL);
}

// The pictures beside Smooth, Automatic and Zero: a curve with its control points or its end
// slope, in grey while smoothing is off.
TEST_F(DialogLutTest, TheSmoothingPicturesShowTheirCurveAndGreyWhileSmoothingIsOff)
{
    Run(
        [](CDialogLut* pDialog)
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap bitmap;
            bitmap.CreateCompatibleBitmap(&dc, 64, 64);
            CBitmap* pOld = dc.SelectObject(&bitmap);
            const auto count = [&](int nID, COLORREF colour)
            {
                auto* pPicture = dynamic_cast<CLutSlopePicture*>(pDialog->GetDlgItem(nID));
                if (!pPicture)
                    return -1;
                dc.FillSolidRect(0, 0, 64, 64, RGB(255, 255, 255));
                DRAWITEMSTRUCT item{};
                item.hDC = dc.GetSafeHdc();
                pPicture->DrawItem(&item);
                int n = 0;
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        n += dc.GetPixel(x, y) == colour ? 1 : 0;
                return n;
            };
            for (const int nID : {IDC_IC_SMOOTH, IDC_IC_AUTO, IDC_IC_ZERO})
            {
                SCOPED_TRACE(nID);
                // Smoothing starts off: grey only.
                EXPECT_GT(count(nID, CLutSlopePicture::DISABLED_COLOUR), 0);
                EXPECT_EQ(count(nID, CLutSlopePicture::CURVE_COLOUR), 0);
                pDialog->GetDlgItem(nID)->EnableWindow(TRUE);
                EXPECT_GT(count(nID, CLutSlopePicture::CURVE_COLOUR), 0);
                EXPECT_GT(count(nID, CLutSlopePicture::SLOPE_COLOUR), 0);
            }
            dc.SelectObject(pOld);
        },
        IDCANCEL);
}
