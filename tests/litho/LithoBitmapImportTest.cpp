#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LithoFaceTest.h"
#include "controls/DialogAskForValue.h"
#include "files/LithographyBitmapImporter.h"
#include "litho/LithoBitmapImport.h"
#include "litho/LithoDesignDoc.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstPoint.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"

namespace
{
void PutLE(std::string* pBytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        pBytes->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct BmpSpec_t
{
    int32_t width = 0;
    int32_t height = 0;
    int bits = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> palette; // 0x00RRGGBB
    std::string rows;              // the pixel bytes as stored, rows padded to four bytes
};

// A bitmap file as a program writes it: file header, information header, colour table, pixels.
std::string MakeBmp(const BmpSpec_t& spec)
{
    std::string info;
    PutLE(&info, 40, 4);
    PutLE(&info, static_cast<uint32_t>(spec.width), 4);
    PutLE(&info, static_cast<uint32_t>(spec.height), 4);
    PutLE(&info, 1, 2);
    PutLE(&info, static_cast<uint32_t>(spec.bits), 2);
    PutLE(&info, spec.compression, 4);
    PutLE(&info, static_cast<uint32_t>(spec.rows.size()), 4);
    PutLE(&info, 2835, 4);
    PutLE(&info, 2835, 4);
    PutLE(&info, static_cast<uint32_t>(spec.palette.size()), 4);
    PutLE(&info, 0, 4);
    std::string palette;
    for (uint32_t colour : spec.palette)
        PutLE(&palette, colour, 4);
    const uint32_t offset = static_cast<uint32_t>(14 + info.size() + palette.size());
    std::string file = "BM";
    PutLE(&file, static_cast<uint32_t>(offset + spec.rows.size()), 4);
    PutLE(&file, 0, 4);
    PutLE(&file, offset, 4);
    return file + info + palette + spec.rows;
}

// A 24-bit picture from rows of colours (0x00RRGGBB), the first row given being the bottom one.
BmpSpec_t ColourPicture(const std::vector<std::vector<uint32_t>>& rows)
{
    BmpSpec_t spec;
    spec.width = static_cast<int32_t>(rows[0].size());
    spec.height = static_cast<int32_t>(rows.size());
    for (const auto& row : rows)
    {
        std::string bytes;
        for (uint32_t colour : row)
            PutLE(&bytes, colour, 3);
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        spec.rows += bytes;
    }
    return spec;
}

// A 1-bit picture, every pixel of one palette index.
BmpSpec_t UniformMonochrome(int width, int height, bool bBlack)
{
    BmpSpec_t spec;
    spec.width = width;
    spec.height = height;
    spec.bits = 1;
    // Index 0 is white and 1 black, the other way round than a bit's value would suggest.
    spec.palette = {0xFFFFFF, 0x000000};
    const int rowBytes = (width + 31) / 32 * 4;
    spec.rows.assign(static_cast<size_t>(rowBytes) * height, bBlack ? '\xFF' : '\0');
    return spec;
}

LithoBitmap_t Uniform(int width, int height, bool bBlack)
{
    LithoBitmap_t bitmap;
    bitmap.iWidth = width;
    bitmap.iHeight = height;
    bitmap.arrBlack.assign(static_cast<size_t>(width) * height, bBlack ? 1 : 0);
    return bitmap;
}

CRealPoint PositionOf(const CLithoInstBlock& block, int iChild)
{
    auto* pPoint = dynamic_cast<CLithoInstPoint*>(block.GetChild(iChild));
    CRealPoint position;
    EXPECT_NE(pPoint, nullptr);
    if (pPoint)
        pPoint->GetDisplayPosition(nullptr, &position);
    return position;
}
} // namespace

TEST(LithoBitmap, ColoursBecomeBlackBelowMiddleGreyAndRowsStartAtTheBottom)
{
    CTemporaryFolder folder;
    // Bottom row: black, red (dark), light grey; top row: white, dark grey, yellow (bright).
    const std::string colour = folder.WriteFile(
        "colour.bmp",
        MakeBmp(ColourPicture({{0x000000, 0xFF0000, 0xC8C8C8}, {0xFFFFFF, 0x646464, 0xFFFF00}})));
    LithoBitmap_t bitmap;
    ASSERT_TRUE(ReadLithoBitmap(colour.c_str(), &bitmap));
    ASSERT_EQ(bitmap.iWidth, 3);
    ASSERT_EQ(bitmap.iHeight, 2);
    const std::vector<unsigned char> expected = {1, 1, 0, 0, 1, 0};
    EXPECT_EQ(bitmap.arrBlack, expected);

    // A palette picture is read through its colour table, not by the index values.
    BmpSpec_t mono = UniformMonochrome(9, 2, false);
    mono.rows[0] = '\x80'; // bottom row, first pixel: index 1, black
    ASSERT_TRUE(ReadLithoBitmap(folder.WriteFile("mono.bmp", MakeBmp(mono)).c_str(), &bitmap));
    EXPECT_TRUE(bitmap.IsBlack(0, 0));
    EXPECT_FALSE(bitmap.IsBlack(1, 0));
    EXPECT_FALSE(bitmap.IsBlack(0, 1));

    // Refused: rows stored from the top, a compressed picture, no columns, fewer pixel bytes than
    // rows declared, and a file that is no bitmap.
    BmpSpec_t topDown = UniformMonochrome(4, 4, true);
    topDown.height = -4;
    BmpSpec_t compressed = UniformMonochrome(4, 4, true);
    compressed.bits = 8;
    compressed.compression = 1;
    BmpSpec_t empty = UniformMonochrome(4, 4, true);
    empty.width = 0;
    BmpSpec_t shortRows = UniformMonochrome(4, 4, true);
    shortRows.height = 5000;
    const std::string refused[] = {MakeBmp(topDown), MakeBmp(compressed), MakeBmp(empty), MakeBmp(shortRows),
                                   "begin\nend\n"};
    int i = 0;
    for (const std::string& bytes : refused)
    {
        const std::string path = folder.WriteFile("refused" + std::to_string(i++) + ".bmp", bytes);
        EXPECT_FALSE(ReadLithoBitmap(path.c_str(), &bitmap)) << path;
        EXPECT_EQ(bitmap.iWidth, 0);
        EXPECT_TRUE(bitmap.arrBlack.empty());
    }
    EXPECT_FALSE(ReadLithoBitmap((folder.Path() / "missing.bmp").string().c_str(), &bitmap));
}

TEST(LithoBitmap, TheSamplingGridFollowsTheDistanceButNeverGoesBelowAPixel)
{
    double lfWidth = 0;
    double lfHeight = 0;
    GetLithoBitmapArea(400, 200, 1000.0, &lfWidth, &lfHeight);
    EXPECT_DOUBLE_EQ(lfWidth, 1000.0);
    EXPECT_DOUBLE_EQ(lfHeight, 500.0);
    GetLithoBitmapArea(200, 400, 1000.0, &lfWidth, &lfHeight);
    EXPECT_DOUBLE_EQ(lfWidth, 500.0);
    EXPECT_DOUBLE_EQ(lfHeight, 1000.0);

    struct Case_t
    {
        int iWidth;
        int iHeight;
        double lfDistance;
        int iRows;   // as the progress counts them
        int iPoints; // of an all-black picture
    };
    // The default distance of a 1000 nm design (25 nm) steps 10 pixels both ways on 400 x 200; a
    // distance below a pixel's size samples every pixel; 30 nm steps 12 pixels (34 columns, 17 rows
    // sampled, 200 / 12 = 16 progress rows).
    const Case_t cases[] = {
        {400, 200, 25.0, 20, 40 * 20}, {40, 20, 0.5, 20, 40 * 20}, {400, 200, 30.0, 16, 34 * 17}};
    for (const Case_t& c : cases)
    {
        const LithoBitmap_t bitmap = Uniform(c.iWidth, c.iHeight, true);
        EXPECT_EQ(CountLithoBitmapRows(bitmap, c.lfDistance, 1000.0), c.iRows) << c.lfDistance;
        const auto pBlock = BuildLithoBitmapPoints(bitmap, c.lfDistance, 1000.0, nullptr);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_EQ(pBlock->GetChildCount(), c.iPoints) << c.lfDistance;
    }

    // An all-white picture gives an empty block.
    const auto pWhite = BuildLithoBitmapPoints(Uniform(400, 200, false), 25.0, 1000.0, nullptr);
    ASSERT_NE(pWhite, nullptr);
    EXPECT_TRUE(pWhite->IsEmpty());
}

TEST(LithoBitmap, ThePicturesCornersLandOnTheAreasCornersWithYUpwards)
{
    // Black only in the bottom-left and top-right pixels of 5 x 3, every pixel sampled.
    LithoBitmap_t bitmap = Uniform(5, 3, false);
    bitmap.arrBlack[0] = 1;
    bitmap.arrBlack[5 * 3 - 1] = 1;
    const auto pBlock = BuildLithoBitmapPoints(bitmap, 0.001, 1000.0, nullptr);
    ASSERT_NE(pBlock, nullptr);
    ASSERT_EQ(pBlock->GetChildCount(), 2);
    const CRealPoint first = PositionOf(*pBlock, 0);
    const CRealPoint last = PositionOf(*pBlock, 1);
    EXPECT_DOUBLE_EQ(first.x, -500.0);
    EXPECT_DOUBLE_EQ(first.y, -300.0);
    EXPECT_DOUBLE_EQ(last.x, 500.0);
    EXPECT_DOUBLE_EQ(last.y, 300.0);

    // One pixel wide or high: that direction stays at 0.
    const auto pColumn = BuildLithoBitmapPoints(Uniform(1, 5, true), 0.001, 1000.0, nullptr);
    ASSERT_EQ(pColumn->GetChildCount(), 5);
    EXPECT_DOUBLE_EQ(PositionOf(*pColumn, 0).x, 0.0);
    EXPECT_DOUBLE_EQ(PositionOf(*pColumn, 0).y, -500.0);
    EXPECT_DOUBLE_EQ(PositionOf(*pColumn, 4).y, 500.0);
    std::unique_ptr<CLithoInstPoint> pRow(CreatePointInstruction(5, 1, 4.0, 0.0, 1000.0, 200.0));
    CRealPoint position;
    pRow->GetDisplayPosition(nullptr, &position);
    EXPECT_DOUBLE_EQ(position.x, 500.0);
    EXPECT_DOUBLE_EQ(position.y, 0.0);
}

namespace
{
class LithoBitmapImportTest : public LithoFaceTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        LithoFaceTest::TearDown();
    }
    // Answers each distance question with the next text (empty: Cancel).
    void AnswerDistances(std::vector<std::string> arrAnswers)
    {
        m_arrTitles.clear();
        SetDialogTestHook(
            [this, arrAnswers](CDialog* pDialog)
            {
                ASSERT_NE(dynamic_cast<CDialogAskForValue*>(pDialog), nullptr);
                CString title;
                pDialog->GetWindowText(title);
                m_arrTitles.push_back(title);
                const size_t i = m_arrTitles.size() - 1;
                if (i >= arrAnswers.size() || arrAnswers[i].empty())
                {
                    pDialog->SendMessage(WM_COMMAND, IDCANCEL);
                    return;
                }
                pDialog->SetDlgItemText(IDC_EDIT_INSERT_VALUE_VALUE, arrAnswers[i].c_str());
                pDialog->SendMessage(WM_COMMAND, IDOK);
            });
    }
    std::vector<CString> m_arrTitles;
};
} // namespace

