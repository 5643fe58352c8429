#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/ProcessLogTest.h"
#include "controls/NumericEdit.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "process/DialogRemoveLines.h"
#include "process/FilterDialogTest.h"
#include "process/FilterTestImages.h"
#include "process/GraphProcessRemoveLines.h"
#include "resources/Resource.h"

namespace
{
_RemoveLinesInfo_t Block(int firstRow, int rows, int firstColumn, int columns, bool bAverage)
{
    _RemoveLinesInfo_t block;
    block.iFirstRow = firstRow;
    block.iNumRows = rows;
    block.iFirstColumn = firstColumn;
    block.iNumColumns = columns;
    block.bAverage = bAverage ? TRUE : FALSE;
    return block;
}

// Row r of the image holds the r-th value everywhere.
std::unique_ptr<CImageSTM> Rows(const std::vector<double>& values, int columns = 3)
{
    return MakeFilterImage(static_cast<int>(values.size()), columns,
                           [&values](int r, int) { return values[r]; });
}

std::unique_ptr<CImageSTM> RemoveLines(CGraph* pInput, std::initializer_list<_RemoveLinesInfo_t> blocks)
{
    CArray<_RemoveLinesInfo_t> arrLines;
    for (const _RemoveLinesInfo_t& block : blocks)
        arrLines.Add(block);
    CGraphProcessRemoveLines process(arrLines);
    CGraph* pOutput = nullptr;
    process.Run(pInput, &pOutput, false);
    return std::unique_ptr<CImageSTM>(dynamic_cast<CImageSTM*>(pOutput));
}

std::vector<double> Column(const CImageSTM& image, int column)
{
    std::vector<double> values;
    for (int r = 0; r < image.GetRows(); ++r)
        values.push_back(image.m_mxData[r][column]);
    return values;
}

using RemoveLinesTest = ProcessLogTest;
} // namespace

TEST_F(RemoveLinesTest, BlocksAreZeroedOrBlendedFromTheRowsAround)
{
    struct Case_t
    {
        const char* pszWhat;
        std::vector<double> rows;
        _RemoveLinesInfo_t block;
        std::vector<double> expected;
    };
    const Case_t cases[] = {
        {"one row between 10 and 20", {10, 99, 20}, Block(1, 1, 0, 3, true), {10, 10, 20}},
        {"two rows between 10 and 20", {10, 99, 98, 20}, Block(1, 2, 0, 3, true), {10, 10, 15, 20}},
        {"first rows take the row above", {99, 98, 7, 1}, Block(0, 2, 0, 3, true), {7, 7, 7, 1}},
        {"last rows take the row below", {1, 7, 99, 98}, Block(2, 2, 0, 3, true), {1, 7, 7, 7}},
        {"zeroed", {1, 2, 3, 4, 5}, Block(1, 3, 0, 3, false), {1, 0, 0, 0, 5}},
        {"every row has no neighbour", {1, 2}, Block(0, 2, 0, 3, true), {1, 2}},
        {"past the last row: skipped", {1, 2, 3}, Block(2, 2, 0, 3, false), {1, 2, 3}},
        {"before the first row: skipped", {1, 2, 3}, Block(-1, 2, 0, 3, false), {1, 2, 3}},
        {"past the last column: skipped", {1, 2, 3}, Block(1, 1, 1, 3, false), {1, 2, 3}},
    };
    for (const Case_t& test : cases)
    {
        auto pImage = Rows(test.rows);
        auto pOutput = RemoveLines(pImage.get(), {test.block});
        ASSERT_TRUE(pOutput) << test.pszWhat;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Column(*pOutput, c), test.expected) << test.pszWhat << ", column " << c;
    }
}

TEST_F(RemoveLinesTest, OnlyTheBlocksColumnsChangeAndBlocksApplyInOrder)
{
    auto pImage = Rows({10, 99, 20, 30}, 4);
    // The second block reads the row the first one repaired.
    auto pOutput = RemoveLines(pImage.get(), {Block(1, 1, 1, 2, false), Block(2, 1, 0, 4, true)});
    ASSERT_TRUE(pOutput);
    EXPECT_EQ(Column(*pOutput, 0), (std::vector<double>{10, 99, 99, 30}));
    EXPECT_EQ(Column(*pOutput, 1), (std::vector<double>{10, 0, 0, 30}));
    EXPECT_EQ(Column(*pOutput, 2), (std::vector<double>{10, 0, 0, 30}));
    EXPECT_EQ(Column(*pOutput, 3), (std::vector<double>{10, 99, 99, 30}));
    EXPECT_EQ(pOutput->GetMinimum(), 0.0);
    EXPECT_EQ(pOutput->GetMaximum(), 99.0);
    EXPECT_DOUBLE_EQ(pOutput->GetZAmplitude().GetValue("nm"), 99.0);
    // The input is never changed.
    EXPECT_EQ(pImage->m_mxData[1][1], 99.0);

    CCurve curve("nm", "nm", 1);
    CGraphProcessRemoveLines process{CArray<_RemoveLinesInfo_t>()};
    EXPECT_EQ(RecordedResult(process, &curve), 1);
}

