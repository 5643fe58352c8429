#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <set>

#include "app/GraphDocumentsTest.h"
#include "app/MainFrame.h"
#include "common/LogLines.h"
#include "common/MessageBoxRecorder.h"
#include "data/GraphicLayer.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/LithoCurves.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StandardCommands.h"
#include "process/DialogMergeXYZ.h"
#include "process/DialogRemoveLines.h"
#include "process/FlattenPropertySheet.h"
#include "process/GraphProcess.h"
#include "process/GraphProcessContextInterface.h"
#include "process/ImageSTMMergeDialog.h"
#include "resources/Resource.h"
#include "view/ImageWindows.h"

namespace
{
constexpr COLORREF BLUE = RGB(0, 0, 255);

// Keeps the views that told it they close.
class CLinkedProbe : public CWnd
{
public:
    std::vector<LPARAM> m_arrClosing;

protected:
    LRESULT OnLinkedViewClosing(WPARAM, LPARAM lParam)
    {
        m_arrClosing.push_back(lParam);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLinkedProbe, CWnd)
ON_MESSAGE(WM_LINKED_VIEW_CLOSING, &CLinkedProbe::OnLinkedViewClosing)
END_MESSAGE_MAP()

// What a menu item was told.
class CRecordingCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn = TRUE) override { m_iEnabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck = 1) override { m_iChecked = nCheck; }
    int m_iEnabled = -1;
    int m_iChecked = -1;
};

// A process that ends with the result it is given: 0 gives a copy of the image, a failure ends
// with no output, and a run stopped never finishes.
class CScriptedProcess : public CGraphProcess
{
public:
    explicit CScriptedProcess(int iResult) : m_iResult(iResult) {}
    explicit CScriptedProcess(const CScriptedProcess* pOther)
        : CGraphProcess(pOther), m_iResult(pOther->m_iResult)
    {
    }
    const char* GetRuntimeClassName() const override { return "CScriptedProcess"; }
    CString GetName() const override { return "scripted"; }
    CGraphProcess* CreateClone() const override { return new CScriptedProcess(this); }
    void Process(CGraphProcessContextInterface* pContext) override
    {
        if (m_iResult == GRAPH_PROCESS_RESULT_NOT_FINISHED)
            return;
        if (m_iResult != GRAPH_PROCESS_RESULT_OK)
        {
            pContext->SetResult(m_iResult);
            pContext->SetFinished(true);
            return;
        }
        auto* pOutput = new CImageSTM(static_cast<const CImageSTM*>(pContext->GetInput()));
        pOutput->AddProcess("scripted");
        pContext->SetOutput(pOutput, 0);
        pContext->SetFinished(true);
    }
    int m_iResult;
};

class STMViewTest : public GraphDocumentsTest
{
protected:
    // A ramp of columns x rows from 0 to 1 along the columns, in its window.
    CSTMView* OpenRamp(int columns, int rows, const char* zUnit = "nm")
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                pImage->m_mxData[r][c] = static_cast<double>(c) / (columns - 1);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(100.0, "nm"));
        pImage->SetYAmplitude(CMeasure(50.0, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, zUnit));
        pImage->SetTitle("ramp");
        return ViewOf(pImage, m_pApp->OpenGraphInNewDocument(pImage, false));
    }
    static CSTMView* ViewOf(CImageSTM*, CDocument* pDoc)
    {
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    // The view drawn into a canvas of width x height filled with blue first.
    void Draw(CSTMView* pView, int width, int height)
    {
        m_canvas.DeleteDC();
        m_bitmap.DeleteObject();
        ASSERT_TRUE(m_canvas.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_canvas, width, height));
        m_canvas.SelectObject(&m_bitmap);
        m_canvas.FillSolidRect(0, 0, width, height, BLUE);
        pView->DrawView(&m_canvas, CRect(0, 0, width, height));
    }
    COLORREF Pixel(int x, int y) { return m_canvas.GetPixel(x, y); }
    std::vector<COLORREF> Row(int y, int width)
    {
        std::vector<COLORREF> row;
        for (int x = 0; x < width; ++x)
            row.push_back(Pixel(x, y));
        return row;
    }
    int ImageDocumentCount() const
    {
        return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size());
    }
    static int Update(CSTMView* pView, UINT nID, int* pChecked = nullptr)
    {
        CRecordingCmdUI ui;
        ui.m_nID = nID;
        pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        if (pChecked)
            *pChecked = ui.m_iChecked;
        return ui.m_iEnabled;
    }

    CDC m_canvas;
    CBitmap m_bitmap;
};
} // namespace

