#include "remote/NmmPayloads.h"

#include <algorithm>
#include <cstring>

#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"

const char* const NMM_AFM_REPORT_NAMES[10] = {
    "nmm Microscope AFM InContactMode",    "nmm Microscope AFM InGuardedScanMode",
    "nmm Microscope AFM InDynamicMode",    "nmm Microscope AFM InOscillatingMode",
    "nmm Microscope AFM InSewingStyle",    "nmm Microscope AFM InSpectroscopyMode",
    "nmm Microscope AFM InDirectZControl", "nmm Microscope AFM InModMode",
    "nmm Microscope AFM InImgMode",        "nmm Microscope AFM FinishedFreehand",
};

const char* const NMM_SPM_REPORT_NAMES[23] = {
    "nmm Microscope HelloMessage",
    "nmm Microscope ScanrateParameter",
    "nmm Microscope PidParameters",
    "nmm Microscope ReportGridSize",
    "nmm Microscope SetRegionClipped",
    "nmm Microscope ScanRange",
    "nmm Microscope ReportScanAngle",
    "nmm Microscope ReportSlowScan",
    "nmm Microscope Scanning",
    "nmm Microscope ScanDataset",
    "nmm Microscope WindowLineData",
    "nmm Microscope PointDataset",
    "nmm Microscope ForceCurveData",
    "nmm Microscope RelaxSet",
    "nmm Microscope StartingToRelax",
    "nmm Microscope TopoFileHeader",
    "nmm Microscope SuspendCommands",
    "nmm Microscope ResumeCommands",
    "nmm Microscope MaxSetpointExceeded",
    "nmm Microscope InScanlineMode",
    "nmm Microscope ScanlineData",
    "nmm Microscope BeginFeelTo",
    "nmm Microscope EndFeelTo",
};

const char* const NMM_AFM_CONTROL_NAMES[7] = {
    "nmm Microscope AFM EnterDynamicMode",      "nmm Microscope AFM EnterOscillatingMode",
    "nmm Microscope AFM EnterContactMode",      "nmm Microscope AFM EnterGuardedScanMode",
    "nmm Microscope AFM EnterDirectZControl",   "nmm Microscope AFM EnterSewingStyle",
    "nmm Microscope AFM EnterSpectroscopyMode",
};

const char* const NMM_SPM_CONTROL_NAMES[31] = {
    "nmm Microscope GetNewPointDatasets",
    "nmm Microscope GetNewScanDatasets",
    "nmm Microscope ResumeWindowScan",
    "nmm Microscope PauseScanning",
    "nmm Microscope WithdrawTip",
    "nmm Microscope DrawSharpLine",
    "nmm Microscope DrawSweepLine",
    "nmm Microscope DrawSweepArc",
    "nmm Microscope DrawSweepLineCenter",
    "nmm Microscope DrawSweepArcCenter",
    "nmm Microscope ScanTo",
    "nmm Microscope ScanToZ",
    "nmm Microscope FeelTo",
    "nmm Microscope SetRegionNM",
    "nmm Microscope SetScanStyle",
    "nmm Microscope SetScanWindow",
    "nmm Microscope SetRateNM",
    "nmm Microscope MarkModify",
    "nmm Microscope MarkImage",
    "nmm Microscope ZagTo",
    "nmm Microscope ZagToCenter",
    "nmm Microscope SetRelax",
    "nmm Microscope SetGridSize",
    "nmm Microscope SetScanAngle",
    "nmm Microscope SetSlowScan",
    "nmm Microscope EnterScanlineMode",
    "nmm Microscope RequestScanLine",
    "nmm Microscope JumpToScanLine",
    "nmm Microscope QueryScanRange",
    "nmm Microscope EnableUpdatableQueue",
    "nmm Microscope MarkFinishFreehand",
};

namespace
{
// The bytes of one record of a count-prefixed request.
constexpr int SCAN_REQUEST_RECORD = HAPTIC_NAME_SIZE;
constexpr int POINT_REQUEST_RECORD = HAPTIC_NAME_SIZE + 4;

// The count of a request, checked against what the payload holds.
bool ReadCount(CVrpnReader& reader, int iRecord, int* piCount)
{
    const std::int32_t iCount = reader.Int32();
    if (!reader.IsOk() || iCount < 0 || iCount > reader.GetRemaining() / iRecord)
        return false;
    *piCount = iCount;
    return true;
}
} // namespace

