#pragma once

#include "data/ImageProcessMakers.h"

// The makers of the image's mirror, reverse, smooth, derivative, cosine, equalize and
// image-to-curve operations: each builds its process from the arguments and runs it, waiting.
CGraph* MakeMirrorProcess(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
CGraph* MakeReverseProcess(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
CGraph* MakeSmoothProcess(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
CGraph* MakeDerivateProcess(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
CGraph* MakeCosineProcess(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
CGraph* MakeEqualizeProcess(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
CGraph* MakeImageToCurveProcess(CImageSTM* pImage, const ImageProcessArguments_t& arguments,
                                bool bShowProgress);