TEST_F(STMViewTest, ANewWindowIsSquareAndShowsTheRampBlackToWhite)
{
    CSTMView* pView = OpenRamp(128, 64);
    ASSERT_NE(pView, nullptr);
    PumpPendingMessages();
    ExpectSquareHalfTheFrame(pView);
    EXPECT_EQ(pView->GetViewType(), 0);

    // Fitted from the top-left corner, 256 wide and 128 high, the rest left as it was.
    Draw(pView, 256, 256);
    EXPECT_FALSE(pView->IsFirstDraw());
    // Grey levels at both ends, one black and one white (the interpolation softens the last pixel).
    const int left = GetRValue(Pixel(1, 64));
    const int right = GetRValue(Pixel(254, 64));
    EXPECT_EQ(std::min(left, right) < 8 && std::max(left, right) > 247, true) << left << " " << right;
    EXPECT_EQ(GetGValue(Pixel(1, 64)), left);
    const COLORREF middle = Pixel(128, 64);
    EXPECT_EQ(GetRValue(middle), GetGValue(middle));
    EXPECT_NEAR(GetRValue(middle), 128, 8);
    EXPECT_EQ(Pixel(128, 200), BLUE);
    EXPECT_EQ(Pixel(128, 127) == BLUE, false);
}

TEST_F(STMViewTest, ThreeDAndBackToTheTopView)
{
    CSTMView* pView = OpenRamp(64, 64);
    ASSERT_NE(pView, nullptr);
    Draw(pView, 128, 128);
    const std::vector<COLORREF> top = Row(64, 128);
    CImageSTM* pImage = pView->GetImage();
    int checked = -1;
    EXPECT_EQ(Update(pView, ID_DISPLAY_TOPVIEW, &checked), 1);
    EXPECT_EQ(checked, 1);

    pView->SendMessage(WM_COMMAND, ID_DISPLAY_3D);
    EXPECT_EQ(pView->GetViewType(), 1);
    EXPECT_EQ(pImage->GetViewType(), 1);
    EXPECT_EQ(Update(pView, ID_DISPLAY_3D, &checked), 1);
    EXPECT_EQ(checked, 1);
    // The scale bar and the Z scale belong to the top view.
    EXPECT_EQ(Update(pView, ID_DISPLAY_SCALEBAR), 0);
    Draw(pView, 128, 128);
    EXPECT_NE(Row(64, 128), top);
    EXPECT_FALSE(LogContains("The 3D scene cannot be rendered"));

    pView->SendMessage(WM_COMMAND, ID_DISPLAY_TOPVIEW);
    EXPECT_EQ(pView->GetViewType(), 0);
    Draw(pView, 128, 128);
    EXPECT_EQ(Row(64, 128), top);
    // The header learns the view type only when asked to keep it.
    EXPECT_FALSE(pImage->IsView3D());
    pView->SetViewType(1, true);
    EXPECT_TRUE(pImage->IsView3D());
}

TEST_F(STMViewTest, LinkedWindowsHearTheViewClose)
{
    CSTMView* pView = OpenRamp(16, 16);
    ASSERT_NE(pView, nullptr);
    CLinkedProbe staying;
    CLinkedProbe leaving;
    ASSERT_TRUE(staying.CreateEx(0, nullptr, nullptr, 0, CRect(0, 0, 1, 1), nullptr, 0));
    ASSERT_TRUE(leaving.CreateEx(0, nullptr, nullptr, 0, CRect(0, 0, 1, 1), nullptr, 0));
    pView->PostMessage(WM_LINK_VIEW, 0, reinterpret_cast<LPARAM>(&staying));
    pView->PostMessage(WM_LINK_VIEW, 0, reinterpret_cast<LPARAM>(&leaving));
    PumpPendingMessages();
    ASSERT_EQ(pView->GetLinkedWindows().GetSize(), 2);
    pView->SendMessage(WM_UNLINK_VIEW, 0, reinterpret_cast<LPARAM>(&leaving));
    EXPECT_EQ(pView->GetLinkedWindows().GetSize(), 1);

    const LPARAM closing = reinterpret_cast<LPARAM>(pView);
    const int windows = m_pApp->GetMainFrame()->GetNumWindows();
    pView->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(staying.m_arrClosing, std::vector<LPARAM>{closing});
    EXPECT_TRUE(leaving.m_arrClosing.empty());
    EXPECT_EQ(m_pApp->GetMainFrame()->GetNumWindows(), windows - 1);
    staying.DestroyWindow();
    leaving.DestroyWindow();
}

