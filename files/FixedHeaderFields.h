#pragma once

#include <cstring>
#include <memory>

#include "foundation/Measure.h"
#include "platform/win/String.h"

class CImageSTM;
class CZoltImage;
class CZoltStream;

// The fields shared by the 512-byte headers of the fixed-header images and the STM_IMG and
// MOV_IMG files: the same values, each kind at offsets of its own.
namespace fixed_header_fields
{
constexpr int HEADER_BYTES = 512;

// Where one kind of header holds the fields the three kinds share.
struct Layout_t
{
    int iRowsAt;
    int iColumnsAt;
    int iChannelAt;
    int iXOffsetAt;
    int iYOffsetAt;
    // Not zero on a force head.
    int iForceFlagAt;
    int iZGainAt;
    int iForceConstantAt;
    int iXAmplitudeAt;
    int iYAmplitudeAt;
    int iBiasAt;
    int iFrequencyAt;
    int iCommentAt;
    int iXCalibrationAt;
    int iZCalibrationAt;
    int iSetPointAt;
};

// The STM_IMG images and MOV_IMG movies share one header.
constexpr Layout_t STM_IMG_LAYOUT = {.iRowsAt = 10,
                                     .iColumnsAt = 12,
                                     .iChannelAt = 14,
                                     .iXOffsetAt = 16,
                                     .iYOffsetAt = 18,
                                     .iForceFlagAt = 26,
                                     .iZGainAt = 36,
                                     .iForceConstantAt = 48,
                                     .iXAmplitudeAt = 160,
                                     .iYAmplitudeAt = 164,
                                     .iBiasAt = 168,
                                     .iFrequencyAt = 172,
                                     .iCommentAt = 176,
                                     .iXCalibrationAt = 256,
                                     .iZCalibrationAt = 260,
                                     .iSetPointAt = 272};

constexpr int COMMENT_BYTES = 80;
constexpr int VERSION_BYTES = 10;

// The little-endian value of T at the offset of the header.
template <class T> T Field(const unsigned char* pHeader, int offset)
{
    T value;
    std::memcpy(&value, pHeader + offset, sizeof(T));
    return value;
}

// The text of at most the bytes at the offset, ended by its first zero byte.
inline CString Text(const unsigned char* pHeader, int offset, int bytes)
{
    const char* pText = reinterpret_cast<const char*>(pHeader + offset);
    const void* pEnd = std::memchr(pText, '\0', static_cast<std::size_t>(bytes));
    return CString(pText, pEnd ? static_cast<int>(static_cast<const char*>(pEnd) - pText) : bytes);
}

// The acquisition channel of the header's channel code.
const char* ChannelName(int iKind);

// The format versions that store the Z gain itself rather than its inverse.
bool IsKnownVersion(const CString& version);

// Gives the image the shared fields of the header: channel, head, offsets, amplitudes, gain as
// stored, bias, frequency, comment, calibrations and set point.
void SetSharedFields(CZoltImage* pImage, const unsigned char* pHeader, const Layout_t& layout);

// Reads the header and the 16-bit samples that follow it, row after row, into a new image with
// the shared fields. The file's length must be that of the header and its rows and columns. On
// failure the image is null and the text says why.
const char* ReadImage(CZoltStream* pStream, unsigned char (&header)[HEADER_BYTES], const Layout_t& layout,
                      std::unique_ptr<CImageSTM>& pImage);

// The Z amplitude of an image whose 16-bit samples span lfSpan, with the header's Z calibration
// and gain.
void SetZAmplitudeOfSpan(CImageSTM* pImage, double lfSpan, double lfZCalibration, double lfZGain);

// The Z amplitude of a signal that is not a height, of the span of its 16-bit samples: a current
// through the gain that made volts of it, any other signal in volts.
CMeasure SignalZAmplitude(const CString& zUnit, double lfSpan, double lfGain);
} // namespace fixed_header_fields