TEST_F(LithoBitmapImportTest, ALoadedBitmapBecomesTheProgramAndItsTextUnsavedOrNothingOnCancel)
{
    m_pFrame->OnViewCodeWindow();
    ASSERT_NE(CodeView(), nullptr);
    const CString before = "begin\n    Point (point = (1, 2))\nend\n";
    ASSERT_TRUE(Apply(before));
    const std::string path = WriteDataFile("black.bmp", MakeBmp(UniformMonochrome(4, 2, true)));

    // Cancel: nothing said, nothing changed.
    AnswerDistances({""});
    m_arrBoxes.clear();
    EXPECT_FALSE(CodeView()->LoadFile(path.c_str(), ""));
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_EQ(CodeView()->GetSourceText(), before);
    ASSERT_NE(Manager()->GetProgram(), nullptr);
    EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), 1);

    // A distance of 0 is asked again; the next answer, smaller than a pixel, samples every pixel.
    AnswerDistances({"0", "0.0001"});
    ASSERT_TRUE(CodeView()->LoadFile(path.c_str(), ""));
    // The progress bar's end posts its status texts.
    PumpPendingMessages();
    ASSERT_EQ(m_arrTitles.size(), 2u);
    EXPECT_EQ(m_arrTitles[0], "Creating point instructions from bitmap");
    ASSERT_NE(Manager()->GetProgram(), nullptr);
    EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), 8);
    const CString text = CodeView()->GetSourceText();
    EXPECT_EQ(text.Left(5), "begin");
    EXPECT_NE(text.Find("Point"), -1);
    EXPECT_FALSE(CodeView()->HasFile());
    EXPECT_FALSE(CodeView()->HasPendingChanges());
    EXPECT_NE(CodeTitle().Find('*'), -1);
    EXPECT_TRUE(m_pFrame->IsCodeVisible());

    // A .bmp that is no bitmap is an error.
    const std::string wrong = WriteDataFile("wrong.bmp", "BM not really");
    m_arrBoxes.clear();
    EXPECT_FALSE(CodeView()->LoadFile(wrong.c_str(), ""));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_NE(m_arrBoxes[0].Find("Error. Could not open"), -1);
}

