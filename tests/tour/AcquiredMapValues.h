#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/String.h"

class CImageSpectroscopyImaging;
class CImageSpectroscopyImagingAcquired;

// The raw ramps of an acquired map held at one moment, to be found again in the file it was saved
// to once that file is opened.
class CAcquiredMapValues
{
public:
    explicit CAcquiredMapValues(const CImageSpectroscopyImagingAcquired& acquired);

    // Raw values that are not 0: how much of the map the acquisition has filled.
    static int CountFilled(const CImageSpectroscopyImagingAcquired& acquired);

    // For a wait: true once the map's raw values have stood still for half a second, as they do
    // when the scan is held and its last line is stored.
    static std::function<bool()> StandsStill(const CImageSpectroscopyImagingAcquired& acquired);

    // Of the names of an acquisition's saved files, the map of the forward ramps of the forward
    // lines (".ff."); empty when none is there.
    static std::string ForwardMapIn(const std::vector<std::string>& arrNames);

    // The opened map has the held shape and type, and every value is the held count at the point
    // half a turn away (acquired maps are written turned), in the units of the conversion the
    // opened header keeps.
    ::testing::AssertionResult MatchReopened(const CImageSpectroscopyImaging& reopened) const;

    bool operator==(const CAcquiredMapValues& other) const;

private:
    CString m_strType;
    int m_iRows = 0;
    int m_iColumns = 0;
    int m_iPoints = 0;
    std::vector<short> m_arrValues;
};
