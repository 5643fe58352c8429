#pragma once

class CCurve;
class CGraph;

// The conversion of a curve to an image is the process "Transform Curve to Image" of the process
// framework, a floor above the data model, which defines this function
// (process/GraphProcessCurveToImage.cpp). Runs the process on the curve and waits for it; the
// output (null when it made none) is the caller's, and *pResult gets the run's result code.
CGraph* RunCurveToImageProcess(CCurve* pCurve, int* pResult);
