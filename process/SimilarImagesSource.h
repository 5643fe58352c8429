#pragma once

#include "platform/win/Array.h"

class CGraph;
class CView;

// Where the merge dialogs find their candidates: the image of the view first, then the other open
// images (of its size with bSameSize), sorted by the mode. The application registers the lists of
// its open documents at start-up and removes them (null) before it ends; the caller deletes the
// array, never the graphs.
using SimilarImagesSource_t = CArray<CGraph*>* (*)(const CView* pView, int iSortMode, bool bSameSize);
void SetSimilarImagesSource(SimilarImagesSource_t source);
// Null without a registered source.
CArray<CGraph*>* GetSimilarImagesFromSource(const CView* pView, int iSortMode, bool bSameSize);
