#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "LiveViewFixture.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "common/GuiTest.h"
#include "common/TestChannels.h"
#include "console/ConsoleAccessors.h"
#include "console/GeneralScreenView.h"
#include "console/Layer.h"
#include "console/LayerChannelImage2D.h"
#include "console/LayerChannelImage3D.h"
#include "console/LayerChannelOsci.h"
#include "console/LayerChannelViewer.h"
#include "console/LayeredImage.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/SimpleDIB.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/DC.h"
#include "platform/win/Time.h"

namespace
{
class CKindLayer : public CLayer
{
public:
    explicit CKindLayer(int iKind) : CLayer(iKind) {}
    void GetRect(RECT* pRect) const override { *pRect = {}; }
};

TEST(LayeredImageTest, AddRefusesAFullPictureNoLayerAndASecondOfAKind)
{
    CLayeredImage image(2);
    EXPECT_TRUE(image.Add(std::make_unique<CKindLayer>(LAYER_KIND_ARROW)));
    EXPECT_FALSE(image.Add(nullptr));
    EXPECT_FALSE(image.Add(std::make_unique<CKindLayer>(LAYER_KIND_ARROW)));
    EXPECT_TRUE(image.Add(std::make_unique<CKindLayer>(LAYER_KIND_IMAGE_2D)));
    EXPECT_FALSE(image.Add(std::make_unique<CKindLayer>(LAYER_KIND_TIP)));
    EXPECT_EQ(image.GetCount(), 2);
    EXPECT_EQ(image.FindByKind(LAYER_KIND_IMAGE_2D), image.GetLayer(1));
    EXPECT_EQ(image.FindByKind(LAYER_KIND_TIP), nullptr);
    EXPECT_EQ(image.GetLayer(2), nullptr);
    EXPECT_EQ(image.GetLayer(-1), nullptr);
    image.RemoveAll();
    EXPECT_EQ(image.GetCount(), 0);
    EXPECT_TRUE(image.Add(std::make_unique<CKindLayer>(LAYER_KIND_TIP)));
}

TEST(ParentChannelsViewTest, TheDirectionSignFollowsTheLines)
{
    struct Case_t
    {
        int iSign;
        int iLast;
        int iLine;
        int iExpected;
    };
    constexpr int n = 8;
    const Case_t cases[] = {
        {1, 0, 0, -1},                 // the first line of a scan going down
        {-1, 7, 7, 1},                 // the last line again: the scan comes back up
        {-1, 3, 3, 1},                 // a line repeated turns the sign
        {1, 3, 3, -1},  {1, 3, 4, -1}, // growing
        {-1, 3, 2, 1},                 // falling
        {-1, 3, 6, -1},                // a jump keeps it
        {1, 3, 0, 1},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(CParentChannelsView::NextDirectionSign(c.iSign, c.iLast, c.iLine, n), c.iExpected)
            << c.iSign << " " << c.iLast << " " << c.iLine;
}

class LiveLayersTest : public LiveViewTest
{
};

TEST_F(LiveLayersTest, ATwoByTwoLayoutInFourHundredPixels)
{
    GetChannelsViewerManager()->GetSettings(1)->SetNumberOfViews(4);
    CLayoutGridView view;
    view.Initialize(1);
    EXPECT_EQ(view.GetWindowCount(), 4);
    view.ComputeLayout(400, 400, 96);
    EXPECT_EQ(view.GetFontSize(), 8);
    EXPECT_EQ(view.GetMargin(), 11);
    const RECT cells[] = {{0, 0, 199, 199}, {200, 0, 399, 199}, {0, 200, 199, 399}, {200, 200, 399, 399}};
    for (int m = 0; m < 4; ++m)
    {
        const RECT cell = view.GetLayerRect(m);
        EXPECT_EQ(cell.left, cells[m].left) << m;
        EXPECT_EQ(cell.top, cells[m].top) << m;
        EXPECT_EQ(cell.right, cells[m].right) << m;
        EXPECT_EQ(cell.bottom, cells[m].bottom) << m;
        const RECT image = view.GetImageRect(m);
        EXPECT_EQ(image.left, cell.left + 11);
        EXPECT_EQ(image.top, cell.top + 11);
        EXPECT_EQ(image.right - image.left + 1, 200 - 2 * 11);
        EXPECT_EQ(image.bottom - image.top + 1, 200 - 2 * 11);
    }
    // The last column and row reach the edges of a client that is not a multiple of the cells.
    view.ComputeLayout(401, 403, 96);
    EXPECT_EQ(view.GetLayerRect(3).right, 400);
    EXPECT_EQ(view.GetLayerRect(3).bottom, 402);
    EXPECT_EQ(view.GetLayerRect(0).right, 199);
    // Small clients keep the least font and the least margin.
    view.ComputeLayout(40, 40, 96);
    EXPECT_EQ(view.GetFontSize(), 1);
    EXPECT_EQ(view.GetMargin(), 5);
    // 140 pixels for every column.
    EXPECT_EQ(view.GetMinimumFrameWidth(), 2 * CParentChannelsView::MIN_WINDOW_WIDTH);
    CViewerSettings* pWindow0 = view.GetWindowSettings(0);
    ASSERT_NE(pWindow0, nullptr);
    EXPECT_EQ(view.GetMaxLayerCount(0), 3);
    pWindow0->SetOsci(true);
    EXPECT_EQ(view.GetMaxLayerCount(0), 2);
}

TEST_F(LiveLayersTest, AGreyRampDrawsItsFourLevelsMirroredForBackwardLines)
{
    constexpr int n = 4;
    m_board.m_iNumPoints = n;
    // 1 V per count and a range of 256 V: a count is a palette step, around the middle entry.
    SetImage({-128, -64, 0, 64}, true);
    SetImage({-128, -64, 0, 64}, false);
    CGeneralScreenView view;
    CViewerChannelSettings* pSlot = ShowTheChannel(view, [](CViewerSettings& settings)
                                                   { settings.GetChannelSettings(0)->m_lfRange = 256.0; })
                                        ->GetChannelSettings(0);
    ASSERT_NE(view.FindLayer(LAYER_KIND_IMAGE_2D, 0), nullptr);
    const int m = view.GetMargin();
    // The image area spans 200 - 2m pixels; sample band k has its centre here.
    const int iWidth = 200 - 2 * m;
    const auto centre = [&](int k) { return m + (2 * k + 1) * iWidth / (2 * n); };
    struct Case_t
    {
        int iDirection;
        int iLine;
        int tLevels[n];
    };
    const Case_t cases[] = {
        {VIEWER_DIRECTION_FORWARD, 0, {0, 64, 128, 192}},
        {VIEWER_DIRECTION_BACKWARD, 1, {192, 128, 64, 0}},
        {VIEWER_DIRECTION_BOTH, 3, {192, 128, 64, 0}},
    };
    for (const Case_t& c : cases)
    {
        pSlot->SetDirection(c.iDirection);
        CSimpleDIB screen;
        ASSERT_TRUE(screen.Create(200, 200, 24));
        screen.GetDC()->FillSolidRect(0, 0, 200, 200, RGB(255, 0, 0));
        view.OnNewLine(screen.GetDC(), c.iLine);
        for (int k = 0; k < n; ++k)
        {
            const BYTE level = static_cast<BYTE>(c.tLevels[k]);
            EXPECT_EQ(screen.GetDC()->GetPixel(centre(k), centre(c.iLine)), RGB(level, level, level))
                << "direction " << c.iDirection << " sample " << k;
        }
        // Only the line's band is drawn.
        const int iOtherLine = (c.iLine + 2) % n;
        EXPECT_EQ(screen.GetDC()->GetPixel(centre(0), centre(iOtherLine)), RGB(255, 0, 0));
    }
    EXPECT_EQ(view.GetCurrentLine(), 3);

    // Indices beyond the palette take its ends.
    SetImage({-1000, 1000, -129, 127}, true);
    pSlot->SetDirection(VIEWER_DIRECTION_FORWARD);
    CSimpleDIB screen;
    ASSERT_TRUE(screen.Create(200, 200, 24));
    view.OnNewLine(screen.GetDC(), 2);
    const BYTE tClamped[] = {0, 255, 0, 255};
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(screen.GetDC()->GetPixel(centre(k), centre(2)), RGB(tClamped[k], tClamped[k], tClamped[k]))
            << k;

    // A channel not acquired now draws its line as the palette's middle.
    m_pChannel->SetEnabled(false);
    view.OnNewLine(screen.GetDC(), 2);
    EXPECT_EQ(screen.GetDC()->GetPixel(centre(0), centre(2)), RGB(128, 128, 128));
}

TEST_F(LiveLayersTest, ALineLongerThanItsWindowShowsEveryPixelsOwnSampleAndOnlyLinesThatReachARow)
{
    // 256 samples on fewer pixels: pixel k of the P shows sample k x 255 / (P - 1), from the
    // right for backward lines; sample k lies k - 128 counts off the middle, so its level is k.
    constexpr int n = 256;
    m_board.m_iNumPoints = n;
    std::vector<short> arrRamp(n);
    for (int k = 0; k < n; ++k)
        arrRamp[static_cast<std::size_t>(k)] = static_cast<short>(k - 128);
    SetImage(arrRamp, true);
    SetImage(arrRamp, false);
    CGeneralScreenView view;
    CViewerChannelSettings* pSlot = ShowTheChannel(view, [](CViewerSettings& settings)
                                                   { settings.GetChannelSettings(0)->m_lfRange = 256.0; })
                                        ->GetChannelSettings(0);
    const int m = view.GetMargin();
    const int P = 200 - 2 * m;
    ASSERT_LT(P, n);
    const COLORREF RED = RGB(255, 0, 0);
    // Line 1 falls between two rows of pixels; line 2 has the row after line 0's.
    int iTop = 0;
    int iBottom = 0;
    CLayerChannelViewer::GetBand(1, n, m, 199 - m, &iTop, &iBottom);
    ASSERT_LT(iBottom, iTop);
    CLayerChannelViewer::GetBand(2, n, m, 199 - m, &iTop, &iBottom);
    ASSERT_EQ(iBottom, iTop);
    for (const int iDirection : {VIEWER_DIRECTION_FORWARD, VIEWER_DIRECTION_BACKWARD})
    {
        pSlot->SetDirection(iDirection);
        CSimpleDIB screen;
        ASSERT_TRUE(screen.Create(200, 200, 24));
        screen.GetDC()->FillSolidRect(0, 0, 200, 200, RED);
        view.OnNewLine(screen.GetDC(), 1);
        for (int y = m; y < 200 - m; ++y)
            ASSERT_EQ(screen.GetDC()->GetPixel(m + P / 2, y), RED) << "line 1 drew row " << y;
        view.OnNewLine(screen.GetDC(), 2);
        for (int k = 0; k < P; ++k)
        {
            const int s = iDirection == VIEWER_DIRECTION_FORWARD ? k : P - 1 - k;
            const BYTE level = static_cast<BYTE>(s * (n - 1) / (P - 1));
            EXPECT_EQ(screen.GetDC()->GetPixel(m + k, iTop), RGB(level, level, level))
                << "direction " << iDirection << " pixel " << k;
        }
    }
}

// The clock stands still unless the test moves it, or moves by the step at every reading.
ULONGLONG s_ulNow = 1000000;
ULONGLONG s_ulStep = 0;
ULONGLONG TestClock()
{
    s_ulNow += s_ulStep;
    return s_ulNow;
}

struct Post_t
{
    int iWindow;
    UINT message;
    CString strText;
};
std::vector<Post_t> s_arrPosts;
BOOL KeepPost(int iWindow, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    CString strText;
    if (message == WM_SHOW_MESSAGE_BOX)
    {
        auto* pInfo = reinterpret_cast<CAfxMessageBoxInfo*>(wParam);
        strText = pInfo->m_strText;
        delete pInfo;
    }
    s_arrPosts.push_back({iWindow, message, strText});
    return TRUE;
}

TEST_F(LiveLayersTest, FiftyRedrawsTooSoonMakeThe3DPictureGiveUpOnce)
{
    constexpr int n = 4;
    m_board.m_iNumPoints = n;
    SetImage({-128, -64, 0, 64}, true);
    CTopo topo;
    // An image takes far longer than any drawing here, so no drawing fails for its length.
    topo.m_lfFrequency = 0.001;
    SetTopo(&topo);
    CMicro micro;
    SetMicro(&micro);
    SetClockHook(TestClock);
    SetDspWindowPoster(KeepPost);
    s_arrPosts.clear();

    CGeneralScreenView view;
    CViewerSettings* pSettings =
        ShowTheChannel(view, [](CViewerSettings& settings) { settings.Set3DRepresentation(true); });
    auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(view.FindLayer(LAYER_KIND_IMAGE_3D, 0));
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(view.FindLayer(LAYER_KIND_IMAGE_2D, 0), nullptr);
    CSimpleDIB screen;
    ASSERT_TRUE(screen.Create(200, 200, 24));
    const auto draw = [&] { return pLayer->DrawClipped(screen.GetDC(), FALSE, -1); };

    // The first drawing takes time on the clock; the next ones come at once after it.
    s_ulStep = 1000;
    EXPECT_TRUE(draw());
    ASSERT_NE(pLayer->GetDisplayImage(), nullptr);
    EXPECT_EQ(pLayer->GetDisplayImage()->GetRows(), n);
    s_ulStep = 0;
    for (int i = 1; i <= 50; ++i)
    {
        EXPECT_TRUE(draw());
        EXPECT_EQ(pLayer->GetSkippedCount(), i);
    }
    EXPECT_FALSE(pLayer->HasGivenUp());
    EXPECT_TRUE(s_arrPosts.empty());
    // Due at last (long after even a slow drawing), but one drawing in 51 is too coarse a picture.
    s_ulNow += 100000000;
    EXPECT_TRUE(draw());
    EXPECT_TRUE(pLayer->HasGivenUp());
    ASSERT_EQ(s_arrPosts.size(), 2U);
    EXPECT_EQ(s_arrPosts[0].message, WM_SHOW_MESSAGE_BOX);
    EXPECT_TRUE(s_arrPosts[0].strText.Find("revert to 2D representation") >= 0);
    EXPECT_EQ(s_arrPosts[1].iWindow, DSP_WINDOW_MAIN_CHANNEL_VIEWER);
    EXPECT_EQ(s_arrPosts[1].message, WM_REVERT_TO_2D);
    // Given up for good: no drawing, nothing posted again.
    s_ulNow += 100000000;
    EXPECT_FALSE(draw());
    EXPECT_EQ(s_arrPosts.size(), 2U);

    // The general screen goes back to 2D on the message.
    view.OnRevertTo2D(0, 0);
    EXPECT_FALSE(pSettings->Is3DRepresentation());
    EXPECT_NE(view.FindLayer(LAYER_KIND_IMAGE_2D, 0), nullptr);
    EXPECT_EQ(view.FindLayer(LAYER_KIND_IMAGE_3D, 0), nullptr);

    SetDspWindowPoster(nullptr);
    SetClockHook(nullptr);
    SetMicro(nullptr);
    SetTopo(nullptr);
}

TEST_F(LiveLayersTest, The3DPictureTakesEachLineBottomUp)
{
    constexpr int n = 4;
    m_board.m_iNumPoints = n;
    SetImage({0, 0, 0, 0}, true);
    CGeneralScreenView view;
    ShowTheChannel(view, [](CViewerSettings& settings) { settings.Set3DRepresentation(true); });
    auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(view.FindLayer(LAYER_KIND_IMAGE_3D, 0));
    ASSERT_NE(pLayer, nullptr);
    pLayer->Rebuild();
    ASSERT_NE(pLayer->GetDisplayImage(), nullptr);
    for (int i = 0; i < n; ++i)
        m_doc.m_ppDataFwd[1]->m_mxData[1][i] = static_cast<short>(10 * (i + 1));
    view.OnGeneralScreenLine(1, 0);
    // A forward line is read from its end; row 1 of the scan is row n - 2 of the display image.
    const double* plfRow = pLayer->GetDisplayImage()->m_mxData[n - 2];
    EXPECT_EQ(plfRow[0], 40.0);
    EXPECT_EQ(plfRow[3], 10.0);
    EXPECT_EQ(pLayer->GetDisplayImage()->m_mxData[n - 1][0], 0.0);
    // A line outside the image changes nothing.
    view.OnGeneralScreenLine(n, 0);
    EXPECT_EQ(plfRow[0], 40.0);
}

TEST_F(LiveLayersTest, TheRepaintRebuildsThe3DPictureAsItsLinesDrewIt)
{
    // Each row a slope of its own, levelled by "Offset", a forward and a backward image.
    constexpr int n = 4;
    m_board.m_iNumPoints = n;
    for (const bool bForward : {true, false})
    {
        SetImage({0, 0, 0, 0}, bForward);
        CImageSTMAcquired* pImage = bForward ? m_doc.m_ppDataFwd[1] : m_doc.m_ppDataBck[1];
        CGeneralScreenView view;
        ShowTheChannel(view,
                       [bForward](CViewerSettings& settings)
                       {
                           settings.Set3DRepresentation(true);
                           settings.GetChannelSettings(0)->m_strFilter = "Offset";
                           settings.GetChannelSettings(0)->SetDirection(bForward ? VIEWER_DIRECTION_FORWARD
                                                                                 : VIEWER_DIRECTION_BACKWARD);
                       });
        auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(view.FindLayer(LAYER_KIND_IMAGE_3D, 0));
        ASSERT_NE(pLayer, nullptr);
        pLayer->Rebuild();
        for (int r = 0; r < n; ++r)
        {
            for (int i = 0; i < n; ++i)
                pImage->m_mxData[r][i] = static_cast<short>(100 * r + (r + 1) * i);
            view.OnGeneralScreenLine(r, 0);
        }
        ASSERT_NE(pLayer->GetDisplayImage(), nullptr);
        const CImageSTM drawn(*pLayer->GetDisplayImage());

        view.OnChannelsRepaintView();
        pLayer->Rebuild();
        const CImageSTM* pRebuilt = pLayer->GetDisplayImage();
        ASSERT_NE(pRebuilt, nullptr);
        for (int r = 0; r < n; ++r)
            for (int i = 0; i < n; ++i)
                EXPECT_DOUBLE_EQ(pRebuilt->m_mxData[r][i], drawn.m_mxData[r][i])
                    << (bForward ? "forward" : "backward") << " row " << r << " column " << i;
        // The top row of the picture is the last line, levelled: its first sample -1.5 × 4.
        EXPECT_DOUBLE_EQ(pRebuilt->m_mxData[0][0], bForward ? 6.0 : -6.0);
    }
}
TEST_F(LiveLayersTest, The3DPicturesHeightsAreScaledByItsChannelsRange)
{
    // A ramp across each line: its relief stands as high as its channel's range makes it.
    constexpr int n = 8;
    m_board.m_iNumPoints = n;
    SetImage({-400, -300, -200, -100, 0, 100, 200, 300}, true);
    CGeneralScreenView view;
    CViewerSettings* pSettings =
        ShowTheChannel(view, [](CViewerSettings& settings) { settings.Set3DRepresentation(true); });
    auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(view.FindLayer(LAYER_KIND_IMAGE_3D, 0));
    ASSERT_NE(pLayer, nullptr);
    CViewerChannelSettings* pSlot = pSettings->GetChannelSettings(0);
    const auto drawWithRange = [&](double lfRange)
    {
        pSlot->m_lfRange = lfRange;
        CSimpleDIB screen;
        EXPECT_TRUE(screen.Create(120, 120, 24));
        EXPECT_TRUE(pLayer->DrawClipped(screen.GetDC(), FALSE, -1));
        const BYTE* pBits = screen.GetBits();
        return std::vector<BYTE>(pBits, pBits + 120 * 120 * 3);
    };
    // A range of nothing or of no number leaves the heights as they are rather than infinite.
    const struct
    {
        double lfRange;
        float fScale;
    } cases[] = {{2.0, 64.0f}, {0.5, 256.0f}, {1000.0, 0.128f},
                 {0.0, 1.0f},  {-3.0, 1.0f},  {std::numeric_limits<double>::quiet_NaN(), 1.0f}};
    for (const auto& c : cases)
    {
        drawWithRange(c.lfRange);
        ASSERT_NE(pLayer->GetDisplayImage(), nullptr);
        EXPECT_FLOAT_EQ(pLayer->GetDisplayImage()->m_fColourScale, c.fScale) << "range " << c.lfRange;
    }
    // A smaller range raises the relief: the picture changes with the range alone.
    EXPECT_NE(drawWithRange(1000.0), drawWithRange(0.5));
    EXPECT_EQ(drawWithRange(0.5), drawWithRange(0.5));
}

TEST_F(LiveLayersTest, AnOscilloscopeTraceNeedsTwoPoints)
{
    CGeneralScreenView view;
    ShowTheChannel(view, [](CViewerSettings& settings) { settings.SetOsci(true); });
    ASSERT_NE(view.FindLayer(LAYER_KIND_OSCI, 0), nullptr);
    const int m = view.GetMargin();
    const COLORREF forward = CLayerChannelOsci::GetTraceColor(0, true);
    const auto countTraced = [&](CSimpleDIB& screen)
    {
        int iCount = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                iCount += screen.GetDC()->GetPixel(x, y) == forward ? 1 : 0;
        return iCount;
    };

    // 2 V on a range of 1 V per division: 2 divisions above the middle of the area.
    m_board.m_iNumPoints = 4;
    SetImage({2, 2, 2, 2}, true);
    CSimpleDIB screen;
    ASSERT_TRUE(screen.Create(200, 200, 24));
    view.OnNewLine(screen.GetDC(), 1);
    const int iHeight = (200 - 1 - m) - m;
    const int y = m + (iHeight - 1) / 2 - static_cast<int>(2.0 * (iHeight - 1) / 6.0);
    EXPECT_EQ(screen.GetDC()->GetPixel(100, y), forward);
    EXPECT_EQ(screen.GetDC()->GetPixel(100, y + 5), RGB(255, 255, 255));
    EXPECT_GT(countTraced(screen), 100);

    // One point: the grid alone.
    m_board.m_iNumPoints = 1;
    SetImage({2}, true);
    CSimpleDIB single;
    ASSERT_TRUE(single.Create(200, 200, 24));
    view.OnNewLine(single.GetDC(), 0);
    EXPECT_EQ(single.GetDC()->GetPixel(m, m), RGB(0, 0, 0));
    EXPECT_EQ(single.GetDC()->GetPixel(m + 3, m + 3), RGB(255, 255, 255));
    EXPECT_EQ(countTraced(single), 0);
}
TEST_F(LiveLayersTest, APaintDrawsEveryLineOnceInitialised)
{
    constexpr int n = 4;
    m_board.m_iNumPoints = n;
    SetImage({-128, -64, 0, 64}, true);
    CGeneralScreenView view;
    CViewerChannelSettings* pSlot = view.GetWindowSettings(0)->GetChannelSettings(0);
    pSlot->SetChannel(m_pChannel);
    pSlot->m_lfRange = 256.0;
    CSimpleDIB screen;
    ASSERT_TRUE(screen.Create(200, 200, 24));
    screen.GetDC()->FillSolidRect(0, 0, 200, 200, RGB(255, 0, 0));
    // Nothing before the initial update.
    view.OnDraw(screen.GetDC());
    EXPECT_EQ(screen.GetDC()->GetPixel(100, 100), RGB(255, 0, 0));
    view.OnInitialUpdate();
    EXPECT_TRUE(view.IsInitialised());
    view.ComputeLayout(200, 200, 96);
    view.OnDraw(screen.GetDC());
    const int m = view.GetMargin();
    const int iWidth = 200 - 2 * m;
    const auto centre = [&](int k) { return m + (2 * k + 1) * iWidth / (2 * n); };
    for (int iLine = 0; iLine < n; ++iLine)
        for (int k = 0; k < n; ++k)
        {
            const BYTE level = static_cast<BYTE>(64 * k);
            EXPECT_EQ(screen.GetDC()->GetPixel(centre(k), centre(iLine)), RGB(level, level, level))
                << iLine << " " << k;
        }
    // The margin takes the background.
    EXPECT_EQ(screen.GetDC()->GetPixel(m / 2, m / 2), RGB(255, 255, 255));
}
TEST_F(LiveLayersTest, AViewsModeChangeRemakesItsWindowsLayers)
{
    CMainDAFrame frame;
    SetMainDAFrame(&frame);
    CGeneralScreenView view;
    frame.m_tpChannelViewers[0] = &view;
    CViewerSettings* pSettings = ShowTheChannel(view);
    ASSERT_NE(view.FindLayer(LAYER_KIND_IMAGE_2D, 0), nullptr);
    pSettings->Set3DRepresentation(true);
    EXPECT_NE(view.FindLayer(LAYER_KIND_IMAGE_3D, 0), nullptr);
    EXPECT_EQ(view.FindLayer(LAYER_KIND_IMAGE_2D, 0), nullptr);
    pSettings->Set3DRepresentation(false);
    pSettings->SetOsci(true);
    EXPECT_NE(view.FindLayer(LAYER_KIND_OSCI, 0), nullptr);
    pSettings->SetOsci(false);
    EXPECT_NE(view.FindLayer(LAYER_KIND_IMAGE_2D, 0), nullptr);
    frame.m_tpChannelViewers[0] = nullptr;
    SetMainDAFrame(nullptr);
}
} // namespace
