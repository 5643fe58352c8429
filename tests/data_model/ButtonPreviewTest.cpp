#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <thread>

#include "common/ClipboardHolder.h"
#include "common/MemoryCanvas.h"
#include "common/MovieFiles.h"
#include "controls/PPToolTip.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurvePreviewMode.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageMovie.h"
#include "data/ImageSTMAcquired.h"
#include "data_model/PreviewButtonTest.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"
#include "shell/ZoltDialog.h"

namespace
{
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);

// The preview lock held by another thread until it is let go.
CHeldOnOtherThread HoldThePreviews()
{
    return CHeldOnOtherThread([] { return CButtonPreview::LockPreviews(10000) != FALSE; },
                              [] { CButtonPreview::UnlockPreviews(); });
}

// Whether another thread can take the preview lock at once.
bool IsLockFree()
{
    bool bTaken = false;
    std::thread probe(
        [&bTaken]
        {
            bTaken = CButtonPreview::LockPreviews(0);
            if (bTaken)
                CButtonPreview::UnlockPreviews();
        });
    probe.join();
    return bTaken;
}

// A preview that counts its drawings.
class CCountingPreview : public CButtonPreview
{
public:
    using CButtonPreview::CButtonPreview;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_iDrawn;
        CButtonPreview::DrawItem(lpDrawItemStruct);
    }
    BOOL NeedsInit() const { return m_bNeedsInit; }
    int m_iDrawn = 0;
};

// An iso-surface that counts the previews it is asked for.
class CCountingSurface : public CImageIsoSurface
{
public:
    void DrawPreview(CDC* pDC, HDRAWDIB* phDrawDib, int width, int height, const POINT* pOrigin) override
    {
        ++m_iPreviews;
        m_bRedrawSeen = m_bRedraw;
        CImageIsoSurface::DrawPreview(pDC, phDrawDib, width, height, pOrigin);
    }
    int m_iPreviews = 0;
    BOOL m_bRedrawSeen = FALSE;
};

std::unique_ptr<CCurve> MakeCurve()
{
    auto pCurve = std::make_unique<CCurve>("nm", "nA", CDrawingSettings::KIND_CURVE_STAND_ALONE);
    pCurve->SetSize(1, 3, true);
    for (int j = 0; j < 3; ++j)
        pCurve->SetPoint(0, j, j, j * j);
    pCurve->UpdateLimits(false);
    return pCurve;
}

// A memory DC on a white bitmap.
class CCanvas : public CMemoryCanvas
{
public:
    CCanvas(int width, int height) : CMemoryCanvas(width, height, RGB(255, 255, 255)) {}
    CDC* DC() { return GetDC(); }
};

using ButtonPreviewTest = PreviewButtonTest;
} // namespace

