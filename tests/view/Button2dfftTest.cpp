#include <gtest/gtest.h>

#include <memory>

#include "common/GuiTest.h"
#include "data/ImageSTM.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "view/Button2dfft.h"
#include "view/DialogFFT.h"

namespace
{
// The owner the control asks: a spectrum of 128 x 128 standing for 1280 Å both ways.
class CFakeFFTDialog : public CDialogFFT
{
public:
    CFakeFFTDialog() : CDialogFFT(IDD_DIALOG_2DFFT_FILTER) {}
    void ApplySelection() override { ++m_nApplied; }
    BOOL IsMaximumSearch() override { return m_bSearch; }
    int GetSpectrumRows() override { return 128; }
    double GetLineDuration() override { return 0.0; }
    double GetSpectrumSizeX() override { return 1280.0; }
    double GetSpectrumSizeY() override { return 1280.0; }
    int GetSearchWindowSize() override { return m_iWindow; }
    int GetSpectrumColumns() override { return 128; }
    void EndMeasuring() override { ++m_nEnded; }

    int m_nApplied = 0;
    int m_nEnded = 0;
    BOOL m_bSearch = FALSE;
    int m_iWindow = 1;
};

class Button2dfftTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CCommonApp>();
        m_image.SetSize(128, 128);
        m_image.ZeroData();
        m_image.m_mxData[70][40] = 5.0;
        m_image.UpdateLimits();
        // Drawn one pixel per cell.
        m_image.m_sizeDrawn = {128, 128};
        ASSERT_TRUE(m_parent.Create(nullptr, "Spectrum", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 200, 200), nullptr, 0));
        ASSERT_TRUE(
            m_control.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 128, 128), &m_parent, 10));
        m_control.SetGraph(&m_image);
        m_control.SetOwner(&m_owner);
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_control.DestroyWindow();
        m_parent.DestroyWindow();
        PumpPendingMessages();
        m_pApp.reset();
        GuiTest::TearDown();
    }
    void Mouse(UINT message, int x, int y) { m_control.SendMessage(message, 0, MAKELPARAM(x, y)); }

    std::unique_ptr<CCommonApp> m_pApp;
    CImageSTM m_image;
    CWnd m_parent;
    CButton2dfft m_control;
    CFakeFFTDialog m_owner;
};
} // namespace

TEST_F(Button2dfftTest, AtZoomOneTheSpectrumCellIsTheBitmapsColumnAndTheMirroredRow)
{
    for (const POINT point : {POINT{0, 0}, POINT{63, 63}, POINT{127, 5}, POINT{40, 100}})
    {
        int column = 0;
        int row = 0;
        m_image.BitmapToMatrix(point.x, point.y, &column, &row, true);
        int X = -1;
        int Y = -1;
        m_control.ControlToSpectrum(point.x, point.y, &X, &Y);
        EXPECT_EQ(X, column);
        EXPECT_EQ(Y, 127 - row);
    }
    // At zoom 2 the centre stays where it is and the edges come half way in.
    m_control.SetZoom(2.0);
    int X = -1;
    int Y = -1;
    m_control.ControlToSpectrum(0, 0, &X, &Y);
    EXPECT_EQ(X, 32);
}

TEST_F(Button2dfftTest, TheSearchKeepsTheSnappedPointUnlessAPixelHoldsMore)
{
    EXPECT_EQ(m_control.FindMaximum(10, 10), CPoint(10, 10)) << "no search asked";
    m_owner.m_bSearch = TRUE;
    m_owner.m_iWindow = 1;
    CPoint snapped;
    int X = 0;
    int Y = 0;
    m_control.ControlToSpectrum(20, 30, &X, &Y);
    m_control.SpectrumToControl(X, Y, &snapped.x, &snapped.y);
    EXPECT_EQ(m_control.FindMaximum(20, 30), snapped);
    // The value 5 sits at row 70, column 40 of the matrix: pixel (127 - 40, 127 - 70).
    m_owner.m_iWindow = 9;
    EXPECT_EQ(m_control.FindMaximum(85, 55), CPoint(87, 57));
}

TEST_F(Button2dfftTest, MarksTakeThePressAsTheirCentreAndTheHundredthEndsTheRun)
{
    m_image.m_iDrawState = CButton2dfft::MODE_MARKING;
    Mouse(WM_LBUTTONDOWN, 40, 40);
    EXPECT_EQ(m_image.m_iDrawState, CButton2dfft::MODE_MARKING_DRAG);
    Mouse(WM_LBUTTONUP, 44, 38);
    ASSERT_EQ(m_control.m_iMarks, 1);
    int column = 0;
    int row = 0;
    m_image.BitmapToMatrix(40, 40, &column, &row, true);
    EXPECT_EQ(m_control.m_arrSecondColumn[0], column + 4);
    EXPECT_EQ(m_control.m_arrFirstColumn[0], column - 4);
    EXPECT_EQ(m_control.m_arrFirstRow[0], row - 2);
    EXPECT_EQ(m_image.m_iDrawState, CButton2dfft::MODE_MARKING);

    // A press and release on one pixel is a mark of no extent there.
    Mouse(WM_LBUTTONDOWN, 60, 60);
    Mouse(WM_LBUTTONUP, 60, 60);
    EXPECT_EQ(m_control.m_arrFirstColumn[1], m_control.m_arrSecondColumn[1]);
    EXPECT_EQ(m_control.m_arrFirstRow[1], m_control.m_arrSecondRow[1]);

    for (int i = 2; i < CButton2dfft::MAX_MARKS; ++i)
    {
        Mouse(WM_LBUTTONDOWN, 70, 70);
        Mouse(WM_LBUTTONUP, 72, 72);
    }
    EXPECT_EQ(m_control.m_iMarks, CButton2dfft::MAX_MARKS);
    EXPECT_EQ(m_image.m_iDrawState, CButton2dfft::MODE_IDLE);
    EXPECT_EQ(m_owner.m_nApplied, 1);
    Mouse(WM_LBUTTONDOWN, 70, 70);
    Mouse(WM_LBUTTONUP, 72, 72);
    EXPECT_EQ(m_control.m_iMarks, CButton2dfft::MAX_MARKS) << "no further mark is stored";
}

TEST_F(Button2dfftTest, ARightClickAppliesMarksOrEndsMeasuring)
{
    m_image.m_iDrawState = CButton2dfft::MODE_MARKING;
    Mouse(WM_RBUTTONDOWN, 5, 5);
    EXPECT_EQ(m_owner.m_nApplied, 1);
    EXPECT_EQ(m_image.m_iDrawState, CButton2dfft::MODE_IDLE);
    m_image.m_iDrawState = CButton2dfft::MODE_MEASURING;
    Mouse(WM_MOUSEMOVE, 64, 64);
    Mouse(WM_RBUTTONDOWN, 64, 64);
    EXPECT_EQ(m_owner.m_nEnded, 1);
    EXPECT_EQ(m_owner.m_nApplied, 1);
    Mouse(WM_RBUTTONDOWN, 64, 64);
    EXPECT_EQ(m_owner.m_nEnded, 1) << "an idle control only passes the click on";
}