TEST_F(STMViewTest, MessagesFromTheEditorsChangeTheImage)
{
    CSTMView* pView = OpenRamp(16, 16);
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    CSTMPalette red;
    red.FillAllEntries(RGB(255, 0, 0));
    pView->SendMessage(WM_APPLY_PALETTE, 0, reinterpret_cast<LPARAM>(&red));
    EXPECT_EQ(pImage->GetPalette()->GetColor(40), RGB(255, 0, 0));

    CImageSTM scaled;
    scaled.SetZScaleFactor(2.5);
    scaled.SetZScaleOffset(-1.0);
    pView->SendMessage(WM_APPLY_Z_SCALE, 0, reinterpret_cast<LPARAM>(&scaled));
    EXPECT_EQ(pImage->GetZScaleFactor(), 2.5);
    EXPECT_EQ(pImage->GetZScaleOffset(), -1.0);
}

TEST_F(STMViewTest, TheFirstDrawingGivesEveryRangeAColourScale)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double maximum;
        double minimum;
        float scale;
    } cases[] = {
        {2.0, 0.0, 64.0f}, {5.0, 5.0, 1.0f}, {-DBL_MAX, DBL_MAX, 1.0f}, {nan, 0.0, 1.0f},
        {inf, 0.0, 1.0f},  {1.0, nan, 1.0f}, {1e-300, 0.0, 1.0f},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CCommonSTMViewInterface::ColourScaleOf(test.maximum, test.minimum), test.scale)
            << test.maximum << " " << test.minimum;

    // A flat image is drawn in one colour, and so is one of no size.
    auto* pFlat = new CImageSTM;
    pFlat->SetSize(8, 8);
    pFlat->ZeroData();
    pFlat->UpdateLimits();
    CSTMView* pView = ViewOf(pFlat, m_pApp->OpenGraphInNewDocument(pFlat, false));
    ASSERT_NE(pView, nullptr);
    Draw(pView, 64, 64);
    EXPECT_EQ(pFlat->m_fColourScale, 1.0f);
    std::set<COLORREF> colours;
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3)
            colours.insert(Pixel(x, y));
    EXPECT_EQ(colours.size(), 1u);

    auto* pEmpty = new CImageSTM;
    pView = ViewOf(pEmpty, m_pApp->OpenGraphInNewDocument(pEmpty, false));
    ASSERT_NE(pView, nullptr);
    Draw(pView, 64, 64);
    EXPECT_EQ(pEmpty->m_fColourScale, 1.0f);
    colours.clear();
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3)
            colours.insert(Pixel(x, y));
    EXPECT_EQ(colours.size(), 1u);
}

TEST_F(STMViewTest, TheLayerListFitsTheImageFromTheTopLeftCorner)
{
    const struct
    {
        int columns;
        int rows;
        SIZE drawn;
    } cases[] = {
        {100, 50, {400, 200}}, {50, 100, {200, 400}}, {64, 64, {400, 400}},
        {1, 1000, {0, 400}},   {0, 0, {400, 400}},
    };
    for (const auto& test : cases)
    {
        const SIZE drawn = CCommonSTMViewInterface::FitImage(test.columns, test.rows, 400, 400);
        EXPECT_EQ(drawn.cx, test.drawn.cx) << test.columns << " x " << test.rows;
        EXPECT_EQ(drawn.cy, test.drawn.cy) << test.columns << " x " << test.rows;
    }

    CSTMView* pView = OpenRamp(100, 50);
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetLayerCount(), 3);
    EXPECT_EQ(pView->GetBaseImageLayer()->GetName(), "Base Image");
    EXPECT_FALSE(pView->GetLayer(1)->IsActive());
    EXPECT_FALSE(pView->GetLayer(2)->IsActive());
    Draw(pView, 400, 400);
    EXPECT_NE(Pixel(200, 190), BLUE);
    EXPECT_EQ(Pixel(200, 210), BLUE);
    EXPECT_EQ(Pixel(399, 399), BLUE);

    // The scale bar and contours follow their commands; the list keeps its order.
    int checked = -1;
    EXPECT_EQ(Update(pView, ID_DISPLAY_SCALEBAR, &checked), 1);
    EXPECT_EQ(checked, 0);
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_SCALEBAR);
    EXPECT_TRUE(pView->GetLayer(1)->IsActive());
    EXPECT_EQ(Update(pView, ID_DISPLAY_CONTOUR_PLOT_SETTINGS), 0);
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_CONTOUR_PLOT);
    EXPECT_TRUE(pView->GetLayer(2)->IsActive());
    Update(pView, ID_DISPLAY_CONTOUR_PLOT, &checked);
    EXPECT_EQ(checked, 1);

    CGraphicLayer* pContours = pView->GetLayer(2);
    EXPECT_TRUE(pView->RemoveLayer(pContours));
    EXPECT_FALSE(pView->RemoveLayer(pContours));
    EXPECT_EQ(pView->FindLayer("Contours"), nullptr);
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_CONTOUR_PLOT);
    EXPECT_TRUE(pView->AddLayer(pContours));
    EXPECT_EQ(pView->GetLayer(2), pContours);
    CGraphicLayer* pScaleBar = pView->GetLayer(1);
    EXPECT_TRUE(pView->ReplaceScaleBarLayer(nullptr));
    EXPECT_EQ(pView->GetLayer(1), nullptr);
    EXPECT_TRUE(pView->ReplaceScaleBarLayer(pScaleBar));
    pView->RemoveLayerAt(7);
    EXPECT_EQ(pView->GetLayerCount(), 3);
}

