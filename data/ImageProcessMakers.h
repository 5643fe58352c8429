#pragma once

#include "platform/win/Array.h"
#include "platform/win/Point.h"

class CGraph;
class CImageSTM;
template <class T> class CMx;

// The image processes that the image's own operations run: they lie on the process floor above the
// data model, which registers a maker for each process it offers.
enum _eImageProcess : int
{
    IMAGE_PROCESS_ROTATE,
    IMAGE_PROCESS_MIRROR,
    IMAGE_PROCESS_DERIVATE,
    IMAGE_PROCESS_REVERSE,
    IMAGE_PROCESS_FLATTEN_SIMPLE,
    IMAGE_PROCESS_EQUALIZE,
    IMAGE_PROCESS_FILTER_COSINE,
    IMAGE_PROCESS_IMAGE_TO_CURVE,
    IMAGE_PROCESS_REDIMENSION,
    IMAGE_PROCESS_MATRIX_CONVOLUTION,
    IMAGE_PROCESS_POLYGON_REGION,
    IMAGE_PROCESS_AUTO_CORRELATION,
    IMAGE_PROCESS_SMOOTH,
    IMAGE_PROCESS_RADIAL_AVERAGE,
    // Not a process of its own: the plane-fit routine of the plane process.
    IMAGE_PROCESS_PLANE_FIT,
    // The flatten with a substrate proportion ("Flatten Plus" without regions).
    IMAGE_PROCESS_FLATTEN_SUBSTRATE,
    IMAGE_PROCESS_COUNT
};

// What the maker builds its process with; each process reads its own fields.
struct ImageProcessArguments_t
{
    // Rotate: kind (0 +90 degrees, 1 180, 2 -90, 3 by the angle); mirror: 1 horizontal, 0
    // vertical; derivate and simple flatten: their argument; redimension: the new rows.
    int iFirst = 0;
    // Simple flatten: its second argument; redimension: the new columns.
    int iSecond = 0;
    // Rotate: the angle in degrees.
    double lfAngle = 0.0;
    // Substrate flatten: the subtract type is iFirst, this the substrate fraction (0 to 1).
    double lfSubstrateProportion = 0.0;
    // Rotate: the rotate-process flag.
    bool bRotateProcess = false;
    // Auto-correlation: duplicate size, zero padding, normalise.
    bool bDuplicateSize = false;
    bool bZeroPadding = false;
    bool bNormalize = false;
    // Matrix convolution.
    const CMx<double>* pMatrix = nullptr;
    // Polygon region, in the image's pixels.
    const CArray<CPoint>* pPolygon = nullptr;
    // Plane fit: the window (first indices 0-based), the four bounds it reads and updates or the
    // rectangle lists, their count (0 for the window alone), the sampling step and three optional
    // outputs for the plane's coefficients.
    int firstColumn = 0;
    int lastColumn = 0;
    int firstRow = 0;
    int lastRow = 0;
    int* pFirstColumns = nullptr;
    int* pLastColumns = nullptr;
    int* pFirstRows = nullptr;
    int* pLastRows = nullptr;
    int nRectangles = 0;
    int iStep = 1;
    double* pCoefficients[3] = {};
};

// Builds the process with the arguments and runs it on the image, waiting for it; its output,
// owned by the caller, or null when it made none.
using ImageProcessMaker = CGraph* (*)(CImageSTM* pImage, const ImageProcessArguments_t& arguments,
                                      bool bShowProgress);

// The process's name in log lines.
const char* GetImageProcessName(_eImageProcess process);
// Registered by the process floor at start-up (null removes one); any thread may ask.
void SetImageProcessMaker(_eImageProcess process, ImageProcessMaker maker);
ImageProcessMaker GetImageProcessMaker(_eImageProcess process);
// The registered maker's output; null, with a log line, while none is registered or for no image.
CGraph* RunImageProcess(_eImageProcess process, CImageSTM* pImage, const ImageProcessArguments_t& arguments,
                        bool bShowProgress);