TEST_F(ButtonPreviewTest, PixelConversionsCountFromTheRightAndTheBottomAndClampToTheMatrix)
{
    static constexpr struct
    {
        int rows;
        int columns;
        POINT pixel;
        POINT client;
    } MATRIX_TO_CLIENT[] = {
        {256, 256, {0, 0}, {255, 255}},
        {256, 256, {255, 255}, {0, 0}},
        {256, 256, {128, 64}, {127, 191}},
        // Outside the matrix: the nearest pixel of it.
        {256, 256, {-5, 300}, {255, 0}},
        // Twice as wide as high: the picture fills the upper half.
        {128, 256, {0, 0}, {255, 127}},
        // Twice as high as wide: the left half.
        {256, 128, {0, 0}, {127, 255}},
    };
    for (const auto& c : MATRIX_TO_CLIENT)
    {
        CButtonPreview button;
        Place(&button, CRect(0, 0, 256, 256));
        const std::unique_ptr<CImageSTM> pImage = MakeRamp(c.rows, c.columns);
        ASSERT_TRUE(button.SetGraph(pImage.get()));
        POINT out = {-1, -1};
        button.MatrixToClient(&out, c.pixel.x, c.pixel.y);
        EXPECT_EQ(out.x, c.client.x) << c.rows << " x " << c.columns << " column " << c.pixel.x;
        EXPECT_EQ(out.y, c.client.y) << c.rows << " x " << c.columns << " row " << c.pixel.y;
    }

    static constexpr struct
    {
        int rows;
        int columns;
        POINT client;
        POINT pixel;
    } CLIENT_TO_MATRIX[] = {
        {256, 256, {0, 0}, {255, 255}},
        {256, 256, {255, 255}, {0, 0}},
        // Beyond the button's edges: the pixel at the matrix's edge.
        {256, 256, {-10, 400}, {255, 0}},
        // The top-left corner of a wide image: its top row at the left edge (127.5 goes up, then back in).
        {128, 256, {0, 0}, {255, 127}},
    };
    for (const auto& c : CLIENT_TO_MATRIX)
    {
        CButtonPreview button;
        Place(&button, CRect(0, 0, 256, 256));
        const std::unique_ptr<CImageSTM> pImage = MakeRamp(c.rows, c.columns);
        ASSERT_TRUE(button.SetGraph(pImage.get()));
        POINT out = {-1, -1};
        button.ClientToMatrix(c.client.x, c.client.y, &out);
        EXPECT_EQ(out.x, c.pixel.x) << c.rows << " x " << c.columns << " at " << c.client.x;
        EXPECT_EQ(out.y, c.pixel.y) << c.rows << " x " << c.columns << " at " << c.client.y;
    }
}

TEST_F(ButtonPreviewTest, ConversionsLeaveTheOutputAsItWasWithoutAnImage)
{
    CButtonPreview button;
    Place(&button, CRect(0, 0, 100, 100));
    POINT out = {7, 8};
    button.MatrixToClient(&out, 1, 1);
    button.ClientToMatrix(1, 1, &out);
    EXPECT_EQ(out.x, 7);
    EXPECT_EQ(out.y, 8);

    const std::unique_ptr<CCurve> pCurve = MakeCurve();
    button.SetGraph(pCurve.get());
    button.MatrixToClient(&out, 1, 1);
    button.ClientToMatrix(1, 1, &out);
    EXPECT_EQ(out.x, 7);

    CImageSTM empty;
    button.SetGraph(&empty);
    button.MatrixToClient(&out, 0, 0);
    button.ClientToMatrix(0, 0, &out);
    EXPECT_EQ(out.x, 7);
    button.MatrixToClient(nullptr, 0, 0);

    // An acquired image maps its pixels to the button, but not the other way.
    CImageSTMAcquired acquired;
    acquired.SetSize(100, 100);
    button.SetGraph(&acquired);
    button.ClientToMatrix(0, 0, &out);
    EXPECT_EQ(out.x, 7);
    button.MatrixToClient(&out, 0, 0);
    EXPECT_EQ(out.x, 99);
    EXPECT_EQ(out.y, 99);
}

TEST_F(ButtonPreviewTest, WithScalesTheSizeIsRoundedDownToMultiplesOfFour)
{
    CButtonPreview button;
    Place(&button, CRect(0, 0, 203, 150));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(64, 64);
    pImage->SetXAmplitude(CMeasure(5.0, "nm"));
    pImage->SetYAmplitude(CMeasure(2.5, "nm"));
    ASSERT_TRUE(button.SetGraph(pImage.get()));
    button.InitPreview();
    // The scales run over the image's amplitudes.
    const CDrawingSettings* pSettings = button.GetDrawingSettings();
    EXPECT_EQ(pSettings->GetMinX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 0.0);
    EXPECT_EQ(pSettings->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 5.0);
    EXPECT_EQ(pSettings->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 2.5);
    CCanvas canvas(203, 150);
    SIZE size = {203, 150};
    POINT origin = {0, 0};
    button.DrawImagePreview(canvas.DC(), &size, &origin, FALSE);
    EXPECT_EQ(size.cx, 203);
    EXPECT_EQ(size.cy, 150);

    button.m_bShowAxes = true;
    for (int i = 0; i < CDrawingSettings::SCALE_COUNT; ++i)
        button.GetDrawingSettings()->GetScaleSettings(i)->SetMarginSize(10);
    button.DrawImagePreview(canvas.DC(), &size, &origin, FALSE);
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 148);
    // The image lies within the margins of that size.
    const int left = button.GetLeftMargin(203, 150);
    const int top = button.GetTopMargin(203, 150);
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    EXPECT_LE(button.GetLeftLabelExtent(203, 150), left);
    EXPECT_EQ(pImage->m_sizeDrawn.cx, std::min(200 - left - button.GetRightMargin(203, 150),
                                               148 - top - button.GetBottomMargin(203, 150)));
}

