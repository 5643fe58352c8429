#include "process/SimilarImagesSource.h"

#include <atomic>

namespace
{
std::atomic<SimilarImagesFunction> g_pSimilarImages{nullptr};
} // namespace

void SetSimilarImagesSource(SimilarImagesFunction pFunction)
{
    g_pSimilarImages = pFunction;
}

CArray<CGraph*>* GetSimilarOpenImages(const CGraph* pImage, int iSortMode, bool bSameSize)
{
    const SimilarImagesFunction pFunction = g_pSimilarImages;
    return pFunction ? pFunction(pImage, iSortMode, bSameSize) : nullptr;
}
