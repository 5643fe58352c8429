#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "data/ImageSTM.h"
#include "files/FileItem.h"
#include "platform/ui/Bitmap.h"

namespace
{
// A copy takes what describes the file; the graph and the picture stay with the original, and a
// move carries them.
TEST(FileItemTest, ACopyLeavesTheGraphAndPictureWithTheOriginalAndAMoveCarriesThem)
{
    CFileItem item("scan.stp", 2, std::make_unique<CImageSTM>());
    item.m_rect = CRect(5, 5, 133, 133);
    item.m_strInfo1 = "10nm x 10nm";
    item.m_ullSize = 5000000000ULL;
    auto pPicture = std::make_unique<CBitmap>();
    CBitmap* pPictureShown = pPicture.get();
    item.SetBitmap(std::move(pPicture));
    CGraph* pGraph = item.GetGraph();
    ASSERT_NE(pGraph, nullptr);

    const CFileItem copy(item);
    EXPECT_EQ(copy.GetPath(), "scan.stp");
    EXPECT_EQ(copy.m_rect, item.m_rect);
    EXPECT_EQ(copy.m_strInfo1, "10nm x 10nm");
    EXPECT_EQ(copy.m_ullSize, 5000000000ULL);
    EXPECT_EQ(copy.GetNumberOfGraphs(), 2);
    EXPECT_EQ(copy.GetGraph(), nullptr);
    EXPECT_EQ(copy.GetBitmap(), nullptr);
    EXPECT_EQ(item.GetGraph(), pGraph);

    CFileItem assigned("other.stp", 1, std::make_unique<CImageSTM>());
    assigned = item;
    EXPECT_EQ(assigned.GetPath(), "scan.stp");
    EXPECT_EQ(assigned.GetGraph(), nullptr) << "the graph it had is dropped, the original's not taken";

    CFileItem moved(std::move(item));
    EXPECT_EQ(moved.GetGraph(), pGraph);
    EXPECT_EQ(moved.GetBitmap(), pPictureShown);

    moved.FreeGraph();
    EXPECT_EQ(moved.GetGraph(), nullptr);
    EXPECT_EQ(moved.GetBitmap(), nullptr);
    EXPECT_EQ(moved.GetNumberOfGraphs(), 2);
}
} // namespace
