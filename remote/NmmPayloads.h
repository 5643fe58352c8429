#pragma once

#include <cstdint>
#include <string>

#include "remote/HapticDataSets.h"

// The message names of the microscope protocol, in the order they are registered, and the
// payloads the program encodes and decodes. Encoders give the payload's bytes; decoders read
// their fields in order and fail (false) on a payload shorter than their layout or on a float that
// is not finite, so that a handler applies nothing of a broken message.
inline constexpr char NMM_SENDER_NAME[] = "nmm_Microscope";
inline constexpr char NMB_REQUEST_SYNCHRONIZATION[] = "nmb Device RequestSynchronization";
inline constexpr char NMB_SYNCHRONIZATION[] = "nmb Device Synchronization";
inline constexpr char NMM_POINT_RESULT_DATA[] = "nmm Microscope PointResultData";

extern const char* const NMM_AFM_REPORT_NAMES[10];
extern const char* const NMM_SPM_REPORT_NAMES[23];
extern const char* const NMM_AFM_CONTROL_NAMES[7];
extern const char* const NMM_SPM_CONTROL_NAMES[31];

// Indices of the names above that the program sends or handles.
enum NmmAfmReport_e
{
    AFM_IN_CONTACT_MODE = 0,
    AFM_IN_OSCILLATING_MODE = 3,
    AFM_IN_MOD_MODE = 7,
    AFM_IN_IMG_MODE = 8,
};
enum NmmSpmReport_e
{
    SPM_HELLO_MESSAGE = 0,
    SPM_SCANRATE_PARAMETER = 1,
    SPM_REPORT_GRID_SIZE = 3,
    SPM_SET_REGION_CLIPPED = 4,
    SPM_SCAN_DATASET = 9,
    SPM_WINDOW_LINE_DATA = 10,
    SPM_POINT_DATASET = 11,
};
enum NmmAfmControl_e
{
    AFM_ENTER_OSCILLATING_MODE = 1,
    AFM_ENTER_CONTACT_MODE = 2,
};
enum NmmSpmControl_e
{
    SPM_GET_NEW_POINT_DATASETS = 0,
    SPM_GET_NEW_SCAN_DATASETS = 1,
    SPM_RESUME_WINDOW_SCAN = 2,
    SPM_PAUSE_SCANNING = 3,
    SPM_DRAW_SHARP_LINE = 5,
    SPM_DRAW_SWEEP_LINE_CENTER = 8,
    SPM_DRAW_SWEEP_ARC_CENTER = 9,
    SPM_SCAN_TO = 10,
    SPM_SET_REGION_NM = 13,
    SPM_SET_RATE_NM = 16,
    SPM_MARK_MODIFY = 17,
    SPM_MARK_IMAGE = 18,
    SPM_ZAG_TO_CENTER = 20,
    SPM_SET_SCAN_ANGLE = 23,
};

struct NmmFeedback_t
{
    float fP = 0;
    float fI = 0;
    float fD = 0;
    float fSetPoint = 0;
    float fAmplitude = 0;
    float fFrequency = 0;
    std::int32_t iInputGain = 0;
    std::int32_t iAttenuation = 0;
    float fPhase = 0;
    std::int16_t iAmplitudeOrPhase = 0;
};

std::string EncodeHelloMessage(const char* pDescription);
std::string EncodeScanrateParameter(float fRate);
std::string EncodeReportGridSize(std::int32_t iX, std::int32_t iY);
// x min, y min, x max, y max.
std::string EncodeRegion(const float tfRegion[4]);
std::string EncodeScanDataset(const CHapticSetOfDataSets& sets);
std::string EncodePointDataset(const CHapticSetOfPointSets& sets);
std::string EncodePointResultData(float fX, float fY, std::int32_t iSeconds, std::int32_t iMicroseconds,
                                  const float* pfValues, int iCount);
// Every point's fields in order; each field's values start at offset 0 of its buffer.
std::string EncodeWindowLineData(std::int32_t iX, std::int32_t iY, std::int32_t iDX, std::int32_t iDY,
                                 std::int32_t iPoints, std::int32_t iFields, std::int32_t iSeconds,
                                 std::int32_t iMicroseconds, const float* const* ppfFields);
std::string EncodeContactMode(const NmmFeedback_t& feedback);
std::string EncodeOscillatingMode(const NmmFeedback_t& feedback);
std::string EncodeSynchronization(std::int32_t iFirst, std::int32_t iSecond, const std::string& strComment);

bool DecodeFloats(const char* pBuffer, int iLength, float* pfValues, int iCount);
bool DecodeOscillatingMode(const char* pBuffer, int iLength, NmmFeedback_t* pFeedback);
// A count below 0 or beyond what the payload holds fails; above the record's 18 the first 18 are
// kept, *piCount telling the count asked for.
bool DecodeScanDatasets(const char* pBuffer, int iLength, int* piCount, CHapticRequestDataSets* pRequest);
bool DecodePointDatasets(const char* pBuffer, int iLength, int* piCount, CHapticRequestPointSets* pRequest);
// A comment length beyond the payload fails.
bool DecodeSynchronization(const char* pBuffer, int iLength, std::int32_t* piFirst, std::int32_t* piSecond,
                           std::string* pstrComment);
