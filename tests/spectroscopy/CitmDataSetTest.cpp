#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/CitsFileBytes.h"
#include "data/CurveIZ.h"
#include "data/ImageCitm.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Printing.h"
#include "process/ImageProcessRegistry.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "spectroscopy/CitmPreviewDialog.h"
#include "spectroscopy/CitmView.h"
#include "spectroscopy/CitsDataSetBuilder.h"
#include "spectroscopy/SpectroscopyImagingViewFixture.h"
#include "view/DialogLut.h"
#include "view/STMDoc.h"

namespace
{
constexpr const char* ANGSTROM = "\xC5";

// A CITM data set of rows x columns: current image k holds current(k, r, c), tip height k is z(k),
// the topography a slope of column + 2 row; gains 1000 mV/nA x 1 unless told.
std::unique_ptr<CImageCitm> MakeCitm(int iRows, int iColumns, double (*current)(int, int, int),
                                     double (*z)(int))
{
    auto pCitm = std::make_unique<CImageCitm>();
    pCitm->SetSize(iRows, iColumns);
    EXPECT_TRUE(pCitm->AllocateData());
    for (int k = 0; k < CImageCitm::CURRENT_IMAGES; ++k)
    {
        pCitm->SetZValue(k, CMeasure(z(k), ANGSTROM));
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
                pCitm->SetCurrent(k, r, c, current(k, r, c));
    }
    CImageSTM* pTopography = pCitm->GetTopography();
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
            pTopography->m_mxData[r][c] = c + 2.0 * r;
    pTopography->SetZAmplitude(CMeasure(1, "nm"));
    pTopography->UpdateZAmplitude();
    return pCitm;
}

double Exponential(int k, int r, int c)
{
    return 10 * std::exp(-0.1 * k) * (1 + r + c);
}

double Steps(int k)
{
    return 0.25 * k;
}

class CitmDataSetTest : public SpectroscopyImagingViewTest
{
protected:
    void SetUp() override
    {
        SpectroscopyImagingViewTest::SetUp();
        RegisterImageProcesses();
    }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (m_folder.Path() / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};
} // namespace

TEST_F(CitmDataSetTest, TheBarrierHeightIsTheSquaredSlopeOfTheLogCurrentAndZeroWithoutOne)
{
    const struct
    {
        const char* label;
        double (*current)(int, int, int);
        double (*z)(int);
        double lfBarrier;
    } cases[] = {
        // ln I falls by 0.1 per image over 0.25 Å: slope -0.4.
        {"exponential", Exponential, Steps, 0.16},
        {"all currents zero", [](int, int, int) { return 0.0; }, Steps, 0.0},
        {"44 equal heights", Exponential, [](int) { return 3.0; }, 0.0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        auto pCitm = MakeCitm(3, 4, test.current, test.z);
        pCitm->CalculateBarrierHeight();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(pCitm->GetBarrierHeight(r, c), test.lfBarrier, 1e-4) << r << " " << c;
    }
}

TEST_F(CitmDataSetTest, RawCountsBecomeNanoamperesThroughTheGainsAndStayWithoutThem)
{
    const struct
    {
        double lfPreamp;
        double lfSignal;
        double lfFactor;
    } cases[] = {{1000, 1, 6.0 / 65536}, {100, 10, 6.0 / 65536}, {1000, 0.5, 12.0 / 65536}, {1000, 0, 1.0}};
    for (const auto& gains : cases)
    {
        SCOPED_TRACE(gains.lfSignal);
        auto pCitm = MakeCitm(
            2, 2, [](int k, int r, int c) { return 100.0 * k + 10 * r + c; }, Steps);
        pCitm->GetHeader()->SetMeasure("Head Settings", "Preamp Gain", CMeasure(gains.lfPreamp, "mV/nA"));
        pCitm->GetHeader()->SetNumber("Control", "Signal Gain", gains.lfSignal);
        pCitm->ConvertRawToCurrent();
        EXPECT_DOUBLE_EQ(pCitm->GetCurrent(7, 1, 1), 711 * gains.lfFactor);
    }
}

TEST_F(CitmDataSetTest, TheLayoutFollowsTheWindowAndPutsTheFirstImageBottomLeft)
{
    const struct
    {
        RECT rect;
        int iCellWidth, iCellHeight, iPanel, iFont;
    } cases[] = {{{0, 0, 100, 700}, 12, 100, 9, 3}, {{0, 0, 800, 700}, 100, 100, 80, 20}};
    CImageCitm citm;
    for (const auto& layout : cases)
    {
        citm.ComputeLayout(layout.rect);
        EXPECT_EQ(citm.GetCellWidth(), layout.iCellWidth);
        EXPECT_EQ(citm.GetCellHeight(), layout.iCellHeight);
        EXPECT_EQ(citm.GetPanelSize(), layout.iPanel);
        EXPECT_EQ(citm.GetLabelFontHeight(), layout.iFont);
    }
    // 800 x 700: image 0 in the bottom row at the left, image 43 in the top row at the right.
    EXPECT_EQ(CPoint(citm.GetSmallPanel(1)), CPoint(0, 600));
    EXPECT_EQ(CPoint(citm.GetSmallPanel(44)), CPoint(700, 0));
    EXPECT_EQ(CPoint(citm.GetSmallPanel(17)), CPoint(0, 400));
    EXPECT_EQ(CPoint(citm.GetSmallPanel(18)), CPoint(700, 400));
    // The topography centred over columns 1 and 2, in the gap of rows 3 and 4.
    EXPECT_EQ(CPoint(citm.GetLargePanel(0)), CPoint(110, 300));
}

TEST_F(CitmDataSetTest, ColourIndicesStayInTheTableEvenForFlatImages)
{
    CSTMPalette grey;
    grey.CreateGrayPalette();
    // No current anywhere: every current image and the barrier height are flat.
    auto pFlat = MakeCitm(
        3, 5, [](int, int, int) { return 0.0; }, Steps);
    pFlat->SetPalette(&grey);
    pFlat->CalculateBarrierHeight();
    pFlat->NormalizeImages();
    // Five columns of 3 bytes make scan lines of 16 bytes.
    EXPECT_EQ(pFlat->GetBitmapHeader(1)->biSizeImage, 3u * 16u);
    EXPECT_EQ(pFlat->GetColourIndexAt(1, 2, 4), 1) << "a flat max-min image";
    EXPECT_EQ(pFlat->GetColourIndexAt(CImageCitm::BITMAP_BARRIER, 1, 1), 1) << "a flat barrier height";
    pFlat->SetScaleMode(CImageCitm::SCALE_GAUSSIAN);
    pFlat->NormalizeImages();
    EXPECT_EQ(pFlat->GetColourIndexAt(1, 1, 1), 127) << "sigma 0";

    auto pCitm = MakeCitm(3, 5, Exponential, Steps);
    pCitm->SetPalette(&grey);
    for (int iMode : {CImageCitm::SCALE_MAX_MIN, CImageCitm::SCALE_GAUSSIAN})
    {
        pCitm->SetScaleMode(iMode);
        pCitm->NormalizeImages();
        EXPECT_EQ(pCitm->GetColourIndexAt(CImageCitm::BITMAP_TOPOGRAPHY, 0, 0), 1)
            << "the topography's minimum";
        EXPECT_GE(pCitm->GetColourIndexAt(CImageCitm::BITMAP_TOPOGRAPHY, 2, 4), 248) << "its maximum";
        for (int k = 1; k <= CImageCitm::CURRENT_IMAGES; ++k)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 5; ++c)
                {
                    const int index = pCitm->GetColourIndexAt(k, r, c);
                    EXPECT_TRUE(index >= 1 && index <= 248) << index;
                }
    }

    // A pixel of no number or of an infinite current leaves every colour in the table, in either scale.
    for (const double lfOdd : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    {
        SCOPED_TRACE(lfOdd);
        pCitm->SetCurrent(3, 1, 2, lfOdd);
        for (int iMode : {CImageCitm::SCALE_MAX_MIN, CImageCitm::SCALE_GAUSSIAN})
        {
            pCitm->SetScaleMode(iMode);
            pCitm->NormalizeImages();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 5; ++c)
                {
                    const int index = pCitm->GetColourIndexAt(4, r, c);
                    EXPECT_TRUE(index >= 1 && index <= 248) << index;
                }
        }
    }
}

TEST_F(CitmDataSetTest, ACopyIsPreparedWithoutTouchingItsSource)
{
    auto pCitm = MakeCitm(4, 4, Exponential, Steps);
    pCitm->SetTitle("source");
    CImageCitm copy(pCitm.get());
    EXPECT_EQ(copy.GetTitle(), "source");
    EXPECT_DOUBLE_EQ(copy.GetCurrent(5, 2, 3), pCitm->GetCurrent(5, 2, 3));
    EXPECT_EQ(copy.GetZValue(43), pCitm->GetZValue(43));
    copy.PrepareForDisplay(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(pCitm->GetTopography()->m_mxData[3][3], 9) << "the source's topography is not flattened";
    EXPECT_NEAR(copy.GetTopography()->m_mxData[3][3], 0, 1e-9) << "the copy's is";
}

TEST_F(CitmDataSetTest, ABinaryCitmFileOpensAsACitmDataSet)
{
    Write("tip.stm", cits_bytes::SiblingTopography(4));
    SetSpectroscopyImagingBuilderMaker(&CCitsDataSetBuilder::Make);
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(Write("tip.cim", cits_bytes::BinaryCitm(4, 4)).c_str()));
    CGraphArray graphs;
    ASSERT_EQ(CGraphReader().ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_CIM), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 1);
    std::unique_ptr<CGraph> pGraph(graphs[0]);
    auto* pCitm = dynamic_cast<CImageCitm*>(pGraph.get());
    ASSERT_TRUE(pCitm);
    EXPECT_TRUE(pCitm->IsCitm());
    EXPECT_EQ(pCitm->GetNumberOfRows(), 4);
    EXPECT_EQ(pCitm->GetZValue(3), CMeasure(1.5, ANGSTROM));
    EXPECT_NEAR(pCitm->GetCurrent(2, 3, 1), (1000 + 20 + 1 + 300) * 6.0 / 65536, 1e-12);
}