TEST_F(ButtonPreviewTest, APreviewOfNoWidthOrHeightDrawsNothing)
{
    CButtonPreview button;
    Place(&button, CRect(0, 0, 50, 50));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(8, 8);
    button.SetGraph(pImage.get());
    button.InitPreview();
    button.m_bShowAxes = true;
    CCanvas canvas(50, 50);
    for (SIZE size : {SIZE{0, 50}, SIZE{50, 0}})
    {
        POINT origin = {0, 0};
        button.DrawImagePreview(canvas.DC(), &size, &origin, FALSE);
        EXPECT_EQ(canvas.DC()->GetPixel(25, 25), RGB(255, 255, 255));
        EXPECT_EQ(size.cx + size.cy, 50);
    }
}

TEST_F(ButtonPreviewTest, TheZLimitsOfRelativeAndAbsoluteImages)
{
    static constexpr struct
    {
        bool bRelative;
        double lfMinimum;
        double lfOffset;
        double lfScaleFactor;
        const char* pszMinimum;
        const char* pszMaximum;
    } CASES[] = {
        {true, 2.0, 0.0, 1.0, "0.00 nm", "10.00 nm"},
        {false, 2.0, 1.0, 1.0, "3.00 nm", "13.00 nm"},
        {false, 2.0, 0.0, 2.0, "2.00 nm", "7.00 nm"},
        // Half a nanometre normalises to 5 Angstrom; both ends are told in the larger unit.
        {true, 2.0, 0.5, 1.0, "0.50 nm", "10.50 nm"},
        // A scale factor of 0 leaves the range unscaled.
        {true, 2.0, 0.0, 0.0, "0.00 nm", "10.00 nm"},
    };
    for (const auto& c : CASES)
    {
        CButtonPreview button;
        const std::unique_ptr<CImageSTM> pImage =
            MakeImage(2, 2, [&](int r, int) { return c.lfMinimum + 10 * r; });
        pImage->SetZAmplitude(CMeasure(10.0, "nm"));
        pImage->m_bRelativeZ = c.bRelative;
        pImage->SetZScaleOffset(c.lfOffset);
        pImage->SetZScaleFactor(c.lfScaleFactor);
        button.SetGraph(pImage.get());
        button.UpdateZLimitTexts();
        EXPECT_EQ(button.GetZMinText(), c.pszMinimum) << c.pszMinimum;
        EXPECT_EQ(button.GetZMaxText(), c.pszMaximum) << c.pszMaximum;
    }
    // Without an image the texts stay as they were.
    CButtonPreview button;
    button.UpdateZLimitTexts();
    EXPECT_EQ(button.GetZMinText(), "");
}