namespace
{
class DialogRemoveLinesTest : public FilterDialogTest
{
protected:
    void Open(std::unique_ptr<CImageSTM> pImage)
    {
        m_pImage = std::move(pImage);
        m_pDialog = std::make_unique<CDialogRemoveLines>(m_pImage.get());
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_REMOVE_LINES));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        FilterDialogTest::TearDown();
    }
    void Set(CDialogRemoveLines::Edit_e edit, double value) { m_pDialog->GetEdit(edit)->SetValue(value); }
    bool IsEnabled(int nID) { return m_pDialog->GetDlgItem(nID)->IsWindowEnabled(); }

    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CDialogRemoveLines> m_pDialog;
};
} // namespace

TEST_F(DialogRemoveLinesTest, TheDefaultsRepairTheTopLineFromTheLineBelow)
{
    Open(Rows({1, 2, 3, 4, 5}));
    const _RemoveLinesInfo_t& pending = m_pDialog->GetPendingBlock();
    EXPECT_EQ(pending.iFirstRow, 4);
    EXPECT_EQ(pending.iNumRows, 1);
    EXPECT_EQ(pending.iFirstColumn, 0);
    EXPECT_EQ(pending.iNumColumns, 3);
    EXPECT_TRUE(pending.bAverage);
    ASSERT_NE(m_pDialog->GetPreview(), nullptr);
    EXPECT_EQ(Column(*m_pDialog->GetPreview(), 1), (std::vector<double>{1, 2, 3, 4, 4}));
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_PREVIOUS));
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_NEXT));
}

TEST_F(DialogRemoveLinesTest, ValuesBeyondTheImageAreCorrected)
{
    Open(Rows({1, 2, 3, 4, 5}, 6));
    Set(CDialogRemoveLines::EDIT_FIRST_COLUMN, 9);
    EXPECT_EQ(m_pDialog->GetEdit(CDialogRemoveLines::EDIT_FIRST_COLUMN)->GetValue(), 5.0);
    EXPECT_EQ(m_pDialog->GetEdit(CDialogRemoveLines::EDIT_NUMBER_OF_COLUMNS)->GetValue(), 1.0);
    EXPECT_EQ(m_pDialog->GetPendingBlock().iFirstColumn, 5);
    EXPECT_EQ(m_pDialog->GetPendingBlock().iNumColumns, 1);
    Set(CDialogRemoveLines::EDIT_FIRST_LINE, 7);
    // Averaging keeps a line below the block: the last line moves up one.
    EXPECT_EQ(m_pDialog->GetEdit(CDialogRemoveLines::EDIT_FIRST_LINE)->GetValue(), 3.0);
    Set(CDialogRemoveLines::EDIT_NUMBER_OF_LINES, 4);
    EXPECT_EQ(m_pDialog->GetEdit(CDialogRemoveLines::EDIT_NUMBER_OF_LINES)->GetValue(), 1.0);
    // Zeroing may reach the last line.
    m_pDialog->OnSetZero();
    Set(CDialogRemoveLines::EDIT_FIRST_LINE, 4);
    EXPECT_EQ(m_pDialog->GetPendingBlock().iFirstRow, 0);
    EXPECT_FALSE(m_pDialog->GetPendingBlock().bAverage);
}

TEST_F(DialogRemoveLinesTest, UndoRedoAndOkApplyTheAppliedBlocksOnly)
{
    Open(Rows({1, 2, 3, 4, 5}));
    m_pDialog->OnSetZero();
    Set(CDialogRemoveLines::EDIT_FIRST_LINE, 1); // matrix row 3
    m_pDialog->OnApply();
    Set(CDialogRemoveLines::EDIT_FIRST_LINE, 3); // matrix row 1
    m_pDialog->OnApply();
    EXPECT_EQ(m_pDialog->GetCurrent(), 2);
    EXPECT_TRUE(IsEnabled(IDC_BUTTON_PREVIOUS));
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_NEXT));

    // The preview shows the applied blocks and the pending one (still matrix row 1).
    Set(CDialogRemoveLines::EDIT_FIRST_LINE, 2); // pending: matrix row 2
    EXPECT_EQ(Column(*m_pDialog->GetPreview(), 0), (std::vector<double>{1, 0, 0, 0, 5}));
    m_pDialog->OnUndo();
    EXPECT_EQ(m_pDialog->GetCurrent(), 1);
    EXPECT_TRUE(IsEnabled(IDC_BUTTON_NEXT));
    EXPECT_EQ(Column(*m_pDialog->GetPreview(), 0), (std::vector<double>{1, 2, 0, 0, 5}));
    m_pDialog->OnRedo();
    EXPECT_EQ(m_pDialog->GetCurrent(), 2);
    EXPECT_EQ(Column(*m_pDialog->GetPreview(), 0), (std::vector<double>{1, 0, 0, 0, 5}));

    // Apply after an undo drops the undone block; then nothing is left to redo.
    m_pDialog->OnUndo();
    m_pDialog->OnUndo();
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_PREVIOUS));
    m_pDialog->OnApply(); // matrix row 2
    EXPECT_EQ(m_pDialog->GetBlocks().GetSize(), 1);
    EXPECT_EQ(m_pDialog->GetBlocks()[0].iFirstRow, 2);
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_NEXT));

    // OK: the applied block, not the pending one.
    Set(CDialogRemoveLines::EDIT_FIRST_LINE, 0);
    m_pDialog->OnRemoveLinesOk();
    std::unique_ptr<CImageSTM> pResult(m_pDialog->ReleaseResult());
    ASSERT_TRUE(pResult);
    EXPECT_EQ(Column(*pResult, 0), (std::vector<double>{1, 2, 0, 4, 5}));
    EXPECT_NE(pResult->GetTitle().Find("Remove Lines"), -1);
    auto* pKept = dynamic_cast<CGraphProcessRemoveLines*>(m_pDialog->GetProcess());
    ASSERT_NE(pKept, nullptr);
    EXPECT_EQ(pKept->m_arrLines.GetSize(), 1);
}

