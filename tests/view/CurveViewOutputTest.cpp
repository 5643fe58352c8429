#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/ClipboardHolder.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveZV.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Printing.h"
#include "platform/win/GlobalMemory.h"
#include "resources/Resource.h"
#include "view/CurveWindowTest.h"

namespace
{
class CurveViewOutputTest : public CurveWindowTest
{
protected:
    void TearDown() override
    {
        SetFileDialogTestHook({});
        SetPrintDialogTestHook({});
        CurveWindowTest::TearDown();
    }
    // The next Save As chooses the path with the file type.
    static void ChooseFile(const std::filesystem::path& path, int iFilter)
    {
        SetFileDialogTestHook(
            [path, iFilter](const CFileDialog& dialog)
            {
                const_cast<CFileDialog&>(dialog).SetFilterIndex(iFilter);
                return CString(path.string().c_str());
            });
    }
    static std::string ReadAll(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return "(no clipboard)";
    if (HANDLE hData = GetClipboardData(CF_TEXT))
        if (const auto* pText = static_cast<const char*>(GlobalLock(hData)))
        {
            text = pText;
            GlobalUnlock(hData);
        }
    CloseClipboard();
    return text;
}

// The recording shows to other programs as a picture.
bool ClipboardHas(UINT nFormat)
{
    if (!OpenClipboard(nullptr))
        return false;
    const bool bHas = IsClipboardFormatAvailable(nFormat) != FALSE;
    CloseClipboard();
    return bHas;
}
} // namespace

TEST_F(CurveViewOutputTest, EveryKindAndStateOffersItsOwnFilesAndThePictures)
{
    struct Case_t
    {
        std::function<CCurve*()> make;
        const char* pszState;
        const char* pszExtension;
        const char* pszFirstFilter;
    };
    const Case_t cases[] = {
        {[] { return new CCurveFZ("nm", "V", 0); }, CCurve::STATE_DERIVATE, "fz.cur",
         "FZ curve source files (*.fz.cur)"},
        {[] { return new CCurve("nm", "V", 0); }, CCurve::STATE_NORMAL, "cur",
         "Generic curve source files (*.cur)"},
        {[] { return new CCurveIV("V", "nA", 0); }, CCurve::STATE_NORMAL, "iv.cur",
         "IV curve source files (*.iv.cur)"},
        {[] { return new CCurveIV("V", "nA", 0); }, CCurve::STATE_DERIVATE, "div.cur",
         "IV derivate curve source files (*.div.cur)"},
        {[] { return new CCurveIV("V", "nA", 0); }, CCurve::STATE_DERIVATE_NORMALIZE, "din.cur",
         "IV normalized derivate curve source files (*.din.cur)"},
        {[] { return new CCurveIV("V", "nA", 0); }, CCurve::STATE_LOGARIZE, "", nullptr},
        {[] { return new CCurveIZ("nm", "nA", 0); }, CCurve::STATE_LOGARIZE, "liz.cur",
         "IZ logarithm curve source files (*.liz.cur)"},
        {[] { return new CCurveIZ("nm", "nA", 0); }, CCurve::STATE_DERIVATE, "", nullptr},
        {[] { return new CCurveZV("V", "nm", 0); }, CCurve::STATE_DERIVATE, "dzv.cur",
         "ZV derivate curve source files (*.dzv.cur)"},
        {[] { return new CCurveZV("V", "nm", 0); }, CCurve::STATE_LOGARIZE, "", nullptr},
    };
    const CString strPictures = "|BitmapFiles (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg||";
    for (const Case_t& test : cases)
    {
        std::unique_ptr<CCurve> pCurve(test.make());
        pCurve->SetStateName(test.pszState);
        CString strExtension = "unchanged";
        const CString strFilter = CCurveView::GetSaveAsFilter(pCurve.get(), &strExtension);
        EXPECT_EQ(strExtension, test.pszExtension) << test.pszState;
        if (!test.pszFirstFilter)
        {
            EXPECT_EQ(strFilter, strPictures) << test.pszState;
            continue;
        }
        const CString strPattern = CString("|*.") + test.pszExtension;
        const CString strName = CString(test.pszFirstFilter).Left(CString(test.pszFirstFilter).Find(" ("));
        EXPECT_EQ(strFilter, CString(test.pszFirstFilter) + strPattern + "|" + strName +
                                 " without viewing settings (*." + test.pszExtension + ")" + strPattern +
                                 strPictures);
    }
}

TEST_F(CurveViewOutputTest, TheProposedNameIsAValidFileNameWithTheNativeExtension)
{
    CCurveIV curve("V", "nA", 0);
    curve.SetTitle("a\\b/c:d*e?f\"g<h>i|j");
    EXPECT_EQ(CCurveView::GetProposedFileName(&curve), "a_b_c_d_e_f_g_h_i_j.iv.cur");
    curve.SetTitle("measured.iv.cur");
    EXPECT_EQ(CCurveView::GetProposedFileName(&curve), "measured.iv.cur");
}

TEST_F(CurveViewOutputTest, SaveAsWritesTheFileOfTheTypeAndRenamesTheCurveAfterIt)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x * x; }, 21);
    ASSERT_NE(pView, nullptr);
    pView->GetDocument()->SetModifiedFlag(TRUE);
    struct Case_t
    {
        const char* pszName;
        int iFilter;
        const char* pszStart;
    };
    const Case_t cases[] = {
        {"with view.iv.cur", 1, "Zolt file copyright ZQK"},
        {"plain.iv.cur", 2, "Zolt file copyright ZQK"},
        {"picture.bmp", 3, "BM"},
        {"picture.jpg", 4, "\xFF\xD8"},
    };
    for (const Case_t& test : cases)
    {
        pView->GetDocument()->SetModifiedFlag(TRUE);
        const std::filesystem::path path = m_folder.Path() / test.pszName;
        ChooseFile(path, test.iFilter);
        Command(pView, ID_CURVE_SAVE_AS);
        const std::string bytes = ReadAll(path);
        EXPECT_EQ(bytes.rfind(test.pszStart, 0), 0u) << test.pszName;
        EXPECT_FALSE(pView->GetDocument()->CDocument::IsModified()) << test.pszName;
        EXPECT_EQ(pView->GetCurve()->GetTitle().Find(test.pszName), 0)
            << pView->GetCurve()->GetTitle().GetString();
        EXPECT_EQ(pView->GetBaseCurve()->GetTitle(), pView->GetCurve()->GetTitle());
        EXPECT_EQ(pView->GetResetCurve()->GetTitle(), pView->GetCurve()->GetTitle());
    }
    // The native file opens again with the curve's points.
    auto* pDoc =
        dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile((m_folder.Path() / "plain.iv.cur").string().c_str()));
    ASSERT_NE(pDoc, nullptr);
    auto* pReopened = dynamic_cast<CCurve*>(pDoc->GetGraph());
    ASSERT_NE(pReopened, nullptr);
    EXPECT_EQ(Values(pReopened), Values(pView->GetCurve()));
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(CurveViewOutputTest, AFailedSaveKeepsTheOldFileTheTitleAndTheFlag)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 11);
    ASSERT_NE(pView, nullptr);
    pView->GetDocument()->SetModifiedFlag(TRUE);
    const CString strTitle = pView->GetCurve()->GetTitle();
    const std::filesystem::path path = m_folder.Path() / "no folder" / "lost.iv.cur";
    ChooseFile(path, 1);
    Command(pView, ID_CURVE_SAVE_AS);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(pView->GetDocument()->CDocument::IsModified());
    EXPECT_EQ(pView->GetCurve()->GetTitle(), strTitle);
    EXPECT_FALSE(m_arrBoxes.empty()) << "the failure is said";

    // Cancel changes nothing and says nothing.
    m_arrBoxes.clear();
    SetFileDialogTestHook([](const CFileDialog&) { return CString(); });
    Command(pView, ID_CURVE_SAVE_AS);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_EQ(pView->GetCurve()->GetTitle(), strTitle);
}

