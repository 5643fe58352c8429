#include <gtest/gtest.h>

#include "data/ImageMovie.h"
#include "data/MovFramesTimes.h"
#include "foundation/ImageHeader.h"

namespace
{
CMovFramesTimes Points(std::initializer_list<std::pair<int, double>> points, CImageMovie* pMovie = nullptr)
{
    CMovFramesTimes times;
    times.SetMovie(pMovie);
    for (const auto& [frame, seconds] : points)
        times.SetTime(frame, CMeasure(seconds, "s"));
    return times;
}

std::vector<std::pair<int, double>> Listed(const CMovFramesTimes& times)
{
    std::vector<std::pair<int, double>> points;
    for (int i = 0; i < times.GetCount(); ++i)
        points.emplace_back(times.GetFrames()[i], times.GetTimes()[i].GetValue("s"));
    return points;
}
} // namespace

TEST(MovFramesTimesTest, TimesRunStraightBetweenThePointsAndOnPastThem)
{
    const CMovFramesTimes times = Points({{0, 0.0}, {99, 9.9}});
    EXPECT_DOUBLE_EQ(times.GetTime(0).GetValue("s"), 0.0);
    EXPECT_DOUBLE_EQ(times.GetTime(50).GetValue("s"), 5.0);
    EXPECT_DOUBLE_EQ(times.GetTime(99).GetValue("s"), 9.9);
    EXPECT_DOUBLE_EQ(times.GetTime(120).GetValue("s"), 12.0);
    EXPECT_EQ(times.GetTime(50).GetUnit(), "s");

    // A single point: the rate from frame 0 goes on; at frame 0 there is none, and its time stands.
    EXPECT_DOUBLE_EQ(Points({{10, 2.0}}).GetTime(15).GetValue("s"), 3.0);
    EXPECT_DOUBLE_EQ(Points({{0, 1.5}}).GetTime(7).GetValue("s"), 1.5);
    EXPECT_DOUBLE_EQ(CMovFramesTimes().GetTime(3).GetValue("s"), 0.0);
}

TEST(MovFramesTimesTest, NewPointsKeepTheFramesInOrder)
{
    CMovFramesTimes times = Points({{0, 0.0}, {10, 1.0}});
    times.SetTime(15, CMeasure(1.5, "s"));
    times.SetTime(5, CMeasure(0.4, "s"));
    times.SetTime(10, CMeasure(1.1, "s"));
    EXPECT_EQ(Listed(times), (std::vector<std::pair<int, double>>{{0, 0.0}, {5, 0.4}, {10, 1.1}, {15, 1.5}}));
    EXPECT_EQ(times.GetFrameNumber(7), -1);
    EXPECT_FALSE(times.SetTimeAt(4, CMeasure(0, "s")));
}

TEST(MovFramesTimesTest, ReadFromAHeaderWithoutPointsRunsEvenlyOverTheTotalTime)
{
    CImageMovie movie;
    movie.SetNumberOfFrames(10);
    movie.SetTotalTime(CMeasure(2.0, "a.u."));
    movie.GetFramesTimes().ReadFromHeader();
    EXPECT_EQ(Listed(movie.GetFramesTimes()), (std::vector<std::pair<int, double>>{{0, 0.0}, {9, 2.0}}));
    EXPECT_EQ(movie.GetFramesTimes().GetTimes()[1].GetUnit(), "s");
}

TEST(MovFramesTimesTest, WrittenUnderThePositionsOfTheEnabledFramesAndReadBack)
{
    CImageMovie movie;
    movie.SetNumberOfFrames(8);
    CMovFramesTimes& times = movie.GetFramesTimes();
    times = Points({{0, 0.0}, {5, 0.5}, {7, 0.7}}, &movie);
    CImageHeader header;
    times.WriteToHeader(&header);
    EXPECT_TRUE(header.HasKey("Frames Synchronization", "Frame 0005"));

    movie.EnableFrame(3, false);
    times.WriteToHeader(&header);
    EXPECT_FALSE(header.HasKey("Frames Synchronization", "Frame 0005"));
    EXPECT_DOUBLE_EQ(header.GetMeasure("Frames Synchronization", "Frame 0004").GetValue("s"), 0.5);

    header.SetInt("General Info", "Number of Frames", 7);
    CMovFramesTimes read;
    read.ReadFromHeader(&header);
    EXPECT_EQ(Listed(read), (std::vector<std::pair<int, double>>{{0, 0.0}, {4, 0.5}, {6, 0.7}}));
}

TEST(MovFramesTimesTest, RemovedFramesLeaveTheirNeighboursTimes)
{
    CImageMovie movie;
    movie.SetNumberOfFrames(21);
    CMovFramesTimes times = Points({{0, 0.0}, {20, 2.0}}, &movie);
    times.RemoveFrames(10, 0);
    const auto points = Listed(times);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].first, 9);
    EXPECT_NEAR(points[1].second, 0.9, 1e-12);
    EXPECT_EQ(points[2].first, 11);
    EXPECT_NEAR(points[2].second, 1.1, 1e-12);

    CMovFramesTimes tail = Points({{0, 0.0}, {20, 2.0}}, &movie);
    tail.RemoveFrames(15, 1);
    EXPECT_EQ(Listed(tail).back().first, 14);

    CMovFramesTimes head = Points({{0, 0.0}, {20, 2.0}}, &movie);
    head.RemoveFrames(4, 2);
    const auto rest = Listed(head);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0], (std::pair<int, double>{5, 0.0}));
    EXPECT_NEAR(rest[1].second, 1.5, 1e-12);
}

TEST(MovFramesTimesTest, TheNextFrameTimeFollowsTheLastInterval)
{
    CArray<int> frames;
    CArray<CMeasure> times;
    EXPECT_EQ(CMovFramesTimes::NextFrameTime(frames, times).GetUnit(), "s");
    frames.Add(0);
    times.Add(CMeasure(0.0, "s"));
    frames.Add(4);
    times.Add(CMeasure(2.0, "s"));
    const CMeasure next = CMovFramesTimes::NextFrameTime(frames, times);
    EXPECT_DOUBLE_EQ(next.GetValue("s"), 2.5);
    EXPECT_EQ(next.GetUnit(), "s");
}