TEST_F(LithoBitmapImportTest, TheFacesImporterHandsTheFilesReaderACopyOfTheNewProgram)
{
    CLithographyBitmapImporter* pImporter = GetLithographyBitmapImporter();
    ASSERT_NE(pImporter, nullptr);
    const std::string path = WriteDataFile("white.bmp", MakeBmp(UniformMonochrome(6, 3, false)));

    bool bFlagged = true;
    AnswerDistances({""});
    EXPECT_FALSE(pImporter->ImportLithographyBitmap(path.c_str(), &bFlagged));
    EXPECT_TRUE(bFlagged);
    EXPECT_EQ(pImporter->CopyImportedBlock(), nullptr);

    // An all-white picture: an empty program whose text is its begin and end lines only.
    AnswerDistances({"1"});
    ASSERT_TRUE(pImporter->ImportLithographyBitmap(path.c_str(), &bFlagged));
    PumpPendingMessages();
    EXPECT_FALSE(bFlagged);
    std::unique_ptr<CGraph> pCopy(pImporter->CopyImportedBlock());
    auto* pBlock = dynamic_cast<CLithoInstBlock*>(pCopy.get());
    ASSERT_NE(pBlock, nullptr);
    EXPECT_TRUE(pBlock->IsEmpty());
    EXPECT_NE(pBlock, Manager()->GetProgram());
    ASSERT_NE(CodeView(), nullptr);
    CString text = CodeView()->GetSourceText();
    text.Replace("\r", "");
    EXPECT_EQ(text, CString("begin\nend"));
    EXPECT_EQ(pImporter->CopyImportedBlock(), nullptr);
}