TEST_F(CurveViewOutputTest, ThePrintedPictureKeepsTheWindowsShapeInsideThePagesShareOfTheScreen)
{
    struct Case_t
    {
        SIZE screen;
        SIZE client;
        RECT page;
        RECT picture;
        int iCaption;
    };
    const Case_t cases[] = {
        {{1920, 1080}, {800, 600}, {0, 0, 4800, 6600}, {1400, 0, 3400, 1500}, 115},
        // A wide page: the height limits.
        {{1920, 1080}, {800, 600}, {0, 0, 4800, 2000}, {1659, 0, 3140, 1111}, 48},
        {{1920, 1080}, {0, 600}, {0, 0, 4800, 6600}, {0, 0, 0, 0}, 0},
        {{0, 1080}, {800, 600}, {0, 0, 4800, 6600}, {0, 0, 0, 0}, 0},
        {{1920, 1080}, {800, 600}, {0, 0, 0, 6600}, {0, 0, 0, 0}, 0},
    };
    for (const Case_t& test : cases)
    {
        const CurvePrintLayout_t layout = CCurveView::ComputePrintLayout(test.screen, test.client, test.page);
        EXPECT_EQ(layout.rectPicture.left, test.picture.left) << test.page.right;
        EXPECT_EQ(layout.rectPicture.top, test.picture.top) << test.page.right;
        EXPECT_EQ(layout.rectPicture.right, test.picture.right) << test.page.right;
        EXPECT_EQ(layout.rectPicture.bottom, test.picture.bottom) << test.page.right;
        EXPECT_EQ(layout.iCaptionHeight, test.iCaption) << test.page.right;
    }
}