TEST_F(STMViewTest, RealSizeGivesTheImageItsPixels)
{
    CSTMView* pView = OpenRamp(128, 96);
    ASSERT_NE(pView, nullptr);
    CMDIChildWnd* pFrame = dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame());
    ASSERT_NE(pFrame, nullptr);
    pFrame->MDIMaximize();
    PumpPendingMessages();
    pView->SendMessage(WM_COMMAND, ID_STM_WINDOW_REAL_SIZE);
    PumpPendingMessages();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ASSERT_TRUE(pFrame->GetWindowPlacement(&placement));
    EXPECT_NE(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    CRect rcView;
    pView->GetClientRect(&rcView);
    // The tighter dimension reaches the image's size.
    EXPECT_EQ(std::max(rcView.Width() - 128, rcView.Height() - 96) == 0 ||
                  std::min(rcView.Width() - 128, rcView.Height() - 96) == 0,
              true)
        << rcView.Width() << " x " << rcView.Height();
}

TEST_F(STMViewTest, DuplicateOpensACopyAndLeavesTheSourceAlone)
{
    CSTMView* pView = OpenRamp(16, 8);
    ASSERT_NE(pView, nullptr);
    CImageSTM* pSource = pView->GetImage();
    const CString title = pSource->GetTitle();
    const CString processes =
        pSource->GetHeader()->GetString("General Info", "Image processes", "String", false);
    pView->SetViewType(1, false);
    EXPECT_EQ(Update(pView, ID_FILTER_DUPLICATE), 1);
    const int documents = ImageDocumentCount();
    pView->SendMessage(WM_COMMAND, ID_FILTER_DUPLICATE);
    PumpPendingMessages();
    ASSERT_EQ(ImageDocumentCount(), documents + 1);
    EXPECT_EQ(pSource->GetTitle(), title);
    EXPECT_EQ(pSource->GetHeader()->GetString("General Info", "Image processes", "String", false), processes);

    CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
    ASSERT_NE(pLast, nullptr);
    auto* pCopyView = dynamic_cast<CSTMView*>(pLast->GetFirstView());
    ASSERT_NE(pCopyView, nullptr);
    CImageSTM* pCopy = pCopyView->GetImage();
    ASSERT_NE(pCopy, pSource);
    EXPECT_TRUE(pCopy->GetTitle().Find(" :duplicate") >= 0) << pCopy->GetTitle().GetString();
    EXPECT_TRUE(
        pCopy->GetHeader()->GetString("General Info", "Image processes", "String", false).Find("duplicate") >=
        0);
    EXPECT_EQ(pCopy->m_mxData[3][5], pSource->m_mxData[3][5]);
    // The copy shows the view type it keeps, the source's image having kept its own.
    EXPECT_EQ(pCopyView->GetViewType(), pCopy->GetViewType());
}

TEST_F(STMViewTest, TheFlattenCommandsAreOnAndFit2ndOpensTheLevelledImage)
{
    CSTMView* pView = OpenRamp(16, 16);
    ASSERT_NE(pView, nullptr);
    for (const UINT nID : {ID_FILTER_FLATTEN, ID_FILTER_MULTIPLE_FLATTEN, ID_FILTER_FIT2ND_GLOBAL})
        EXPECT_EQ(Update(pView, nID), 1) << nID;
    const int documents = ImageDocumentCount();
    pView->SendMessage(WM_COMMAND, ID_FILTER_FIT2ND_GLOBAL);
    ASSERT_EQ(ImageDocumentCount(), documents + 1);
    const auto* pDocument = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
    const auto* pLevelled = dynamic_cast<CSTMView*>(pDocument->GetFirstView())->GetImage();
    ASSERT_NE(pLevelled, nullptr);
    EXPECT_NE(pLevelled->GetTitle().Find("global fit 2nd"), -1);
    EXPECT_LT(std::max(std::fabs(pLevelled->GetMaximum()), std::fabs(pLevelled->GetMinimum())), 1e-3)
        << "a ramp is a surface of second order";
}