std::string EncodeHelloMessage(const char* pDescription)
{
    CVrpnWriter writer;
    writer.FixedText("nM!", 4);
    writer.FixedText(pDescription, HAPTIC_NAME_SIZE);
    writer.Int32(11);
    writer.Int32(1);
    return writer.GetBytes();
}

std::string EncodeScanrateParameter(float fRate)
{
    CVrpnWriter writer;
    writer.Float32(fRate);
    return writer.GetBytes();
}

std::string EncodeReportGridSize(std::int32_t iX, std::int32_t iY)
{
    CVrpnWriter writer;
    writer.Int32(iX);
    writer.Int32(iY);
    return writer.GetBytes();
}

std::string EncodeRegion(const float tfRegion[4])
{
    CVrpnWriter writer;
    for (int i = 0; i < 4; ++i)
        writer.Float32(tfRegion[i]);
    return writer.GetBytes();
}

std::string EncodeScanDataset(const CHapticSetOfDataSets& sets)
{
    const int iCount = std::clamp(sets.iCount, 0, HAPTIC_MAX_DATA_SETS);
    CVrpnWriter writer;
    writer.Int32(iCount);
    for (int i = 0; i < iCount; ++i)
    {
        writer.FixedText(sets.tDataSets[i].strName.c_str(), HAPTIC_NAME_SIZE);
        writer.FixedText(sets.tDataSets[i].strUnits.c_str(), HAPTIC_NAME_SIZE);
        writer.Float32(sets.tDataSets[i].fOffset);
        writer.Float32(sets.tDataSets[i].fScale);
    }
    return writer.GetBytes();
}

std::string EncodePointDataset(const CHapticSetOfPointSets& sets)
{
    const int iCount = std::clamp(sets.iCount, 0, HAPTIC_MAX_POINT_SETS);
    CVrpnWriter writer;
    writer.Int32(iCount);
    for (int i = 0; i < iCount; ++i)
    {
        writer.FixedText(sets.tstrNames[i].c_str(), HAPTIC_NAME_SIZE);
        writer.FixedText(sets.tstrUnits[i].c_str(), HAPTIC_NAME_SIZE);
        writer.Int32(sets.tiSamples[i]);
        writer.Float32(sets.tfOffsets[i]);
        writer.Float32(sets.tfScales[i]);
    }
    return writer.GetBytes();
}

std::string EncodePointResultData(float fX, float fY, std::int32_t iSeconds, std::int32_t iMicroseconds,
                                  const float* pfValues, int iCount)
{
    CVrpnWriter writer;
    writer.Float32(fX);
    writer.Float32(fY);
    writer.Int32(iSeconds);
    writer.Int32(iMicroseconds);
    writer.Int32(iCount);
    for (int i = 0; i < iCount; ++i)
        writer.Float32(pfValues[i]);
    return writer.GetBytes();
}

std::string EncodeWindowLineData(std::int32_t iX, std::int32_t iY, std::int32_t iDX, std::int32_t iDY,
                                 std::int32_t iPoints, std::int32_t iFields, std::int32_t iSeconds,
                                 std::int32_t iMicroseconds, const float* const* ppfFields)
{
    CVrpnWriter header;
    for (std::int32_t iValue : {iX, iY, iDX, iDY, iPoints, iFields, iSeconds, iMicroseconds})
        header.Int32(iValue);
    const std::size_t iPointCount = static_cast<std::size_t>(std::max(iPoints, 0));
    const std::size_t iFieldCount = static_cast<std::size_t>(std::max(iFields, 0));
    // A line is the hot path of the server: its values are written in place, not appended.
    std::string payload = header.GetBytes();
    payload.resize(payload.size() + 4 * iPointCount * iFieldCount);
    auto* pOut = reinterpret_cast<unsigned char*>(payload.data()) + header.GetLength();
    for (std::size_t iPoint = 0; iPoint < iPointCount; ++iPoint)
        for (std::size_t iField = 0; iField < iFieldCount; ++iField)
        {
            std::uint32_t u = 0;
            std::memcpy(&u, &ppfFields[iField][iPoint], 4);
            *pOut++ = static_cast<unsigned char>(u >> 24);
            *pOut++ = static_cast<unsigned char>(u >> 16);
            *pOut++ = static_cast<unsigned char>(u >> 8);
            *pOut++ = static_cast<unsigned char>(u);
        }
    return payload;
}

