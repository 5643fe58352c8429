#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"

class CLithoInstBlock;
class CLithoInstPoint;
class CProgressInterface;
struct CBmpFileData;

// A picture reduced to black and white: one flag a pixel, rows from the bottom one up.
struct LithoBitmap_t
{
    int iWidth = 0;
    int iHeight = 0;
    std::vector<unsigned char> arrBlack;

    bool IsBlack(int iColumn, int iRow) const
    {
        return arrBlack[static_cast<size_t>(iRow) * static_cast<size_t>(iWidth) +
                        static_cast<size_t>(iColumn)] != 0;
    }
};

// The pixels of a stored bitmap (uncompressed, 1 to 32 bits a pixel, rows from the bottom),
// black where a pixel is darker than middle grey. False, the picture empty, for a width or height
// that is not positive, a compressed bitmap, or pixel bytes shorter than the rows the header
// declares.
bool DecodeLithoBitmap(const CBmpFileData& data, LithoBitmap_t* pBitmap);
// The bitmap file read and decoded; false when it cannot be.
bool ReadLithoBitmap(const CString& path, LithoBitmap_t* pBitmap);

// The area the picture fills, in nm: its longer side is the design size, the other keeps the
// picture's aspect ratio.
void GetLithoBitmapArea(int iWidth, int iHeight, double lfDesignSize, double* pAreaWidth,
                        double* pAreaHeight);

// A point at the grid position (column x, row y, unrounded) of a W x H picture laid over an area
// centred on the origin: column 0 on the left edge, column W - 1 on the right one, row 0 on the
// lower edge. A picture one pixel wide (high) puts every point at x = 0 (y = 0).
CLithoInstPoint* CreatePointInstruction(int iWidth, int iHeight, double x, double y, double lfAreaWidth,
                                        double lfAreaHeight);

// The point instructions of the picture's black samples, on a grid of the distance (nm) between
// points that never samples finer than a pixel, over the area of the design size. The progress
// steps once a row; its range is set here. Null without memory.
std::unique_ptr<CLithoInstBlock> BuildLithoBitmapPoints(const LithoBitmap_t& bitmap, double lfDistance,
                                                        double lfDesignSize, CProgressInterface* pProgress);
// The number of rows the grid samples for the distance, as the progress counts them.
int CountLithoBitmapRows(const LithoBitmap_t& bitmap, double lfDistance, double lfDesignSize);

// Registers the lithography face's importer of bitmaps opened as documents (null: none). The
// importer hands the file to the face's code window.
void RegisterLithoBitmapImporter(bool bRegister);
