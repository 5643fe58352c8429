#pragma once

class CCommonStreamInterface;
class CImageSTM;
class CMeasure;

// The channel count of a Quellbrandt STM file's text header: the first number of the first line
// that begins with "Channels=" or "Channels / Channels=" (letter case significant). 0 without a
// stream, without such a line before the end of the stream, or for a number that is no count.
// The stream is rewound.
int ReadChannelCount(CCommonStreamInterface* pStream);

// The header of one image of a Quellbrandt file, whose maximum and minimum are the raw values'
// extremes: the scan's settings, the X amplitude as both sizes, the Z amplitude of the raw range
// times the Z gain and the converter factor in nm, and a Z calibration from it (1 nm/V for a flat
// image).
void FillQuellbrandtHeader(CImageSTM* pImage, double lfZGain, double lfBiasMillivolts,
                           const CMeasure& xAmplitude, double lfZFactor);
