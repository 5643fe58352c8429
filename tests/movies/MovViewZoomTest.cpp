#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "data/ImageMovie.h"
#include "movies/MovView.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "view/STMDoc.h"

namespace
{
// The zoom tool of the movie window, driven by the messages the mouse sends.
class MovViewZoomTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        ClipCursor(nullptr);
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // A movie of two 16 x 16 frames counting from 0 and 1000, 16 nm square.
    CMovView* OpenMovie()
    {
        MovieFile_t file;
        file.iRows = 16;
        file.iColumns = 16;
        file.frames = {CountingFrame(16, 16, 0.0), CountingFrame(16, 16, 1000.0)};
        file.strGeneralLines = "    Total Time: 1 s\r\n    Z Amplitude: 1 nm\r\n";
        file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 16 nm\r\n    Y Amplitude: 16 nm\r\n";
        const std::string path = m_folder.WriteFile("zoom.mpp", MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        if (pView && pView->GetMovie())
        {
            pView->GetMovie()->m_iDelay = 1000000;
            pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            PumpPendingMessages();
        }
        return pView;
    }
    static void Mouse(CMovView* pView, UINT message, const POINT& point, UINT flags = 0)
    {
        pView->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
    }
    size_t OpenMovies() const { return m_pApp->m_pDocTemplateMov->GetDocuments().size(); }
    CImageMovie* NewestMovie() const
    {
        const CDocument* pDoc = m_pApp->m_pDocTemplateMov->GetDocuments().back();
        return dynamic_cast<CMovView*>(pDoc->GetFirstView())->GetMovie();
    }
    CString Pane(int nPane) const { return m_pApp->GetRepresentationFrame()->GetStatusText(nPane); }
};

TEST_F(MovViewZoomTest, TheDraggedRectangleOpensACopyCutToItsCells)
{
    CMovView* pView = OpenMovie();
    ASSERT_NE(pView, nullptr);
    struct Case_t
    {
        const char* pszName;
        POINT from; // cells
        POINT to;   // cells
        UINT flags; // of the move and the release
        int iColumns;
        int iRows;
        POINT first; // the cell of the source at the copy's (0, 0)
    };
    const Case_t cases[] = {
        {"drag", {2, 3}, {9, 12}, 0, 8, 10, {2, 3}},
        {"the other way", {9, 12}, {2, 3}, 0, 8, 10, {2, 3}},
        {"press and release without moving", {5, 5}, {5, 5}, 0, 1, 1, {5, 5}},
        {"shift squares on the shorter side", {2, 3}, {9, 12}, MK_SHIFT, 8, 8, {2, 3}},
        {"shift upwards and to the left", {9, 12}, {2, 3}, MK_SHIFT, 8, 8, {2, 5}},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        const size_t uBefore = OpenMovies();
        pView->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_ZOOM);
        ASSERT_EQ(pView->GetCurrentTool(), CMovView::TOOL_ZOOM);
        EXPECT_EQ(pView->GetMeasureMode(), CMovView::MEASURE_POINT);
        const POINT from = pView->MatrixToClient(test.from.x, test.from.y);
        // A little off the cell centre: the corners snap to the cells.
        const POINT to = pView->MatrixToClient(test.to.x, test.to.y);
        Mouse(pView, WM_MOUSEMOVE, {from.x + 3, from.y - 2});
        Mouse(pView, WM_LBUTTONDOWN, {from.x + 3, from.y - 2}, MK_LBUTTON);
        EXPECT_EQ(pView->GetMeasureMode(), CMovView::MEASURE_RECTANGLE);
        Mouse(pView, WM_MOUSEMOVE, {to.x - 2, to.y + 3}, MK_LBUTTON | test.flags);
        Mouse(pView, WM_LBUTTONUP, {to.x - 2, to.y + 3}, test.flags);
        EXPECT_EQ(pView->GetCurrentTool(), CMovView::TOOL_NOTHING);
        EXPECT_EQ(pView->GetMeasureMode(), CMovView::MEASURE_NONE);
        RECT clip{};
        EXPECT_FALSE(GetClipCursor(&clip)) << "the cursor is free again";
        ASSERT_EQ(OpenMovies(), uBefore + 1);
        CImageMovie* pCopy = NewestMovie();
        EXPECT_NE(pCopy->GetTitle().Find("zoom"), -1) << pCopy->GetTitle().GetString();
        pCopy->LoadFrame(1);
        ASSERT_EQ(pCopy->GetFrameColumns(), test.iColumns);
        ASSERT_EQ(pCopy->GetFrameRows(), test.iRows);
        CImageMovie* pSource = pView->GetMovie();
        pSource->LoadFrame(1);
        EXPECT_EQ(pCopy->GetFrameValue(0, 0), pSource->GetFrameValue(test.first.x, test.first.y));
        EXPECT_DOUBLE_EQ(pCopy->GetXAmplitude().GetValue("nm"), test.iColumns);
        EXPECT_DOUBLE_EQ(pCopy->GetYAmplitude().GetValue("nm"), test.iRows);
        EXPECT_EQ(pView->GetMovie()->GetNumberOfFilters(), 0) << "the shown movie stays as it is";
    }
}