TEST_F(STMViewTest, TheFlattenSheetsProcessOpensOnOkAndAFailureIsSaidOnce)
{
    CSTMView* pView = OpenRamp(16, 16);
    ASSERT_NE(pView, nullptr);
    bool bFail = false;
    SetDialogTestHook(
        [&bFail](CDialog* pDialog)
        {
            auto* pSheet = dynamic_cast<CFlattenPropertySheet*>(pDialog);
            if (pSheet && bFail)
                pSheet->SetProcess(new CScriptedProcess(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS));
            pDialog->EndDialog(pSheet ? IDOK : IDCANCEL);
        });
    for (const UINT nID : {ID_FILTER_FLATTEN, ID_FILTER_MULTIPLE_FLATTEN})
        for (const bool bFailing : {false, true})
        {
            SCOPED_TRACE(testing::Message() << nID << (bFailing ? " failing" : ""));
            bFail = bFailing;
            m_arrBoxes.clear();
            const int documents = ImageDocumentCount();
            pView->SendMessage(WM_COMMAND, nID);
            PumpPendingMessages();
            ASSERT_EQ(ImageDocumentCount(), documents + (bFailing ? 0 : 1));
            if (bFailing)
            {
                ASSERT_EQ(m_arrBoxes.size(), 1u);
                EXPECT_EQ(m_arrBoxes[0], "Cannot process the image. ");
                continue;
            }
            EXPECT_TRUE(m_arrBoxes.empty());
            CDocument* pNewest = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
            EXPECT_EQ(dynamic_cast<CSTMView*>(pNewest->GetFirstView())->GetImage()->GetTitle(),
                      "ramp :Simple Flatten");
            // Alone of its size again, so that the multiple sheet asks for no choice.
            pNewest->OnCloseDocument();
            PumpPendingMessages();
        }
    SetDialogTestHook({});
}

TEST_F(STMViewTest, AttachingCurvesWithNoneOverTheImageSaysSoAndOpensNothing)
{
    CSTMView* pView = OpenRamp(16, 16);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(Update(pView, ID_PROCESS_IMAGE_TO_LITHOCURVE), 1);
    std::vector<CString> boxes;
    RecordMessageBoxes(&boxes);
    const int documents = ImageDocumentCount();
    pView->SendMessage(WM_COMMAND, ID_PROCESS_IMAGE_TO_LITHOCURVE);
    EXPECT_EQ(ImageDocumentCount(), documents);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CString(CLithoCurves::MESSAGE_NO_CURVES_OVER_IMAGE));
}

TEST_F(STMViewTest, EveryCommandOfTheTableIsFoundOnce)
{
    std::set<UINT> ids;
    for (const STMViewCommand_t& row : CSTMView::GetCommands())
    {
        EXPECT_TRUE(ids.insert(row.nID).second) << row.pszMenu;
        EXPECT_EQ(CSTMView::FindCommand(row.nID), &row);
    }
    EXPECT_EQ(CSTMView::FindCommand(ID_FILE_REPRESENTATION_SETTINGS), nullptr);
}

TEST_F(STMViewTest, TheStateRulesLookAtTheImage)
{
    const auto image = [](int columns, int rows, bool bFFT, const char* yUnit, const char* zUnit)
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        pImage->ZeroData();
        if (bFFT)
            pImage->GetHeader()->SetBool("General Info", "FFT image", true);
        pImage->SetYAmplitude(CMeasure(1.0, yUnit));
        pImage->SetZAmplitude(CMeasure(1.0, zUnit));
        return pImage;
    };
    EXPECT_FALSE(CSTMView::CanMeasureFFT(image(256, 128, true, "nm", "nm").get()));
    EXPECT_FALSE(CSTMView::CanMeasureFFT(image(256, 256, false, "nm", "nm").get()));
    EXPECT_FALSE(CSTMView::CanMeasureFFT(image(96, 96, true, "nm", "nm").get()));
    EXPECT_TRUE(CSTMView::CanMeasureFFT(image(256, 256, true, "nm", "nm").get()));
    EXPECT_FALSE(CSTMView::CanMeasureFFT(nullptr));

    EXPECT_TRUE(CSTMView::CanLinearizeExponential(image(8, 8, false, "nm", "mV").get()));
    EXPECT_TRUE(CSTMView::CanLinearizeExponential(image(8, 8, false, "nm", "nm").get()));
    EXPECT_FALSE(CSTMView::CanLinearizeExponential(image(8, 8, false, "nm", "nA").get()));

    EXPECT_TRUE(CSTMView::CanInvertFMAFM(image(8, 8, false, "nm", "Hz").get()));
    EXPECT_TRUE(CSTMView::CanInvertFMAFM(image(8, 8, false, "V", "V").get()));
    EXPECT_FALSE(CSTMView::CanInvertFMAFM(image(8, 8, false, "nm", "nA").get()));
    EXPECT_FALSE(CSTMView::CanInvertFMAFM(image(8, 8, false, "s", "Hz").get()));
    EXPECT_FALSE(CSTMView::CanInvertFMAFM(nullptr));
}