TEST_F(ButtonPreviewTest, MakeSquareShrinksTheLongerSideAndReportsWhatWasRemoved)
{
    static const struct
    {
        CRect rect;
        SIZE removed;
        CRect square;
    } CASES[] = {
        {{10, 20, 130, 120}, {20, 0}, {10, 20, 110, 120}},
        {{10, 20, 110, 140}, {0, 20}, {10, 20, 110, 120}},
        {{10, 20, 60, 70}, {0, 0}, {10, 20, 60, 70}},
    };
    for (const auto& c : CASES)
    {
        CButtonPreview button;
        Place(&button, c.rect);
        EXPECT_FALSE(button.IsSquare());
        SIZE removed = {-1, -1};
        EXPECT_EQ(button.MakeSquare(&removed), &removed);
        EXPECT_EQ(removed.cx, c.removed.cx);
        EXPECT_EQ(removed.cy, c.removed.cy);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        ASSERT_TRUE(button.GetWindowPlacement(&placement));
        EXPECT_EQ(CRect(placement.rcNormalPosition), c.square);
        EXPECT_TRUE(button.IsSquare());
    }
}

TEST_F(ButtonPreviewTest, ANewButtonWithoutGraphOrBitmapPaintsNothingAndLeavesTheLockFree)
{
    CButtonPreview button;
    Place(&button, CRect(0, 0, 80, 80));
    Fill(&button, RED);
    DRAWITEMSTRUCT item{};
    button.DrawItem(&item);
    EXPECT_EQ(Shown(&button, 40, 40), RED);
    EXPECT_TRUE(IsLockFree());
    // Nor do the margins, the preview's size or the settings sheet need a graph.
    EXPECT_EQ(button.GetLeftMargin(80, 80), 0);
    EXPECT_EQ(button.GetBottomLabelExtent(80, 80), 0);
    EXPECT_TRUE(button.ShowDrawingSettingsSheet(&m_parent, TRUE, TRUE));
    button.Refresh(TRUE, TRUE);
    button.CopyToClipboard();
    EXPECT_TRUE(IsLockFree());
}

TEST_F(ButtonPreviewTest, WithoutAGraphTheBitmapFillsTheWidthAndKeepsItsAspect)
{
    CDC source;
    ASSERT_TRUE(source.CreateCompatibleDC(nullptr));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&source, 50, 25));
    CBitmap* pOld = source.SelectObject(&picture);
    source.FillSolidRect(0, 0, 50, 25, BLUE);
    source.SelectObject(pOld);

    CButtonPreview button;
    button.m_hBitmap = picture;
    Place(&button, CRect(0, 0, 100, 100));
    Fill(&button, RED);
    DRAWITEMSTRUCT item{};
    button.DrawItem(&item);
    EXPECT_EQ(Shown(&button, 99, 49), BLUE);
    EXPECT_EQ(Shown(&button, 50, 70), RED);
}

TEST_F(ButtonPreviewTest, AnImageShowsWithItsBottomRowAtTheBottomAndTheOverlayTextOverIt)
{
    CButtonPreview button;
    Place(&button, CRect(0, 0, 64, 64));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(64, 64);
    ASSERT_TRUE(button.SetGraph(pImage.get()));
    button.InitPreview();
    Repaint(&button);
    EXPECT_EQ(Shown(&button, 32, 63), RGB(0, 0, 0));
    EXPECT_EQ(Shown(&button, 32, 0), RGB(255, 255, 255));
    EXPECT_EQ(pImage->m_sizeDrawn.cx, 64);

    button.m_strOverlayText = "\xC5";
    Repaint(&button);
    bool bText = false;
    for (int y = 0; y < 20 && !bText; ++y)
        for (int x = 0; x < 20 && !bText; ++x)
            bText = Shown(&button, x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(bText);
}

TEST_F(ButtonPreviewTest, SetGraphMakesACurveOneOfTheDialogsAndReadsAnImagesViewType)
{
    CButtonPreview button;
    const std::unique_ptr<CCurve> pCurve = MakeCurve();
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetKind(), CDrawingSettings::KIND_CURVE_STAND_ALONE);
    ASSERT_TRUE(button.SetGraph(pCurve.get()));
    EXPECT_EQ(button.GetGraph(), pCurve.get());
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetKind(), CDrawingSettings::KIND_CURVE_IN_DIALOGS);

    const std::unique_ptr<CCurve> pOther = MakeCurve();
    CButtonPreview built(pOther.get());
    EXPECT_EQ(pOther->GetDrawingSettings()->GetKind(), CDrawingSettings::KIND_CURVE_IN_DIALOGS);

    const std::unique_ptr<CImageSTM> pImage = MakeRamp(4, 4);
    EXPECT_FALSE(pImage->IsView3D());
    pImage->GetHeader()->SetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_VIEW_TYPE, "3D");
    EXPECT_TRUE(pImage->IsView3D());
    pImage->GetHeader()->SetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_VIEW_TYPE, "2d");
    EXPECT_FALSE(pImage->IsView3D());
}

