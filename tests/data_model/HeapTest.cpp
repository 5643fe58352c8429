#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/LogLines.h"
#include "data/Heap.h"
#include "data/HeapForGetLongPerimeters.h"
#include "foundation/Logger.h"

namespace
{
std::vector<int> PopAll(CHeap& heap)
{
    std::vector<int> items;
    while (!heap.IsEmpty())
        items.push_back(heap.Pop());
    return items;
}
} // namespace

TEST(HeapTest, ItemsComeOutSmallestFirstWhateverOrderTheyCameIn)
{
    CHeap heap;
    const int items[] = {7, -2, 9, 0, 7, 3, 11, -5};
    heap.Build(items, 4);
    for (int i = 4; i < 8; ++i)
        heap.Push(items[i]);
    EXPECT_EQ(PopAll(heap), (std::vector<int>{-5, -2, 0, 3, 7, 7, 9, 11}));
    EXPECT_EQ(CHeap::Parent(0), -1);
    EXPECT_EQ(CHeap::Parent(5), 2);
    EXPECT_EQ(CHeap::Parent(6), 2);
}

TEST(HeapTest, AnEmptyHeapRefusesPopAndStaysUsable)
{
    CLogger logger;
    CHeap heap;
    heap.Build(nullptr, 0);
    EXPECT_TRUE(heap.IsEmpty());
    EXPECT_EQ(heap.Pop(), -1);
    EXPECT_TRUE(LogContains("[CHeap::Pop] The heap is empty"));
    EXPECT_EQ(heap.GetCount(), 0) << "a failed Pop changes nothing";
    heap.Push(4);
    EXPECT_EQ(heap.Pop(), 4);
    EXPECT_EQ(heap.Pop(), -1);
}

TEST(HeapTest, EqualKeysComeOutInTheOrderTheSiftingGives)
{
    // Heapify swaps every child of an equal key upwards: [0 1 2 3] becomes [2 3 0 1], and each
    // Pop then sifts the last item down the same way.
    const double keys[] = {5.0, 5.0, 5.0, 5.0};
    CHeapForGetLongPerimeters heap(keys, 4);
    const int items[] = {0, 1, 2, 3};
    heap.Build(items, 4);
    EXPECT_EQ(PopAll(heap), (std::vector<int>{2, 0, 3, 1}));
}

TEST(HeapTest, AnIndexPushedAgainAfterItsKeyWasLoweredComesOutFirst)
{
    // The long-perimeter search's use: every node in at the start value, keys lowered in place.
    std::vector<double> keys = {5.0, 3.0, 4.0, 6.0};
    CHeapForGetLongPerimeters heap(keys.data(), 4);
    const int items[] = {0, 1, 2, 3};
    heap.Build(items, 4);
    EXPECT_EQ(heap.Pop(), 1);
    keys[3] = 1.0;
    heap.Push(3);
    EXPECT_EQ(heap.Pop(), 3) << "the new copy";
    std::vector<int> rest = PopAll(heap);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), 3), 1) << "the old copy comes out later";
    EXPECT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest.front(), 3) << "its key is the smallest now too";
}