TEST_F(CitmDataSetTest, ItsViewScalesSmoothsAndOpensTheCurveOfAPixel)
{
    auto pCitm = MakeCitm(200, 3, Exponential, Steps);
    pCitm->SetTitle("tall.cim");
    CImageCitm* pRaw = pCitm.release();
    ASSERT_TRUE(m_pApp->OpenGraphInNewDocument(pRaw, false));
    auto* pView = dynamic_cast<CCitmView*>(m_pApp->FindViewOfGraph(pRaw));
    ASSERT_TRUE(pView) << "a CITM data set opens in its own view";
    Paint(pView);
    EXPECT_NEAR(pRaw->GetBarrierHeight(150, 1), 0.16, 1e-4) << "200 rows have their barrier height";

    auto text = [&]
    {
        CRecordingCmdUI state;
        pView->OnCmdMsg(ID_DISPLAY_NORMALIZEBARRIERHEIGHT, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.m_strText;
    };
    EXPECT_EQ(text(), "Normalized &Barrier height");
    Command(pView, ID_DISPLAY_NORMALIZEBARRIERHEIGHT);
    EXPECT_TRUE(pRaw->IsNormalized());
    EXPECT_EQ(text(), "Unnormalized &Barrier height");
    Command(pView, ID_DISPLAY_NORMALIZEBARRIERHEIGHT);
    EXPECT_NEAR(pRaw->GetBarrierHeight(150, 1), 0.16, 1e-4) << "twice gives the plain barrier back";
    Command(pView, ID_DISPLAY_GAUSSIANSCALE);
    EXPECT_EQ(pRaw->GetScaleMode(), CImageCitm::SCALE_GAUSSIAN);
    const double lfBefore = pRaw->GetCurrent(0, 0, 0);
    Command(pView, ID_FILTER_SMOOTHCURRENT);
    EXPECT_NE(pRaw->GetCurrent(0, 0, 0), lfBefore);
    Paint(pView);

    // The top-left pixel of the topography panel is the last column and row.
    Command(pView, ID_PROCESS_IZPLOT_POINT);
    const POINT corner = pRaw->GetLargePanel(0);
    Mouse(pView, WM_MOUSEMOVE, corner);
    Mouse(pView, WM_LBUTTONDOWN, corner);
    PumpPendingMessages();
    const auto curves = GraphsOf<CCurveIZ>(m_pApp->m_pDocTemplateCurveIZ);
    ASSERT_EQ(curves.size(), 1u);
    const CCurveIZ* pCurve = curves[0];
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), CImageCitm::CURRENT_IMAGES);
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 4), 1.0);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 4), pRaw->GetCurrent(4, 199, 2));
    EXPECT_EQ(pCurve->GetHeader()->GetString("Miscellaneous", "Comments"),
              "I-Z from tall.cim (XPOS = 2  YPOS = 199)");
}

