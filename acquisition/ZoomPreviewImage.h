#pragma once

#include "platform/win/String.h"

class CChannelInput;
class CImageSTM;
class CImageSTMAcquired;

// The zoom preview of the acquisition face: a square block of the image being acquired around a
// centre, reaching to a corner along the larger extent, upside down (and mirrored left to right
// with bDirection; else taken mirrored from the other side), filtered, with the data range of the
// first channels viewer so that its colours match the live view.
//
// All points and limits are scan coordinates of the acquired image. The block is held within the
// image, so no sample outside it is read. A new image (the caller deletes it); null without image
// or channel, for an empty scan range or block, and for a filter that fails. The filters "Offset"
// (each line's mean taken off), "Plane" and "Deri" (exact names) run the image processes; any
// other filter gives a plain copy.
CImageSTM* BuildZoomPreviewImage(const CImageSTMAcquired* pImage, const CChannelInput* pChannel,
                                 bool bDirection, const CString& filter, int centreX, int centreY,
                                 int cornerX, int cornerY, int xMinimum, int yMinimum, int xMaximum,
                                 int yMaximum);
