#pragma once

#include "files/TiffDirectories.h"
#include "formats/tiff/TiffMakers.h"

class CCommonStreamInterface;
class CImageSTM;

// The readers of the makers' TIFF variants; RegisterFormatReaders hands their table to the import.
const TiffMakerReaders_t& GetTiffVariantReaders();

// JPK: the X and Y scan lengths in metres and the row order of the first directory, in this order;
// 0 when all three were found, -1 otherwise.
int ReadJpkTiffGeometry(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t& info, double* pXLength,
                        double* pYLength, bool* pbKeepRowOrder);
// JPK: a number of a channel or geometry tag, the DOUBLE at the value offset or the value itself;
// false for a DOUBLE beyond the file or a value that is not finite.
bool ReadJpkTiffNumber(CCommonStreamInterface* pStream, const TiffTag_t& tag, bool bLittleEndian,
                       double* pValue);
// PSIA: the signed 16-bit pixels just before the 580-byte block at the end of the file; null for
// sizes below 1 or data the file does not hold.
CImageSTM* ReadPsiaTiffData(CCommonStreamInterface* pStream, bool bLittleEndian, bool bReverseRows,
                            double lfOffset, double lfScale);
// PSIA: the header of the block, then the pixels in the block's Z scale.
void ReadPsiaTiffHeader(CCommonStreamInterface* pStream, CImageSTM* pImage);
// SDF: the image of the directory's private tags; null for an unknown kind, a data count other than
// rows x columns, a sample type not known or data beyond the file.
CImageSTM* ReadSdfTiffImage(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t& info, int iDirectory,
                            int iRows, int iColumns, bool bLittleEndian);
// JEOL WinSPM: the ranges of the block at byte 96; sizes of 1 "a.u." when the file does not hold it.
void ReadWinSpmTiffHeader(CCommonStreamInterface* pStream, CImageSTM* pImage);
// The sizes written as "Width = " and "Height = " lines in the text of the file's last entry.
void ReadTiffTextSize(CCommonStreamInterface* pStream, CImageSTM* pImage, const TiffDirectoryInfo_t& info);