TEST_F(CitmDataSetTest, ItsViewEditsThePalettePrintsOnePageCopiesItsPictureAndShowsItsInformation)
{
    auto pCitm = MakeCitm(6, 6, Exponential, Steps);
    pCitm->SetTitle("tip.cim");
    CImageCitm* pRaw = pCitm.release();
    ASSERT_TRUE(m_pApp->OpenGraphInNewDocument(pRaw, false));
    auto* pView = dynamic_cast<CCitmView*>(m_pApp->FindViewOfGraph(pRaw));
    ASSERT_TRUE(pView);
    Paint(pView);

    // The editor colours the mosaic as it goes; Cancel gives the palette before back, OK keeps it.
    ASSERT_TRUE(pRaw->SetPalette(nullptr));
    const BYTE firstRed = pRaw->GetColour(0).peRed;
    for (const int nEnd : {IDCANCEL, IDC_LUT_OK})
    {
        SCOPED_TRACE(nEnd);
        bool bShown = false;
        SetDialogTestHook(
            [nEnd, &bShown](CDialog* pDialog)
            {
                bShown = dynamic_cast<CDialogLut*>(pDialog) != nullptr;
                pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_INVERT_PALETTE);
                pDialog->SendMessage(WM_COMMAND, nEnd);
            });
        Command(pView, ID_SCREEN_LUT_SETTING);
        SetDialogTestHook({});
        EXPECT_TRUE(bShown);
        EXPECT_EQ(pRaw->GetColour(0).peRed, nEnd == IDC_LUT_OK ? 255 - firstRed : firstRed);
    }

    // One printed page; the window's layout comes back.
    const int iPanel = pRaw->GetPanelSize();
    const std::filesystem::path pdf = m_folder.Path() / "tip.pdf";
    SetPrintDialogTestHook([&](bool) { return CString(pdf.string().c_str()); });
    Command(pView, ID_FILE_PRINT);
    std::ifstream file(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    const std::size_t page = bytes.find("/Type /Page\n");
    EXPECT_NE(page, std::string::npos);
    EXPECT_EQ(bytes.find("/Type /Page\n", page + 1), std::string::npos) << "one page";
    EXPECT_EQ(pRaw->GetPanelSize(), iPanel);

    // Copy puts the picture on the clipboard.
    Command(pView, ID_EDIT_COPYTOCLIPBOARD);
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(pData->hasFormat(CLIPBOARD_DIB_MIME_TYPE));

    // Info shows a copy: the window's own data set keeps its state; OK renames the document.
    pRaw->SetScaleMode(CImageCitm::SCALE_GAUSSIAN);
    CCitmPreviewDialog* pShown = nullptr;
    SetDialogTestHook(
        [&pShown](CDialog* pDialog)
        {
            pShown = dynamic_cast<CCitmPreviewDialog*>(pDialog);
            if (pShown)
            {
                CString strCaption;
                pDialog->GetWindowText(strCaption);
                EXPECT_EQ(strCaption, "Info: tip.cim");
                EXPECT_EQ(pShown->m_strIZPoints, "44");
                CString strShown;
                pDialog->GetDlgItemText(IDC_FLCM_IZPOINTS, strShown);
                EXPECT_EQ(strShown, "44");
                pDialog->SetDlgItemText(IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME, "renamed");
            }
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    Command(pView, ID_DISPLAY_INFO);
    SetDialogTestHook({});
    EXPECT_NE(pShown, nullptr);
    EXPECT_EQ(pRaw->GetScaleMode(), CImageCitm::SCALE_GAUSSIAN);
    EXPECT_EQ(pRaw->GetTitle(), "renamed");
}

TEST_F(CitmDataSetTest, TheInformationShowsTheSmallerZAsTheMinimumWhicheverWayTheHeightsRun)
{
    for (double (*z)(int) : {Steps, +[](int k) { return 20.0 - 0.25 * k; }})
    {
        auto pCitm = MakeCitm(4, 4, Exponential, z);
        CCitmPreviewDialog dialog(pCitm.get(), CDialogGraphPreview::MODE_PREVIEW, nullptr);
        const double lfFirst = z(0);
        const double lfLast = z(CImageCitm::CURRENT_IMAGES - 1);
        EXPECT_EQ(dialog.m_strMinimumZ, FormatNumber(std::min(lfFirst, lfLast), 3));
        EXPECT_EQ(dialog.m_strMaximumZ, FormatNumber(std::max(lfFirst, lfLast), 3));
        EXPECT_EQ(dialog.m_strIZPoints, "44");
        EXPECT_EQ(dialog.m_strImagePoints, "4");
    }
}

TEST_F(CitmDataSetTest, PickingAPixelFreesTheCursorWhileTheFocusIsAwayAndWhenTheWindowCloses)
{
    auto pCitm = MakeCitm(6, 6, Exponential, Steps);
    CImageCitm* pRaw = pCitm.release();
    ASSERT_TRUE(m_pApp->OpenGraphInNewDocument(pRaw, false));
    auto* pView = dynamic_cast<CCitmView*>(m_pApp->FindViewOfGraph(pRaw));
    ASSERT_TRUE(pView);
    Paint(pView);
    const POINT t = pRaw->GetLargePanel(0);
    const int d = pRaw->GetPanelSize();
    CRect topography(t.x, t.y, t.x + 2 * d, t.y + 2 * d);
    // A point on the horizontal line of the first cross (the panel's centre) far from the next one's.
    const POINT onFirstCross{t.x + d / 4, t.y + d};
    const COLORREF plain = CClientDC(pView).GetPixel(onFirstCross.x, onFirstCross.y);

    Command(pView, ID_PROCESS_IZPLOT_POINT);
    RECT clip{};
    ASSERT_TRUE(GetClipCursor(&clip)) << "picking a pixel keeps the cursor on the topography";
    pView->ScreenToClient(&clip);
    EXPECT_EQ(CRect(clip), topography);
    EXPECT_NE(CClientDC(pView).GetPixel(onFirstCross.x, onFirstCross.y), plain) << "the first cross";

    // Another window with the focus has the cursor free; back here it is confined again, the
    // mosaic is drawn afresh and the next cross erases nothing.
    pView->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(GetClipCursor(&clip));
    pView->SendMessage(WM_SETFOCUS, 0, 0);
    Paint(pView);
    ASSERT_TRUE(GetClipCursor(&clip));
    pView->ScreenToClient(&clip);
    EXPECT_EQ(CRect(clip), topography);
    EXPECT_EQ(CClientDC(pView).GetPixel(onFirstCross.x, onFirstCross.y), plain);
    Mouse(pView, WM_MOUSEMOVE, POINT{t.x + d, t.y + d / 2});
    EXPECT_EQ(CClientDC(pView).GetPixel(onFirstCross.x, onFirstCross.y), plain)
        << "the cross the repaint took away is not drawn again";
    // The column first (the pane keeps the text without its leading tab); data column 0 is at the
    // picture's right, row 0 at its bottom.
    EXPECT_EQ(m_pApp->GetRepresentationFrame()->GetStatusText(1), "(2 , 4)");

    // A pick that ended while the focus was away leaves the cursor free when it comes back.
    pView->SendMessage(WM_KILLFOCUS, 0, 0);
    Mouse(pView, WM_LBUTTONDOWN, POINT{t.x + d, t.y + d / 2});
    pView->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(GetClipCursor(&clip));

    // A window closed while a pick is on lets the cursor go.
    pView->SetFocus();
    Command(pView, ID_PROCESS_IZPLOT_POINT);
    ASSERT_TRUE(GetClipCursor(&clip));
    pView->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_FALSE(GetClipCursor(&clip)) << "the closed window let the cursor go";
    ClipCursor(nullptr);
}