TEST_F(ButtonPreviewTest, APaintThatCannotTakeTheLockIsSkippedAndGraphChangesTimeOut)
{
    CButtonPreview::SetLockTimeoutForTests(20);
    CCountingPreview button;
    Place(&button, CRect(0, 0, 40, 40));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(40, 40);
    ASSERT_TRUE(button.SetGraph(pImage.get()));
    button.InitPreview();
    Fill(&button, RED);
    {
        const CHeldOnOtherThread holder = HoldThePreviews();
        ASSERT_TRUE(holder.IsHeld());
        DRAWITEMSTRUCT item{};
        button.DrawItem(&item);
        EXPECT_EQ(Shown(&button, 20, 20), RED);
        EXPECT_TRUE(LogContains("[CButtonPreview::DrawItem] The preview lock was not free within 20 ms"));
        const std::unique_ptr<CImageSTM> pOther = MakeRamp(4, 4);
        EXPECT_FALSE(button.SetGraph(pOther.get()));
        EXPECT_TRUE(LogContains("[CButtonPreview::SetGraph] The preview lock was not free within 20 ms"));
        EXPECT_EQ(button.GetGraph(), pImage.get());
        EXPECT_FALSE(button.DeleteGraph());
        EXPECT_EQ(button.GetGraph(), pImage.get());
    }
    Repaint(&button);
    EXPECT_NE(Shown(&button, 20, 20), RED);
}

TEST_F(ButtonPreviewTest, AGraphExchangedByAnotherThreadIsDrawnAtTheNextRefresh)
{
    CButtonPreview button;
    Place(&button, CRect(0, 0, 32, 32));
    const std::unique_ptr<CImageSTM> pDark =
        MakeImage(8, 8, [](int r, int c) { return r == 0 && c == 0 ? 1 : 0; });
    const std::unique_ptr<CImageSTM> pLight =
        MakeImage(8, 8, [](int r, int c) { return r == 0 && c == 0 ? 0 : 1; });
    ASSERT_TRUE(button.SetGraph(pDark.get()));
    button.InitPreview();
    Repaint(&button);
    EXPECT_EQ(Shown(&button, 16, 16), RGB(0, 0, 0));
    BOOL bSet = FALSE;
    std::thread worker(
        [&]
        {
            bSet = button.SetGraph(pLight.get());
            button.PostMessage(WM_PREVIEW_REFRESH, 0, 0);
        });
    worker.join();
    EXPECT_TRUE(bSet);
    PumpPendingMessages();
    EXPECT_EQ(Shown(&button, 16, 16), RGB(255, 255, 255));
}

TEST_F(ButtonPreviewTest, ARefreshAskedWithOnePreparesAndAnyOtherDrawsAtOnce)
{
    CCountingPreview button;
    Place(&button, CRect(0, 0, 32, 32));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(8, 8);
    button.SetGraph(pImage.get());
    button.InitPreview();
    Repaint(&button);
    EXPECT_FALSE(button.NeedsInit());
    button.m_iDrawn = 0;
    button.SendMessage(WM_PREVIEW_REFRESH, 1, 0);
    EXPECT_EQ(button.m_iDrawn, 0);
    EXPECT_TRUE(button.NeedsInit());
    EXPECT_TRUE(pImage->m_bRedraw);
    button.SendMessage(WM_PREVIEW_REFRESH, 0, 0);
    EXPECT_EQ(button.m_iDrawn, 1);
    EXPECT_FALSE(button.NeedsInit());
    // A size change asks for new resources too.
    button.MoveWindow(0, 0, 48, 48);
    EXPECT_TRUE(button.NeedsInit());
}