TEST_F(STMViewTest, AFailedProcessIsReportedOnceAndACancelledOneNot)
{
    CSTMView* pView = OpenRamp(16, 16);
    ASSERT_NE(pView, nullptr);
    const int documents = ImageDocumentCount();
    const struct
    {
        int iResult;
        bool bOpened;
        bool bReported;
    } cases[] = {
        {GRAPH_PROCESS_RESULT_OK, true, false},
        {GRAPH_PROCESS_RESULT_BAD_ARGUMENTS, false, true},
        // A finished run without output fails as well.
        {GRAPH_PROCESS_RESULT_WRONG_KIND, false, true},
        {GRAPH_PROCESS_RESULT_NOT_FINISHED, false, false},
    };
    int opened = 0;
    for (const auto& test : cases)
    {
        m_arrBoxes.clear();
        CScriptedProcess process(test.iResult);
        CSTMView* pNew = pView->RunImageProcess(&process, true, "scripted");
        PumpPendingMessages();
        EXPECT_EQ(pNew != nullptr, test.bOpened) << test.iResult;
        opened += test.bOpened;
        EXPECT_EQ(ImageDocumentCount(), documents + opened);
        if (test.bReported)
        {
            ASSERT_EQ(m_arrBoxes.size(), 1u) << test.iResult;
            EXPECT_EQ(m_arrBoxes[0], "Cannot process the image. ");
            EXPECT_TRUE(LogContains("\"scripted\" failed with code 3"));
        }
        else
            EXPECT_TRUE(m_arrBoxes.empty()) << test.iResult;
        if (pNew)
        {
            EXPECT_EQ(pNew->GetViewType(), pView->GetViewType()) << test.iResult;
            EXPECT_EQ(pNew->GetImage()->GetTitle().Right(10), " :scripted");
        }
    }
}

TEST_F(STMViewTest, InformationComesBackInTheImagesOwnUnits)
{
    CSTMView* pView = OpenRamp(16, 16, "nA");
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    CSTMDoc* pDoc = pView->GetSTMDocument();
    pDoc->SetModifiedFlag(FALSE);

    // The same values in other units change nothing.
    CImageSTM same(*pImage);
    same.SetXAmplitude(CMeasure(1000.0, "\xC5"));
    same.SetZAmplitude(CMeasure(1000.0, "pA"));
    EXPECT_FALSE(pView->ApplyInformation(same));
    EXPECT_FALSE(pDoc->CDocument::IsModified());
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "nm");

    CImageSTM edited(*pImage);
    edited.SetComments("tip changed");
    edited.SetZAmplitude(CMeasure(3.0, "nA"));
    edited.SetYAmplitude(CMeasure(0.1, "\xB5m"));
    EXPECT_TRUE(pView->ApplyInformation(edited));
    EXPECT_TRUE(pDoc->CDocument::IsModified());
    EXPECT_EQ(pImage->GetComments(), "tip changed");
    EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "nA");
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitudeInUnit("nA"), 3.0);
    EXPECT_EQ(pImage->GetYAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitudeInUnit("nm"), 100.0);
}

