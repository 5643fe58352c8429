#pragma once

#include "platform/win/Array.h"

class CGraph;

// The open images like a given one, which the application's document lists know: the image first,
// then the other open images (of its size with bSameSize; for a spectroscopy-imaging map the open
// maps of its shape, channels and mode), sorted by the mode (that of the
// application's lists). A new array the caller deletes, or null. The application registers its
// lists at start-up and removes them (null) before it ends.
// The sort mode of the date and time of acquisition, the image itself kept first.
inline constexpr int SIMILAR_IMAGES_BY_DATE = 2;

using SimilarImagesFunction = CArray<CGraph*>* (*)(const CGraph* pImage, int iSortMode, bool bSameSize);

void SetSimilarImagesSource(SimilarImagesFunction pFunction);
// Null while nothing is registered.
CArray<CGraph*>* GetSimilarOpenImages(const CGraph* pImage, int iSortMode, bool bSameSize);