TEST_F(ButtonPreviewTest, AnIsoSurfaceIsLentTheHandleAndNotDrawnAtNoSize)
{
    CCountingSurface surface;
    surface.m_bRedraw = FALSE;
    CButtonPreview flat;
    Place(&flat, CRect(0, 0, 40, 0));
    flat.SetGraph(&surface);
    flat.InitPreview();
    DRAWITEMSTRUCT item{};
    flat.DrawItem(&item);
    EXPECT_EQ(surface.m_iPreviews, 0);
    // The preparation happened all the same.
    EXPECT_TRUE(surface.m_bRedraw);
    EXPECT_NE(surface.m_hDrawDib, nullptr);

    CButtonPreview button;
    Place(&button, CRect(0, 0, 40, 40));
    button.SetGraph(&surface);
    button.InitPreview();
    button.DrawItem(&item);
    EXPECT_EQ(surface.m_iPreviews, 1);
    EXPECT_TRUE(surface.m_bRedrawSeen);
}

TEST_F(ButtonPreviewTest, TheSettingsMenuIsOfferedForCurvesOnlyWithTheCurrentModeChecked)
{
    std::vector<std::pair<UINT, UINT>> arrChecks;
    int iShown = 0;
    SetTrackPopupMenuTestHook(
        [&](CMenu* pMenu)
        {
            ++iShown;
            arrChecks = {{pMenu->GetMenuState(ID_CURVE_SETTINGS_LOAD_DEFAULT, MF_BYCOMMAND) & MF_CHECKED,
                          pMenu->GetMenuState(ID_CURVE_SETTINGS_CUSTOM, MF_BYCOMMAND) & MF_CHECKED}};
            return 0u;
        });
    CButtonPreview button;
    Place(&button, CRect(0, 0, 60, 60));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(4, 4);
    button.SetGraph(pImage.get());
    Click(&button, 10, 10, Qt::RightButton);
    EXPECT_EQ(iShown, 0);

    const std::unique_ptr<CCurve> pCurve = MakeCurve();
    button.SetGraph(pCurve.get());
    const struct
    {
        int iMode;
        UINT uDefault;
        UINT uCustom;
    } MODES[] = {{CURVE_PREVIEW_DEFAULT, MF_CHECKED, 0}, {CURVE_PREVIEW_CUSTOM, 0, MF_CHECKED}, {2, 0, 0}};
    for (const auto& m : MODES)
    {
        SetCurvePreviewMode(m.iMode);
        Click(&button, 10, 10, Qt::RightButton);
        ASSERT_EQ(arrChecks.size(), 1u);
        EXPECT_EQ(arrChecks[0].first, m.uDefault) << m.iMode;
        EXPECT_EQ(arrChecks[0].second, m.uCustom) << m.iMode;
    }
    EXPECT_EQ(iShown, 3);
    button.m_bSettingsMenuEnabled = false;
    Click(&button, 10, 10, Qt::RightButton);
    button.m_bSettingsMenuEnabled = true;
    button.m_bContextMenuAllowed = false;
    Click(&button, 10, 10, Qt::RightButton);
    EXPECT_EQ(iShown, 3);
    SetTrackPopupMenuTestHook({});
    SetCurvePreviewMode(CURVE_PREVIEW_DEFAULT);
}