// The imported points are figures like drawn ones: the design moves and deletes them through
// their text, and a figure drawn after them joins the program before its end, each the first
// thing done after the import.
TEST_F(LithoBitmapImportTest, ABitmapsPointsAreEditedInTheDesignAndFiguresJoinThem)
{
    m_pFrame->OnViewCodeWindow();
    const std::string path = WriteDataFile("black.bmp", MakeBmp(UniformMonochrome(4, 2, true)));
    const auto send = [this](UINT nID)
    {
        DesignView()->SendMessage(WM_COMMAND, nID);
        PumpPendingMessages();
    };
    const auto selectFirst = [this]
    {
        CLithoDesignDoc* pDoc = DesignView()->GetDesignDocument();
        pDoc->ClearSelection();
        pDoc->AddToSelection(Manager()->GetProgram()->GetChild(0));
        pDoc->MarkSelectionSelected();
    };
    const struct
    {
        const char* pszEdit;
        std::function<void()> edit;
        int nFigures;
        const char* pszWritten;
    } edits[] = {
        {"an arrow key moving the first point",
         [&]
         {
             selectFirst();
             DesignView()->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
         },
         8, nullptr},
        {"Delete taking the first point",
         [&]
         {
             selectFirst();
             send(ID_EDIT_CLEAR);
         },
         7, nullptr},
        {"a dot drawn",
         [&]
         {
             send(ID_PLOT_DOT);
             const CPoint pixel = DesignView()->DesignToClient(CRealPoint(100, 100), nullptr, nullptr);
             DesignView()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(pixel.x, pixel.y));
             DesignView()->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(pixel.x, pixel.y));
         },
         9, "(100, 100)"},
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE(e.pszEdit);
        AnswerDistances({"0.0001"});
        ASSERT_TRUE(CodeView()->LoadFile(path.c_str(), ""));
        PumpPendingMessages();
        ASSERT_NE(Manager()->GetProgram(), nullptr);
        ASSERT_EQ(Manager()->GetProgram()->GetChildCount(), 8);
        const CString imported = CodeView()->GetSourceText();
        e.edit();
        const CString text = CodeView()->GetSourceText();
        EXPECT_NE(text, imported);
        ASSERT_NE(Manager()->GetProgram(), nullptr);
        EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), e.nFigures) << text.GetString();
        if (e.pszWritten)
        {
            EXPECT_NE(text.Find(e.pszWritten), -1) << text.GetString();
            EXPECT_LT(text.Find(e.pszWritten), text.ReverseFind('e')) << text.GetString();
        }
        // The program is the text's.
        ASSERT_TRUE(Apply(text));
        EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), e.nFigures) << text.GetString();
    }
}
