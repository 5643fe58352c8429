#pragma once

#include "platform/win/Types.h"

class CView;

// The automatic Z scale of several images: the open images like the view's one as the user
// chooses them, given one common colour scale. The application registers the fitting at start-up
// and removes it (null) before it ends.
using AutoZScaleFunction = BOOL (*)(const CView* pView);

void SetAutoZScaleFitting(AutoZScaleFunction pFunction);
// FALSE while nothing is registered, or when the fitting changed nothing.
BOOL AutoZScaleFitting(const CView* pView);