TEST_F(ButtonPreviewTest, DefaultSettingsAreSavedAndEveryPreviewOfTheDialogIsAskedToRefresh)
{
    SetTrackPopupMenuTestHook([](CMenu*) { return static_cast<UINT>(ID_CURVE_SETTINGS_LOAD_DEFAULT); });
    SetCurvePreviewMode(CURVE_PREVIEW_CUSTOM);
    CButtonPreview button;
    Place(&button, CRect(0, 0, 60, 60));
    const std::unique_ptr<CCurve> pCurve = MakeCurve();
    button.SetGraph(pCurve.get());
    pCurve->GetDrawingSettings()->SetBackgroundColor(RGB(1, 2, 3));
    Click(&button, 10, 10, Qt::RightButton);
    PumpPendingMessages();
    EXPECT_EQ(GetCurvePreviewMode(), CURVE_PREVIEW_DEFAULT);
    EXPECT_EQ(GetPreviousCurvePreviewMode(), CURVE_PREVIEW_CUSTOM);
    EXPECT_NE(pCurve->GetDrawingSettings()->GetBackgroundColor(), RGB(1, 2, 3));
    EXPECT_TRUE(m_pSettings->HasSection(pCurve->GetDrawingSettings()->GetSectionName()));
    EXPECT_EQ(m_parent.Count(WM_BROADCAST_REFRESH), 1);

    // On the acquisition face the acquisition frame hands the refresh on, not the dialog.
    m_pApp->m_bAcquisition = true;
    Click(&button, 10, 10, Qt::RightButton);
    PumpPendingMessages();
    EXPECT_EQ(m_parent.Count(WM_BROADCAST_REFRESH), 1);
    SetTrackPopupMenuTestHook({});
}

TEST_F(ButtonPreviewTest, TheCopyIsTheImagePreviewAsPictureAndDrawing)
{
    CButtonPreview button;
    Place(&button, CRect(0, 0, 64, 64));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(64, 64);
    button.SetGraph(pImage.get());
    button.InitPreview();
    button.CopyToClipboard();
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(pData->data("image/png"), "PNG"));
    EXPECT_EQ(picture.size(), QSize(64, 64));
    EXPECT_EQ(picture.pixel(32, 63), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(32, 0), qRgb(255, 255, 255));
    EXPECT_TRUE(pData->data("image/svg+xml").contains("<image"));
}

TEST_F(ButtonPreviewTest, AClipboardThatCannotBeOpenedIsReportedAndLeftAsItWas)
{
    CButtonPreview button;
    Place(&button, CRect(0, 0, 16, 16));
    const std::unique_ptr<CImageSTM> pImage = MakeRamp(16, 16);
    button.SetGraph(pImage.get());
    button.InitPreview();
    QGuiApplication::clipboard()->setText("kept");
    CString strShown;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            strShown = params.strText;
            return IDOK;
        });
    {
        const CHeldOnOtherThread holder = HoldTheClipboard();
        ASSERT_TRUE(holder.IsHeld());
        button.CopyToClipboard();
    }
    EXPECT_EQ(strShown, "Error when opening clipboard!");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(ButtonPreviewTest, AnEmptyImageIsPreviewedWithoutFault)
{
    auto* pEmpty = new CImageSTM;
    CButtonPreview button;
    Place(&button, CRect(0, 0, 40, 40));
    ASSERT_TRUE(button.SetGraph(pEmpty));
    button.InitPreview();
    Repaint(&button);
    button.m_bShowAxes = true;
    Repaint(&button);
    button.UpdateZLimitTexts();
    EXPECT_FALSE(button.GetZMinText().IsEmpty());
    button.CopyToClipboard();
    button.Refresh(TRUE, TRUE);
    EXPECT_TRUE(IsLockFree());
    // The button deletes a graph left to it.
    EXPECT_TRUE(button.DeleteGraph());
    EXPECT_EQ(button.GetGraph(), nullptr);
}