TEST(STMViewMenuTest, TheCommandsFillTheMenusByTheirPaths)
{
    std::vector<MenuItemTemplate_t> menu = {{"&File", 0, MF_POPUP, {{"&Open...", ID_FILE_OPEN}}}};
    CSTMView::AddCommandsToMenu(menu);
    std::vector<CString> popups;
    for (const MenuItemTemplate_t& item : menu)
        popups.push_back(item.strText);
    EXPECT_EQ(popups, (std::vector<CString>{"&File", "&Display", "&Screen", "&Window", "&Process", "&Edit"}));
    // The function generator, Save As and the printing commands join the File menu that was there.
    ASSERT_EQ(menu[0].arrPopup.size(), 6u);
    EXPECT_EQ(menu[0].arrPopup[1].nID, static_cast<UINT>(ID_POLYNOMIAL));
    const auto find = [](const std::vector<MenuItemTemplate_t>& items, const char* text)
    {
        const auto found =
            std::find_if(items.begin(), items.end(),
                         [text](const MenuItemTemplate_t& item) { return item.strText == text; });
        return found == items.end() ? nullptr : &*found;
    };
    const MenuItemTemplate_t* pFilter = find(menu[4].arrPopup, "&Filter");
    ASSERT_NE(pFilter, nullptr);
    const MenuItemTemplate_t* pCorrelation = find(pFilter->arrPopup, "2D-Correlation");
    ASSERT_NE(pCorrelation, nullptr);
    ASSERT_EQ(pCorrelation->arrPopup.size(), 3u);
    EXPECT_EQ(pCorrelation->arrPopup[0].strText, "Sel&f-correlation");
    const MenuItemTemplate_t* pDuplicate = find(pFilter->arrPopup, "D&uplicate");
    ASSERT_NE(pDuplicate, nullptr);
    EXPECT_EQ(pDuplicate->nID, static_cast<UINT>(ID_FILTER_DUPLICATE));
}

