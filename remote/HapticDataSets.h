#pragma once

#include <cstdint>

// The data-set records the manipulation client and the server exchange: what the server offers
// (scan data sets of whole lines, point data sets read at each tip position) and what the client
// asks for. Names and units are NUL-ended texts of at most 63 characters in 64-byte fields.
inline constexpr int HAPTIC_NAME_SIZE = 64;
inline constexpr int HAPTIC_MAX_REQUESTED_SETS = 18;
inline constexpr int HAPTIC_MAX_POINT_SETS = 9;

struct CDataSet
{
    char m_szName[HAPTIC_NAME_SIZE] = {};
    char m_szUnits[HAPTIC_NAME_SIZE] = {};
    float m_fScale = 1.0f;
    float m_fOffset = 0.0f;
};

struct CHapticSetOfDataSets
{
    int m_iCount = 0;
    CDataSet m_arrDataSets[HAPTIC_MAX_REQUESTED_SETS];
};

struct CHapticPDataUnit
{
    char m_szName[HAPTIC_NAME_SIZE] = {};
    int m_iNumSamples = 0;
};

struct CHapticRequestDataSets
{
    int m_iCount = 0;
    char m_arrNames[HAPTIC_MAX_REQUESTED_SETS][HAPTIC_NAME_SIZE] = {};
};

struct CHapticRequestPointSets
{
    int m_iCount = 0;
    CHapticPDataUnit m_arrUnits[HAPTIC_MAX_REQUESTED_SETS];
};

struct CHapticSetOfPointSets
{
    int m_iCount = 0;
    char m_arrNames[HAPTIC_MAX_POINT_SETS][HAPTIC_NAME_SIZE] = {};
    char m_arrUnits[HAPTIC_MAX_POINT_SETS][HAPTIC_NAME_SIZE] = {};
    float m_arrScales[HAPTIC_MAX_POINT_SETS] = {};
    float m_arrOffsets[HAPTIC_MAX_POINT_SETS] = {};
    int m_arrSamples[HAPTIC_MAX_POINT_SETS] = {};
};
