#pragma once

#include <string>

// The data-set records the manipulation client and the program exchange: what the program offers
// (scan data sets with scale and offset, point data sets with their sample counts) and what the
// client asks for. Names and units are fixed fields of 64 bytes on the wire.
inline constexpr int HAPTIC_MAX_DATA_SETS = 18;
inline constexpr int HAPTIC_MAX_POINT_SETS = 9;
inline constexpr int HAPTIC_NAME_SIZE = 64;

struct CDataSet
{
    std::string strName;
    std::string strUnits;
    float fScale = 0;
    float fOffset = 0;
};

struct CHapticSetOfDataSets
{
    int iCount = 0;
    CDataSet tDataSets[HAPTIC_MAX_DATA_SETS];
};

struct CHapticPDataUnit
{
    std::string strName;
    int iNumSamples = 0;
};

struct CHapticRequestDataSets
{
    int iCount = 0;
    std::string tstrNames[HAPTIC_MAX_DATA_SETS];
};

struct CHapticRequestPointSets
{
    int iCount = 0;
    CHapticPDataUnit tUnits[HAPTIC_MAX_DATA_SETS];
};

struct CHapticSetOfPointSets
{
    int iCount = 0;
    std::string tstrNames[HAPTIC_MAX_POINT_SETS];
    std::string tstrUnits[HAPTIC_MAX_POINT_SETS];
    float tfScales[HAPTIC_MAX_POINT_SETS] = {};
    float tfOffsets[HAPTIC_MAX_POINT_SETS] = {};
    int tiSamples[HAPTIC_MAX_POINT_SETS] = {};
};
