#include <gtest/gtest.h>

#include <tuple>

#include "common/PictureControlTest.h"
#include "controls/ZoltStatic.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"

namespace
{
// A static whose own picture the test chooses.
class COwnPictureStatic : public CZoltStatic
{
public:
    void SetOwnPicture(DWORD dwWidth, DWORD dwHeight)
    {
        delete m_pOwnPicture;
        m_pOwnPicture = new CxImage;
        m_pOwnPicture->Create(dwWidth, dwHeight);
    }
    const CxImage* GetOwnPicture() const { return m_pOwnPicture; }
};

using ZoltExtendedGUITest = PictureControlTest;
} // namespace

TEST_F(ZoltExtendedGUITest, SizeRulesOfTheModes)
{
    COwnPictureStatic control;
    control.SetOwnPicture(200, 100);
    // Width, height in; mode; width, height out.
    const std::tuple<int, int, int, int, int> cases[] = {
        {100, 100, PICTURE_SIZE_ASPECT_OF_PICTURE, 100, 50},
        {300, 100, PICTURE_SIZE_ASPECT_OF_PICTURE, 200, 100},
        {200, 100, PICTURE_SIZE_ASPECT_OF_PICTURE, 200, 100},
        // 101 / 2 = 50.5: halves go up.
        {101, 100, PICTURE_SIZE_ASPECT_OF_PICTURE, 101, 51},
        {0, 100, PICTURE_SIZE_ASPECT_OF_PICTURE, 0, 100},
        {37, 91, PICTURE_SIZE_OF_PICTURE, 200, 100},
        {37, 91, PICTURE_SIZE_FREE, 37, 91},
    };
    for (const auto& [iWidth, iHeight, iMode, iExpectedWidth, iExpectedHeight] : cases)
    {
        control.SetSizeMode(iMode);
        int cx = iWidth;
        int cy = iHeight;
        const bool bChanged = control.AdjustSize(cx, cy);
        EXPECT_EQ(bChanged, iExpectedWidth != iWidth || iExpectedHeight != iHeight);
        EXPECT_EQ(cx, iExpectedWidth) << iWidth << " x " << iHeight << " mode " << iMode;
        EXPECT_EQ(cy, iExpectedHeight) << iWidth << " x " << iHeight << " mode " << iMode;
    }
    control.SetSizeMode(PICTURE_SIZE_OF_PICTURE);
    EXPECT_TRUE(control.IsFixedSizeMode());
    EXPECT_EQ(control.GetFixedSize(), CSize(200, 100));
    control.SetSizeMode(PICTURE_SIZE_FIXED_ASPECT);
    EXPECT_TRUE(control.IsKeepAspectMode());
    EXPECT_FALSE(control.IsFixedSizeMode());
}

TEST_F(ZoltExtendedGUITest, AControlKeepingThePicturesRatioIsResizedToIt)
{
    COwnPictureStatic control;
    ASSERT_TRUE(control.SubclassOwnerDraw(IDC_FIRST, m_pDialog.get()));
    control.SetOwnPicture(200, 100);
    control.SetSizeMode(PICTURE_SIZE_ASPECT_OF_PICTURE);
    control.MoveWindow(10, 10, 100, 100);
    EXPECT_EQ(WindowSize(&control), CSize(100, 50));
    control.SetWindowPos(nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowSize(&control), CSize(200, 100));
}

TEST_F(ZoltExtendedGUITest, APictureOfTheCollectionSizesTheControlInModeTwo)
{
    CZoltStatic control;
    ASSERT_TRUE(control.SubclassControl(IDC_FIRST, m_pDialog.get(), 3, PICTURE_SIZE_OF_PICTURE));
    EXPECT_EQ(control.GetStyle() & SS_TYPEMASK, SS_OWNERDRAW);
    EXPECT_EQ(control.GetPicture(), m_pCollection->GetImage(3));
    EXPECT_EQ(WindowSize(&control), CSize(20, 20));
    CRect rect;
    control.GetWindowRect(&rect);
    m_pDialog->ScreenToClient(&rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
    // Another picture brings its own size.
    control.SetImageIndex(7);
    EXPECT_EQ(WindowSize(&control), CSize(32, 32));
}

TEST_F(ZoltExtendedGUITest, AHiddenControlStaysHiddenWhenItsSizeIsApplied)
{
    CWnd* pItem = m_pDialog->GetDlgItem(IDC_SECOND);
    ASSERT_NE(pItem, nullptr);
    pItem->ShowWindow(SW_HIDE);
    CZoltStatic control;
    ASSERT_TRUE(control.SubclassControl(IDC_SECOND, m_pDialog.get(), 28, PICTURE_SIZE_OF_PICTURE));
    EXPECT_EQ(WindowSize(&control), CSize(24, 24));
    EXPECT_FALSE(control.IsWindowVisible());
}

TEST_F(ZoltExtendedGUITest, TheCurrentIndexChangesNothingAnotherDropsTheOwnPicture)
{
    COwnPictureStatic control;
    ASSERT_TRUE(control.SubclassOwnerDraw(IDC_FIRST, m_pDialog.get()));
    control.SetOwnPicture(10, 10);
    const CxImage* pOwn = control.GetOwnPicture();
    control.SetImageIndex(-1);
    EXPECT_EQ(control.GetOwnPicture(), pOwn);
    EXPECT_EQ(control.GetPicture(), pOwn);
    control.SetImageIndex(6);
    EXPECT_EQ(control.GetOwnPicture(), nullptr);
    EXPECT_EQ(control.GetPicture(), m_pCollection->GetImage(6));
}

TEST_F(ZoltExtendedGUITest, AnIndexOutsideTheCollectionShowsNothing)
{
    CZoltStatic control;
    ASSERT_TRUE(control.SubclassOpaque(IDC_FIRST, m_pDialog.get(), RGB(10, 200, 30)));
    control.SetImageIndex(29);
    EXPECT_EQ(control.GetPicture(), nullptr);
    EXPECT_TRUE(LogContains("[CCxImageCollection::GetImage] No picture 29"));
    EXPECT_EQ(Shown(&control, 5, 5), RGB(10, 200, 30));
    control.SetImageIndex(-5);
    EXPECT_EQ(control.GetPicture(), nullptr);
}

TEST_F(ZoltExtendedGUITest, ColoursOfTransparentAndOpaqueControls)
{
    CZoltStatic transparent;
    ASSERT_TRUE(transparent.SubclassOwnerDraw(IDC_FIRST, m_pDialog.get()));
    CZoltStatic opaque;
    ASSERT_TRUE(opaque.SubclassOpaque(IDC_SECOND, m_pDialog.get(), RGB(1, 2, 3)));
    CClientDC dc(m_pDialog.get());

    EXPECT_EQ(transparent.OnCtlColor(&dc), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);

    const HBRUSH hBrush = opaque.OnCtlColor(&dc);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    ASSERT_NE(hBrush, nullptr);
    LOGBRUSH logBrush{};
    ASSERT_TRUE(CBrush::FromHandle(hBrush)->GetLogBrush(&logBrush));
    EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(logBrush.lbColor, RGB(1, 2, 3));
    // The cache's brush: the same for every control of that colour.
    EXPECT_EQ(opaque.OnCtlColor(&dc), hBrush);

    // The parent's question reaches the control's reflected answer.
    EXPECT_EQ(m_pDialog->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                     reinterpret_cast<LPARAM>(opaque.GetSafeHwnd())),
              reinterpret_cast<LRESULT>(hBrush));
}
