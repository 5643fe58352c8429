#include "process/SimilarImagesSource.h"

#include <atomic>

namespace
{
std::atomic<SimilarImagesSource_t> g_source{nullptr};
} // namespace

void SetSimilarImagesSource(SimilarImagesSource_t source)
{
    g_source = source;
}

CArray<CGraph*>* GetSimilarImagesFromSource(const CView* pView, int iSortMode, bool bSameSize)
{
    const SimilarImagesSource_t source = g_source;
    return source ? source(pView, iSortMode, bSameSize) : nullptr;
}