TEST_F(STMViewTest, TransformCommandsOpenTheirResultsAndTheMergesTheirDialogs)
{
    CSTMView* pView = OpenRamp(8, 6);
    ASSERT_NE(pView, nullptr);
    // The merges open their dialogs; with only this image open there is nothing to choose.
    std::vector<CString> dialogs;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            dialogs.push_back(dynamic_cast<CImageSTMMergeDialog*>(pDialog) ? "merge"
                              : dynamic_cast<CDialogMergeXYZ*>(pDialog)    ? "merge XYZ"
                                                                           : "other");
            if (CWnd* pChoose = pDialog->GetDlgItem(IDC_CHOOSE2))
                pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHOOSE2, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(pChoose->m_hWnd));
            pDialog->EndDialog(IDCANCEL);
        });
    for (const UINT nID : {ID_FILTER_MERGE, ID_FILTER_MERGE_XYZ})
    {
        EXPECT_EQ(Update(pView, nID), 1);
        pView->SendMessage(WM_COMMAND, nID);
    }
    SetDialogTestHook({});
    EXPECT_EQ(dialogs, (std::vector<CString>{"merge", "merge XYZ"}));
    EXPECT_EQ(m_arrBoxes, (std::vector<CString>(2, "There are not more images for selection.")));
    m_arrBoxes.clear();

    const struct
    {
        UINT nID;
        const char* pszProcess;
        bool bSourceViewType;
    } commands[] = {
        {ID_FILTER_REVERSE, "reverse", true},
        {ID_FILTER_HORIZONTAL_MIRROR, "Horizontal mirror", true},
        {ID_FILTER_VERTICAL_MIRROR, "Vertical mirror", true},
        {ID_FILTER_SMOOTH, "smooth", false},
        {ID_FILTER_COSIN, "cosine", false},
        {ID_FILTER_DERIVATIVE, "derivate", false},
    };
    // A 3D view gives 3D results where the result follows the source's view type.
    pView->SetViewType(1, false);
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.pszProcess);
        EXPECT_EQ(Update(pView, command.nID), 1);
        const int documents = ImageDocumentCount();
        pView->SendMessage(WM_COMMAND, command.nID);
        PumpPendingMessages();
        ASSERT_EQ(ImageDocumentCount(), documents + 1);
        auto* pNew =
            dynamic_cast<CSTMView*>(m_pApp->m_pDocTemplateSTM->GetDocuments().back()->GetFirstView());
        ASSERT_NE(pNew, nullptr);
        EXPECT_GE(pNew->GetImage()->GetTitle().Find(command.pszProcess), 0)
            << pNew->GetImage()->GetTitle().GetString();
        if (command.bSourceViewType)
        {
            EXPECT_EQ(pNew->GetViewType(), 1);
        }
    }
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(STMViewTest, MultipleRemoveLinesRepairsEveryChosenImageWithTheBlocksAppliedOnTheFirst)
{
    // Rows count from the bottom: the top displayed line is the last matrix row, spoiled in each
    // image by its own value, and the row below it is each image's own too.
    constexpr int COLUMNS = 11, ROWS = 7;
    const auto spoil = [](CSTMView* pView, double below, double top)
    {
        CImageSTM* pImage = pView->GetImage();
        for (int c = 0; c < COLUMNS; ++c)
        {
            pImage->m_mxData[ROWS - 2][c] = below + c;
            pImage->m_mxData[ROWS - 1][c] = top;
        }
        pImage->UpdateLimits();
    };
    const auto newest = [this]
    { return dynamic_cast<CSTMView*>(m_pApp->m_pDocTemplateSTM->GetDocuments().back()->GetFirstView()); };
    std::vector<CString> dialogs;
    bool bCancelRepair = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            const auto click = [pDialog](UINT nID)
            {
                pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
            };
            if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
            {
                dialogs.push_back("select");
                click(IDC_BUTTON_STM_SELECT_ALL);
                click(IDOK);
            }
            else if (dynamic_cast<CDialogRemoveLines*>(pDialog))
            {
                dialogs.push_back("remove lines");
                // The default block (the top line blended from the one below) applied.
                click(IDC_BUTTON_REMOVE_LINES_APPLY);
                click(bCancelRepair ? IDCANCEL : ID_OK);
            }
            else
            {
                dialogs.push_back("other");
                pDialog->EndDialog(IDCANCEL);
            }
        });

    CSTMView* pFirst = OpenRamp(COLUMNS, ROWS);
    ASSERT_NE(pFirst, nullptr);
    spoil(pFirst, 1.0, 100.0);
    EXPECT_EQ(Update(pFirst, ID_PROCESS_MULTIPLE_REMOVE_LINES), 1);
    // Alone of its size, the image goes straight to the dialog and its repair opens.
    int documents = ImageDocumentCount();
    pFirst->SendMessage(WM_COMMAND, ID_PROCESS_MULTIPLE_REMOVE_LINES);
    PumpPendingMessages();
    EXPECT_EQ(dialogs, (std::vector<CString>{"remove lines"}));
    ASSERT_EQ(ImageDocumentCount(), documents + 1);
    EXPECT_EQ(newest()->GetImage()->m_mxData[ROWS - 1][3], 4.0);

    CSTMView* pSecond = OpenRamp(COLUMNS, ROWS);
    ASSERT_NE(pSecond, nullptr);
    spoil(pSecond, 50.0, -7.0);
    dialogs.clear();
    documents = ImageDocumentCount();
    pFirst->SendMessage(WM_COMMAND, ID_PROCESS_MULTIPLE_REMOVE_LINES);
    PumpPendingMessages();
    EXPECT_EQ(dialogs, (std::vector<CString>{"select", "remove lines"}));
    // All three images of the size are chosen: the two sources and the first repair.
    ASSERT_EQ(ImageDocumentCount(), documents + 3) << "one repair for each chosen image";
    std::multiset<double> tops, belows;
    const auto& documentList = m_pApp->m_pDocTemplateSTM->GetDocuments();
    for (auto it = std::prev(documentList.end(), 3); it != documentList.end(); ++it)
    {
        const CImageSTM* pResult = dynamic_cast<CSTMView*>((*it)->GetFirstView())->GetImage();
        ASSERT_EQ(pResult->GetRows(), ROWS);
        EXPECT_GE(pResult->GetTitle().Find("Remove Lines"), 0) << pResult->GetTitle().GetString();
        for (int c = 0; c < COLUMNS; ++c)
            EXPECT_EQ(pResult->m_mxData[ROWS - 1][c], pResult->m_mxData[ROWS - 2][c]) << c;
        tops.insert(pResult->m_mxData[ROWS - 1][0]);
        belows.insert(pResult->m_mxData[ROWS - 2][0]);
    }
    EXPECT_EQ(tops, (std::multiset<double>{1.0, 1.0, 50.0})) << "each image is repaired from its own rows";
    EXPECT_EQ(belows, (std::multiset<double>{1.0, 1.0, 50.0}));
    EXPECT_EQ(pFirst->GetImage()->m_mxData[ROWS - 1][0], 100.0) << "the sources stay as they were";
    EXPECT_EQ(pSecond->GetImage()->m_mxData[ROWS - 1][0], -7.0);

    // Cancelled in the dialog, nothing opens.
    bCancelRepair = true;
    documents = ImageDocumentCount();
    pFirst->SendMessage(WM_COMMAND, ID_PROCESS_MULTIPLE_REMOVE_LINES);
    PumpPendingMessages();
    EXPECT_EQ(ImageDocumentCount(), documents);
    SetDialogTestHook({});
    EXPECT_TRUE(m_arrBoxes.empty());
}