TEST_F(CurveViewOutputTest, PrintWritesAPageAndPageSetupKeepsItsMargins)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x * x; }, 21);
    ASSERT_NE(pView, nullptr);
    const std::filesystem::path path = m_folder.Path() / "printed.pdf";
    SetPrintDialogTestHook([&](bool) { return CString(path.string().c_str()); });
    Command(pView, ID_FILE_PRINT);
    const std::string pdf = ReadAll(path);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Type /Page\n"), std::string::npos);

    EXPECT_EQ(pView->GetPageMargins().left, 1000);
    SetPageSetupTestHook(
        [](PAGESETUPDLG* pSetup)
        {
            EXPECT_EQ(pSetup->rtMargin.top, 1000);
            pSetup->rtMargin = {500, 600, 700, 800};
            return TRUE;
        });
    Command(pView, ID_FILE_PAGE_SETUP);
    SetPageSetupTestHook({});
    EXPECT_EQ(pView->GetPageMargins().left, 500);
    EXPECT_EQ(pView->GetPageMargins().bottom, 800);
}

TEST_F(CurveViewOutputTest, CopyGivesTheTextAndThePictureAndCopyAsImageThePictureOnly)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return 2 * x; }, 5);
    ASSERT_NE(pView, nullptr);
    // The curve's own format goes through a file named after it.
    pView->GetCurve()->SetTitle("copied.iv.cur");
    Command(pView, ID_EDIT_COPYTOCLIPBOARD);
    EXPECT_EQ(ClipboardText(), std::string(pView->GetCurve()->CopyAsText().GetString()));
    EXPECT_TRUE(ClipboardHas(CF_DIB));
    Command(pView, ID_EDIT_CURVE_COPYONIMAGE);
    EXPECT_FALSE(ClipboardHas(CF_TEXT));
    EXPECT_TRUE(ClipboardHas(CF_DIB));
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());

    // A clipboard another program holds is said.
    {
        auto held = HoldTheClipboard();
        Command(pView, ID_EDIT_COPYTOCLIPBOARD);
    }
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Error when opening clipboard!");
}