std::string EncodeContactMode(const NmmFeedback_t& feedback)
{
    CVrpnWriter writer;
    for (float fValue : {feedback.fP, feedback.fI, feedback.fD, feedback.fSetPoint})
        writer.Float32(fValue);
    return writer.GetBytes();
}

std::string EncodeOscillatingMode(const NmmFeedback_t& feedback)
{
    CVrpnWriter writer;
    for (float fValue : {feedback.fP, feedback.fI, feedback.fD, feedback.fSetPoint, feedback.fAmplitude,
                         feedback.fFrequency})
        writer.Float32(fValue);
    writer.Int32(feedback.iInputGain);
    writer.Int32(feedback.iAttenuation);
    writer.Float32(feedback.fPhase);
    writer.Int16(feedback.iAmplitudeOrPhase);
    return writer.GetBytes();
}

std::string EncodeSynchronization(std::int32_t iFirst, std::int32_t iSecond, const std::string& strComment)
{
    CVrpnWriter writer;
    writer.Int32(iFirst);
    writer.Int32(iSecond);
    writer.Int32(strComment.empty() ? 0 : static_cast<std::int32_t>(strComment.size() + 1));
    if (!strComment.empty())
        writer.Bytes(strComment.c_str(), strComment.size() + 1);
    return writer.GetBytes();
}

bool DecodeFloats(const char* pBuffer, int iLength, float* pfValues, int iCount)
{
    CVrpnReader reader(pBuffer, iLength);
    for (int i = 0; i < iCount; ++i)
        pfValues[i] = reader.Float32();
    return reader.IsOk();
}

bool DecodeOscillatingMode(const char* pBuffer, int iLength, NmmFeedback_t* pFeedback)
{
    CVrpnReader reader(pBuffer, iLength);
    NmmFeedback_t feedback;
    for (float* pfValue : {&feedback.fP, &feedback.fI, &feedback.fD, &feedback.fSetPoint,
                           &feedback.fAmplitude, &feedback.fFrequency})
        *pfValue = reader.Float32();
    feedback.iInputGain = reader.Int32();
    feedback.iAttenuation = reader.Int32();
    feedback.fPhase = reader.Float32();
    feedback.iAmplitudeOrPhase = reader.Int16();
    if (!reader.IsOk())
        return false;
    *pFeedback = feedback;
    return true;
}

bool DecodeScanDatasets(const char* pBuffer, int iLength, int* piCount, CHapticRequestDataSets* pRequest)
{
    CVrpnReader reader(pBuffer, iLength);
    int iCount = 0;
    if (!ReadCount(reader, SCAN_REQUEST_RECORD, &iCount))
        return false;
    CHapticRequestDataSets request;
    request.iCount = std::min(iCount, HAPTIC_MAX_DATA_SETS);
    for (int i = 0; i < request.iCount; ++i)
        request.tstrNames[i] = reader.FixedText(HAPTIC_NAME_SIZE);
    if (!reader.IsOk())
        return false;
    *piCount = iCount;
    *pRequest = request;
    return true;
}

bool DecodePointDatasets(const char* pBuffer, int iLength, int* piCount, CHapticRequestPointSets* pRequest)
{
    CVrpnReader reader(pBuffer, iLength);
    int iCount = 0;
    if (!ReadCount(reader, POINT_REQUEST_RECORD, &iCount))
        return false;
    CHapticRequestPointSets request;
    request.iCount = std::min(iCount, HAPTIC_MAX_DATA_SETS);
    for (int i = 0; i < request.iCount; ++i)
    {
        request.tUnits[i].strName = reader.FixedText(HAPTIC_NAME_SIZE);
        request.tUnits[i].iNumSamples = reader.Int32();
    }
    if (!reader.IsOk())
        return false;
    *piCount = iCount;
    *pRequest = request;
    return true;
}

bool DecodeSynchronization(const char* pBuffer, int iLength, std::int32_t* piFirst, std::int32_t* piSecond,
                           std::string* pstrComment)
{
    CVrpnReader reader(pBuffer, iLength);
    const std::int32_t iFirst = reader.Int32();
    const std::int32_t iSecond = reader.Int32();
    const std::int32_t iComment = reader.Int32();
    std::string strComment;
    if (reader.IsOk() && iComment >= 1)
        strComment = reader.FixedText(iComment);
    if (!reader.IsOk() || iComment < 0)
        return false;
    *piFirst = iFirst;
    *piSecond = iSecond;
    *pstrComment = strComment;
    return true;
}
