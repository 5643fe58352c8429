#pragma once

#include <vector>

#include "foundation/Measure.h"
#include "platform/win/String.h"

class CCommonStreamInterface;
class CImageSTM;

// The value of a "Measurement parameters" line: the key's place in the table of keys, and its
// measure or text.
struct OmicronKeyValue_t
{
    int m_iKey = 0;
    CMeasure m_mValue;
    CString m_strText;
};

// One channel block of an Omicron SPM parameter file: its channel line and what the comment lines
// after it say. Values a block does not give are those of the block before it.
struct OmicronChannel_t
{
    CString m_strLine;
    CString m_strName;
    bool m_bSpectroscopy = false;
    CString m_strParameter;
    CString m_strUnit;
    CString m_strFileName;
    double m_lfMinimumRaw = 0;
    double m_lfMaximumRaw = 0;
    double m_lfMinimumPhysical = 0;
    double m_lfMaximumPhysical = 0;
    int m_nPoints = 0;
    double m_lfStart = 0;
    double m_lfEnd = 0;
};

// What the readers take of a parameter file in one pass: the scan's key lines, the channel blocks,
// and (as the images pair them by order) the channel lines, the file names and the ranges at every
// ";Physical unit" line.
struct OmicronParameters_t
{
    CMeasure m_mXSize{0.0, ""};
    CMeasure m_mYSize{0.0, ""};
    int m_iColumns = 0;
    int m_iRows = 0;
    CMeasure m_mXOffset{0.0, ""};
    CMeasure m_mYOffset{0.0, ""};
    CString m_strSpmMethod;
    bool m_bFeedbackSet = false;
    CMeasure m_mFeedbackSet{0.0, "V"};
    bool m_bGapVoltage = false;
    CMeasure m_mGapVoltage{0.0, "V"};
    bool m_bScanSpeed = false;
    CMeasure m_mScanSpeed{0.0, "nm/s"};
    int m_iSpectroscopyPointsInX = 0;
    int m_iSpectroscopyLinesInY = 0;
    std::vector<OmicronChannel_t> m_arrChannels;
    std::vector<CString> m_arrChannelLines;
    std::vector<CString> m_arrFileNames;
    std::vector<CMeasure> m_arrRanges;
    // The "Measurement parameters" lines in file order.
    std::vector<OmicronKeyValue_t> m_arrKeyValues;

    // The channels an image can be read of: the channel lines that have a file name.
    int CountChannels() const;
    // Writes the "Measurement parameters" of the file into the image.
    void WriteMeasurementParameters(CImageSTM* pImage) const;
};

// The parameter file from the stream's beginning to its end; the stream rewound.
bool ReadOmicronParameters(CCommonStreamInterface* pStream, OmicronParameters_t* pParameters);
// The data file of a channel: beside the parameter file, else under the parameter file's base name
// with the data name's extension; empty when neither exists or the name is not a plain file name.
CString FindOmicronDataFile(const CString& strParameterFile, const CString& strDataName);
// The whole stream's file name, as it was opened.
CString OmicronParameterFileName(const CCommonStreamInterface* pStream);