TEST_F(MovViewZoomTest, TheToolConfinesTheCursorReadsTheRectangleAndTheRightButtonGivesUp)
{
    CMovView* pView = OpenMovie();
    ASSERT_NE(pView, nullptr);
    const size_t uBefore = OpenMovies();
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_ZOOM);
    // The frame area ends a pixel before the client point of cell (16, 16).
    const int iSide = pView->MatrixToClient(16, 0).x - 1;
    ASSERT_GT(iSide, 16 * 2);
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    pView->ScreenToClient(&cursor);
    EXPECT_EQ(CPoint(cursor), CPoint(iSide / 2, iSide / 2));
    RECT clip{};
    ASSERT_TRUE(GetClipCursor(&clip));
    pView->ScreenToClient(&clip);
    EXPECT_EQ(CRect(clip), CRect(0, 0, iSide, iSide));
    EXPECT_EQ(Pane(0), "Click mouse left button and drag line");

    const POINT from = pView->MatrixToClient(2, 3);
    const POINT to = pView->MatrixToClient(9, 12);
    Mouse(pView, WM_MOUSEMOVE, from);
    EXPECT_EQ(Pane(2), "Matrix point(2 , 3) Real point(2.000, 3.000) nm");
    CImageMovie* pMovie = pView->GetMovie();
    CString height;
    height.Format("Height: %g nm", pMovie->GetFrameValue(2, 3));
    EXPECT_EQ(Pane(3), height) << "the shown frame's value in the unit of the Z amplitude";
    Mouse(pView, WM_LBUTTONDOWN, from, MK_LBUTTON);
    Mouse(pView, WM_MOUSEMOVE, to, MK_LBUTTON);
    EXPECT_EQ(Pane(0), "Release mouse left button to fix line");
    EXPECT_EQ(Pane(2), "Matrix size(8 , 10) Real size(8.0, 10.0) nm");
    // A repaint in the middle of the drag leaves nothing to erase; the drag goes on.
    pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(pView->GetMeasureMode(), CMovView::MEASURE_RECTANGLE);

    Mouse(pView, WM_RBUTTONDOWN, to);
    EXPECT_EQ(pView->GetCurrentTool(), CMovView::TOOL_NOTHING);
    EXPECT_EQ(pView->GetMeasureMode(), CMovView::MEASURE_NONE);
    EXPECT_FALSE(GetClipCursor(&clip));
    Mouse(pView, WM_LBUTTONUP, to);
    EXPECT_EQ(OpenMovies(), uBefore) << "no copy after giving up";
}
} // namespace
