#pragma once

#include <vector>

#include <initializer_list>

#include "platform/kits/VrpnBuffer.h"
#include "platform/win/Types.h"
#include "remote/HapticDataSets.h"

// The payloads of the microscope messages, field by field in network order.
using NmmPayload = std::vector<char>;

NmmPayload EncodeHelloMessage(const char* pszDescription);
NmmPayload EncodeScanDataset(const CHapticSetOfDataSets& sets);
NmmPayload EncodePointDataset(const CHapticSetOfPointSets& sets);
NmmPayload EncodeReportGridSize(int iPointsPerLine, int iLines);
NmmPayload EncodeFloats(std::initializer_list<float> values);
NmmPayload EncodeInOscillatingMode(float fP, float fI, float fD, float fSetPoint, float fAmplitude,
                                   float fFrequency, int iInputGain, int iAttenuation, float fPhase,
                                   std::int16_t iAmplitudeOrPhase);
// Lines of fields read point by point: for each point, the value of each field in order.
NmmPayload EncodeWindowLineData(int iX, int iY, int iDX, int iDY, int iPoints,
                                const std::vector<const float*>& arrFields, std::int32_t iSeconds,
                                std::int32_t iMicroseconds);
NmmPayload EncodePointResultData(float fX, float fY, std::int32_t iSeconds, std::int32_t iMicroseconds,
                                 const float* pfValues, int iCount);
// The two integers and the comment; L = 0 without a comment.
NmmPayload EncodeSynchronization(std::int32_t iFirst, std::int32_t iSecond, const std::vector<char>& comment);

// The request of a synchronization: FALSE when the payload is shorter than its integers or than the
// comment it announces.
BOOL DecodeSynchronization(CVrpnReader& reader, std::int32_t& iFirst, std::int32_t& iSecond,
                           std::vector<char>& comment);
// n floats in order; FALSE when fewer come or one is not finite.
BOOL DecodeFloats(CVrpnReader& reader, float* pfValues, int iCount);