TEST_F(ButtonPreviewTest, InTheProgramsDialogACurvePreviewTellsOfItsMenuAndFollowsTheDialogsRefresh)
{
    CZoltDialog dialog(IDR_DAFRAME);
    dialog.SetTemplateSize(200, 150);
    ASSERT_TRUE(
        dialog.AddItem("Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {10, 10, 110, 110}, IDC_PREVIEW));
    ASSERT_TRUE(dialog.Create(IDR_DAFRAME));
    CButtonPreview button;
    ASSERT_TRUE(button.SubclassDlgItem(IDC_PREVIEW, &dialog));
    PumpPendingMessages();
    const std::unique_ptr<CCurve> pCurve = MakeCurve();
    button.SetGraph(pCurve.get());
    button.InitPreview();
    ToolTipRecord tool;
    ASSERT_TRUE(dialog.GetToolTip()->GetTool(tool, &button, IDC_PREVIEW));
    EXPECT_EQ(tool.strText, CButtonPreview::SETTINGS_MENU_TIP);
    EXPECT_EQ(tool.nDisplayTime, static_cast<DWORD>(CButtonPreview::SETTINGS_MENU_TIP_MS));
    // A second preparation replaces the tip; without the menu there is none.
    const int iTools = dialog.GetToolTip()->GetToolCount();
    button.InitPreview();
    EXPECT_EQ(dialog.GetToolTip()->GetToolCount(), iTools);
    button.m_bSettingsMenuEnabled = false;
    button.InitPreview();
    EXPECT_FALSE(dialog.GetToolTip()->HasTool(&button, IDC_PREVIEW));

    // In the default mode a refresh of the dialog gives the preview its default scales back.
    SetCurvePreviewMode(CURVE_PREVIEW_DEFAULT);
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    const int iDefault = pSettings->GetDefaultScaleSettings(0)->GetMarginSize();
    pSettings->GetScaleSettings(0)->SetMarginSize(iDefault + 7);
    ::PostMessage(dialog.m_hWnd, WM_BROADCAST_REFRESH, 0, 0);
    PumpPendingMessages();
    PumpPendingMessages();
    EXPECT_EQ(pSettings->GetScaleSettings(0)->GetMarginSize(), iDefault);
    dialog.DestroyWindow();
}

TEST_F(ButtonPreviewTest, AMovieThatPlaysStepsOverItsEnabledFramesAtEachTickAndTellsItsParent)
{
    // Frames of 0, 10 and 20 over the movie's range 0 to 20: black, (disabled) and white.
    MovieFile_t file;
    file.iRows = 4;
    file.iColumns = 4;
    for (const double lfValue : {0.0, 10.0, 20.0})
        file.frames.emplace_back(16, lfValue);
    file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 20\r\n    Minimum: 0\r\n";
    std::unique_ptr<CImageMovie> pMovie = ReadMovieFile(m_folder.WriteFile("three.mpp", MovieBytes(file)));
    ASSERT_NE(pMovie, nullptr);
    pMovie->SetFitPaletteToMovie(true);
    pMovie->EnableFrame(1, false);
    // Only the test's ticks play it.
    pMovie->m_iDelay = 1000000;
    ASSERT_TRUE(pMovie->m_bContinuousPlay);

    CButtonPreview button;
    Place(&button, CRect(0, 0, 40, 40));
    ASSERT_TRUE(button.SetGraph(pMovie.get()));
    button.InitPreview();
    Repaint(&button);
    EXPECT_EQ(Shown(&button, 20, 20), RGB(0, 0, 0));
    const auto Tick = [&] { button.SendMessage(WM_TIMER, CButtonPreview::MOVIE_TIMER_ID, 0); };
    Tick();
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 2) << "the disabled frame is passed over";
    EXPECT_EQ(Shown(&button, 20, 20), RGB(255, 255, 255));
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_NEXT_FRAME), 1);
    Tick();
    PumpPendingMessages();
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 0) << "the playback wraps around";
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_NEXT_FRAME), 2);

    // Held frame by frame, the next tick ends the playback: the frame stays and nobody is told.
    pMovie->m_bContinuousPlay = false;
    Tick();
    Tick();
    PumpPendingMessages();
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 0);
    EXPECT_EQ(m_parent.Count(WM_PREVIEW_NEXT_FRAME), 2);
    ASSERT_TRUE(button.SetGraph(nullptr));
}