TEST_F(DialogRemoveLinesTest, TheSlidersRunAlongTheImageAndSetTheFirstLineAndTheColumns)
{
    // Five rows of ten columns: the image fills the preview's width and half its height.
    Open(Rows({1, 2, 3, 4, 5}, 10));
    CSliderCtrl& lines = m_pDialog->GetFirstLineSlider();
    CSliderCtrl& columns = m_pDialog->GetFirstColumnSlider();
    EXPECT_EQ(lines.GetRangeMax(), 4);
    EXPECT_EQ(columns.GetRangeMax(), 9);
    EXPECT_EQ(columns.GetSelStart(), 0);
    EXPECT_EQ(columns.GetSelEnd(), 9);

    CRect preview;
    m_pDialog->GetPreviewButton().GetWindowRect(&preview);
    const auto channelOf = [](CSliderCtrl& slider)
    {
        CRect channel;
        slider.GetChannelRect(&channel);
        slider.ClientToScreen(&channel);
        return channel;
    };
    const int side = std::min(preview.Width(), preview.Height());
    const CRect lineChannel = channelOf(lines);
    EXPECT_NEAR(lineChannel.top, preview.top, 1);
    EXPECT_NEAR(lineChannel.Height(), side / 2, 1);
    const CRect columnChannel = channelOf(columns);
    EXPECT_NEAR(columnChannel.left, preview.left, 1);
    EXPECT_NEAR(columnChannel.Width(), side, 1);

    // The first line follows the vertical thumb once it is let go; a blend keeps a line below.
    lines.MoveTo(2);
    EXPECT_EQ(m_pDialog->GetEdit(CDialogRemoveLines::EDIT_FIRST_LINE)->GetValue(), 0.0);
    lines.EndTrack();
    EXPECT_EQ(m_pDialog->GetEdit(CDialogRemoveLines::EDIT_FIRST_LINE)->GetValue(), 2.0);
    lines.MoveTo(4);
    lines.EndTrack();
    EXPECT_EQ(m_pDialog->GetEdit(CDialogRemoveLines::EDIT_FIRST_LINE)->GetValue(), 3.0);

    // "|<" and ">|" take the thumb's place as the ends of the columns.
    columns.MoveTo(2);
    m_pDialog->OnSelectionBegin();
    columns.MoveTo(6);
    m_pDialog->OnSelectionEnd();
    EXPECT_EQ(columns.GetSelStart(), 2);
    EXPECT_EQ(columns.GetSelEnd(), 6);
    EXPECT_EQ(m_pDialog->GetPendingBlock().iFirstColumn, 2);
    EXPECT_EQ(m_pDialog->GetPendingBlock().iNumColumns, 5);
    // Typed columns move the selection.
    Set(CDialogRemoveLines::EDIT_FIRST_COLUMN, 4);
    EXPECT_EQ(columns.GetSelStart(), 4);
    EXPECT_EQ(columns.GetSelEnd(), 8);

    // The channel shows the selection in its colour, the rest white (the thumb out of the way).
    columns.SetPos(9);
    PumpPendingMessages();
    const auto pixel = [&columns](int x, int y)
    {
        const HDC hDC = GetWindowDC(columns.GetSafeHwnd());
        const COLORREF colour = hDC ? CDC::FromHandle(hDC)->GetPixel(x, y) : CLR_INVALID;
        ReleaseDC(columns.GetSafeHwnd(), hDC);
        return colour;
    };
    CRect channel;
    columns.GetChannelRect(&channel);
    const int y = (channel.top + channel.bottom) / 2;
    const auto xOf = [&channel](int column) { return channel.left + column * (channel.Width() - 1) / 9; };
    EXPECT_EQ(pixel(xOf(6), y), CDialogRemoveLines::SELECTION_COLOR);
    EXPECT_EQ(pixel(xOf(1), y), RGB(255, 255, 255));
}
