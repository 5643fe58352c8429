#include "remote/NmmPayloads.h"

NmmPayload EncodeHelloMessage(const char* pszDescription)
{
    NmmPayload payload;
    VrpnPutFixedText(payload, "nM!", 4);
    VrpnPutFixedText(payload, pszDescription, HAPTIC_NAME_SIZE);
    VrpnPutInt32(payload, 11);
    VrpnPutInt32(payload, 1);
    return payload;
}

NmmPayload EncodeScanDataset(const CHapticSetOfDataSets& sets)
{
    NmmPayload payload;
    VrpnPutInt32(payload, sets.m_iCount);
    for (int i = 0; i < sets.m_iCount && i < HAPTIC_MAX_REQUESTED_SETS; ++i)
    {
        const CDataSet& set = sets.m_arrDataSets[i];
        VrpnPutFixedText(payload, set.m_szName, HAPTIC_NAME_SIZE);
        VrpnPutFixedText(payload, set.m_szUnits, HAPTIC_NAME_SIZE);
        VrpnPutFloat32(payload, set.m_fOffset);
        VrpnPutFloat32(payload, set.m_fScale);
    }
    return payload;
}

NmmPayload EncodePointDataset(const CHapticSetOfPointSets& sets)
{
    NmmPayload payload;
    VrpnPutInt32(payload, sets.m_iCount);
    for (int i = 0; i < sets.m_iCount && i < HAPTIC_MAX_POINT_SETS; ++i)
    {
        VrpnPutFixedText(payload, sets.m_arrNames[i], HAPTIC_NAME_SIZE);
        VrpnPutFixedText(payload, sets.m_arrUnits[i], HAPTIC_NAME_SIZE);
        VrpnPutInt32(payload, sets.m_arrSamples[i]);
        VrpnPutFloat32(payload, sets.m_arrOffsets[i]);
        VrpnPutFloat32(payload, sets.m_arrScales[i]);
    }
    return payload;
}

NmmPayload EncodeReportGridSize(int iPointsPerLine, int iLines)
{
    NmmPayload payload;
    VrpnPutInt32(payload, iPointsPerLine);
    VrpnPutInt32(payload, iLines);
    return payload;
}

NmmPayload EncodeFloats(std::initializer_list<float> values)
{
    NmmPayload payload;
    for (const float f : values)
        VrpnPutFloat32(payload, f);
    return payload;
}

NmmPayload EncodeInOscillatingMode(float fP, float fI, float fD, float fSetPoint, float fAmplitude,
                                   float fFrequency, int iInputGain, int iAttenuation, float fPhase,
                                   std::int16_t iAmplitudeOrPhase)
{
    NmmPayload payload = EncodeFloats({fP, fI, fD, fSetPoint, fAmplitude, fFrequency});
    VrpnPutInt32(payload, iInputGain);
    VrpnPutInt32(payload, iAttenuation);
    VrpnPutFloat32(payload, fPhase);
    VrpnPutInt16(payload, iAmplitudeOrPhase);
    return payload;
}

NmmPayload EncodeWindowLineData(int iX, int iY, int iDX, int iDY, int iPoints,
                                const std::vector<const float*>& arrFields, std::int32_t iSeconds,
                                std::int32_t iMicroseconds)
{
    NmmPayload payload;
    payload.reserve(32 + 4 * static_cast<std::size_t>(iPoints) * arrFields.size());
    for (const std::int32_t i :
         {iX, iY, iDX, iDY, iPoints, static_cast<int>(arrFields.size()), iSeconds, iMicroseconds})
        VrpnPutInt32(payload, i);
    for (int iPoint = 0; iPoint < iPoints; ++iPoint)
        for (const float* pfField : arrFields)
            VrpnPutFloat32(payload, pfField[iPoint]);
    return payload;
}

NmmPayload EncodePointResultData(float fX, float fY, std::int32_t iSeconds, std::int32_t iMicroseconds,
                                 const float* pfValues, int iCount)
{
    NmmPayload payload = EncodeFloats({fX, fY});
    VrpnPutInt32(payload, iSeconds);
    VrpnPutInt32(payload, iMicroseconds);
    VrpnPutInt32(payload, iCount);
    for (int i = 0; i < iCount; ++i)
        VrpnPutFloat32(payload, pfValues[i]);
    return payload;
}

NmmPayload EncodeSynchronization(std::int32_t iFirst, std::int32_t iSecond, const std::vector<char>& comment)
{
    NmmPayload payload;
    VrpnPutInt32(payload, iFirst);
    VrpnPutInt32(payload, iSecond);
    VrpnPutInt32(payload, static_cast<std::int32_t>(comment.size()));
    VrpnPutBytes(payload, comment.data(), comment.size());
    return payload;
}

BOOL DecodeSynchronization(CVrpnReader& reader, std::int32_t& iFirst, std::int32_t& iSecond,
                           std::vector<char>& comment)
{
    std::int32_t iLength = 0;
    if (!reader.ReadInt32(iFirst) || !reader.ReadInt32(iSecond) || !reader.ReadInt32(iLength) ||
        iLength < 0 || static_cast<std::size_t>(iLength) > reader.Remaining())
        return FALSE;
    comment.resize(static_cast<std::size_t>(iLength));
    return reader.ReadBytes(comment.data(), comment.size()) ? TRUE : FALSE;
}

BOOL DecodeFloats(CVrpnReader& reader, float* pfValues, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        if (!reader.ReadFloat32(pfValues[i]))
            return FALSE;
    return TRUE;
}
