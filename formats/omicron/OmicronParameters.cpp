#include "formats/omicron/OmicronParameters.h"

#include <algorithm>

#include "data/ImageSTM.h"
#include "formats/ForeignReading.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/NumberTexts.h"
#include "foundation/PathHelpers.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
enum class Kind
{
    Measure,
    Text,
    DualMode,
    Integer,
};

// The "Measurement parameters" keys in the order they are tested: a key matches a line that begins
// with it, so "Measured Current Setpoint" stands before "Measured Current".
struct KeyLine_t
{
    const char* pszKey;
    Kind eKind;
    const char* pszUnit;
    void (CImageSTM::*pMeasure)(const CMeasure&);
    void (CImageSTM::*pText)(CString);
    void (CImageSTM::*pInteger)(int);
};

// "Feedback Set" takes its unit from the method, and "Scan Speed" is written by the setter that
// takes its measure by value; both are handled beside the table.
const KeyLine_t KEY_LINES[] = {
    {"SPM Method", Kind::Text, "", nullptr, &CImageSTM::SetSPMMethod, nullptr},
    {"Feedback Set", Kind::Measure, "V", &CImageSTM::SetFeedbackSet, nullptr, nullptr},
    {"Gap Voltage", Kind::Measure, "V", &CImageSTM::SetGapVoltage, nullptr, nullptr},
    {"Scan Speed", Kind::Measure, "nm/s", &CImageSTM::SetMeasurementScanSpeed, nullptr, nullptr},
    {"Dual mode", Kind::DualMode, "", nullptr, &CImageSTM::SetDualMode, nullptr},
    {"Loop Gain", Kind::Measure, "%", &CImageSTM::SetLoopGain, nullptr, nullptr},
    {"X Resolution", Kind::Integer, "", nullptr, nullptr, &CImageSTM::SetXResolution},
    {"Y Resolution", Kind::Integer, "", nullptr, nullptr, &CImageSTM::SetYResolution},
    {"Measured Gap Voltage", Kind::Measure, "V", &CImageSTM::SetMeasuredGapVoltage, nullptr, nullptr},
    {"Measured Current Setpoint", Kind::Measure, "nA", &CImageSTM::SetMeasuredCurrentSetpoint, nullptr,
     nullptr},
    {"Measured Current", Kind::Measure, "nA", &CImageSTM::SetMeasuredCurrent, nullptr, nullptr},
    {"X Drift", Kind::Measure, "nm/s", &CImageSTM::SetXDrift, nullptr, nullptr},
    {"Y Drift", Kind::Measure, "nm/s", &CImageSTM::SetYDrift, nullptr, nullptr},
    {"Scan Mode", Kind::Text, "", nullptr, &CImageSTM::SetScanMode, nullptr},
    {"Scan Direction", Kind::Text, "", nullptr, &CImageSTM::SetScanDirection, nullptr},
    {"Topography Time per Point", Kind::Integer, "", nullptr, nullptr, &CImageSTM::SetTopographyTimePerPoint},
    {"Spectroscopy Grid Value in X", Kind::Integer, "", nullptr, nullptr,
     &CImageSTM::SetSpectroscopyGridValueInX},
    {"Spectroscopy Grid Value in Y", Kind::Integer, "", nullptr, nullptr,
     &CImageSTM::SetSpectroscopyGridValueInY},
    {"Spectroscopy Points in X", Kind::Integer, "", nullptr, nullptr, &CImageSTM::SetSpectroscopyPointsInX},
    {"Spectroscopy Lines in Y", Kind::Integer, "", nullptr, nullptr, &CImageSTM::SetSpectroscopyLinesInY},
};

constexpr int FEEDBACK_SET_KEY = 1;
constexpr int GAP_VOLTAGE_KEY = 2;
constexpr int SCAN_SPEED_KEY = 3;

// The unit between "[" and "]" anywhere in the line, else the default.
CString UnitOf(const CString& strLine, const CString& strDefault)
{
    return strLine.Find('[') >= 0 ? GetTextBetween(strLine, "[", "]") : strDefault;
}

CString TextOf(const CString& strLine)
{
    return GetTextBetween(strLine, ":", ";");
}

int IntegerOf(const CString& strLine)
{
    return static_cast<int>(std::clamp(LoneNumber(strLine), -2147483647.0, 2147483647.0));
}

// The comment of a line inside a channel block: from its last ";" on.
CString CommentOf(const CString& strLine)
{
    const int iAt = strLine.ReverseFind(';');
    return iAt < 0 ? CString() : strLine.Mid(iAt);
}

// The value text of a comment line: between its first blank and its ";".
CString CommentTextOf(const CString& strLine)
{
    return GetTextBetween(strLine, " ", ";");
}

bool BeginsWith(const CString& strText, const char* pszPrefix)
{
    return StartsWith(strText, pszPrefix);
}

// A comment line of the open channel block.
void ReadChannelComment(const CString& strLine, OmicronParameters_t* pParameters)
{
    OmicronChannel_t& channel = pParameters->m_arrChannels.back();
    const CString strComment = CommentOf(strLine);
    const double lfNumber = LoneNumber(strLine);
    if (BeginsWith(strComment, ";Minimum raw value"))
        channel.m_lfMinimumRaw = lfNumber;
    else if (BeginsWith(strComment, ";Maximum raw value"))
        channel.m_lfMaximumRaw = lfNumber;
    else if (BeginsWith(strComment, ";Minimum value in physical unit") ||
             BeginsWith(strComment, ";Minimun value in physical unit"))
        channel.m_lfMinimumPhysical = lfNumber;
    else if (BeginsWith(strComment, ";Maximum value in physical unit") ||
             BeginsWith(strComment, ";Maximun value in physical unit"))
        channel.m_lfMaximumPhysical = lfNumber;
    else if (BeginsWith(strComment, ";Physical unit"))
    {
        channel.m_strUnit = CommentTextOf(strLine);
        pParameters->m_arrRanges.emplace_back(channel.m_lfMaximumPhysical - channel.m_lfMinimumPhysical,
                                              channel.m_strUnit);
    }
    else if (BeginsWith(strComment, ";Filename"))
    {
        channel.m_strFileName = CommentTextOf(strLine);
        pParameters->m_arrFileNames.push_back(channel.m_strFileName);
    }
    else if (BeginsWith(strComment, ";Parameter"))
        channel.m_strParameter = CommentTextOf(strLine);
    else if (BeginsWith(strComment, ";Number of spectroscopy points"))
        channel.m_nPoints = IntegerOf(strLine);
    else if (BeginsWith(strComment, ";Start point spectroscopy"))
        channel.m_lfStart = lfNumber;
    else if (BeginsWith(strComment, ";End point spectroscopy"))
        channel.m_lfEnd = lfNumber;
}

// A key line of the scan; false for any other line.
bool ReadKeyLine(const CString& strLine, OmicronParameters_t* pParameters)
{
    OmicronParameters_t& p = *pParameters;
    // The number of a line is the one number it holds: a value text with a digit makes it 0.
    const double lfNumber = LoneNumber(strLine);
    if (BeginsWith(strLine, "Field X Size in"))
        p.m_mXSize = CMeasure(lfNumber, UnitOf(strLine, GetTextBetween(strLine, "Field X Size in", ":")));
    else if (BeginsWith(strLine, "Field Y Size in"))
        p.m_mYSize = CMeasure(lfNumber, UnitOf(strLine, GetTextBetween(strLine, "Field Y Size in", ":")));
    else if (BeginsWith(strLine, "Image Size in X"))
        p.m_iColumns = IntegerOf(strLine);
    else if (BeginsWith(strLine, "Image Size in Y"))
        p.m_iRows = IntegerOf(strLine);
    else if (BeginsWith(strLine, "X Offset"))
        p.m_mXOffset = CMeasure(lfNumber, UnitOf(strLine, p.m_mXSize.GetUnit()));
    else if (BeginsWith(strLine, "Y Offset"))
        p.m_mYOffset = CMeasure(lfNumber, UnitOf(strLine, p.m_mYSize.GetUnit()));
    else
        for (int k = 0; k < static_cast<int>(std::size(KEY_LINES)); ++k)
        {
            const KeyLine_t& key = KEY_LINES[k];
            if (!BeginsWith(strLine, key.pszKey))
                continue;
            OmicronKeyValue_t value;
            value.m_iKey = k;
            if (key.eKind == Kind::Measure)
            {
                CString strDefault = key.pszUnit;
                if (k == FEEDBACK_SET_KEY)
                    strDefault = p.m_strSpmMethod == "STM" ? "nA" : "V";
                value.m_mValue = CMeasure(lfNumber, UnitOf(strLine, strDefault));
            }
            else if (key.eKind == Kind::Text)
                value.m_strText = TextOf(strLine);
            else if (key.eKind == Kind::DualMode)
            {
                const int iAt = strLine.Find(": ");
                value.m_strText = iAt < 0 ? CString() : strLine.Mid(iAt + 2);
            }
            else
                value.m_mValue = CMeasure(IntegerOf(strLine), "");
            if (k == 0)
                p.m_strSpmMethod = value.m_strText;
            else if (k == FEEDBACK_SET_KEY)
            {
                p.m_bFeedbackSet = true;
                p.m_mFeedbackSet = value.m_mValue;
            }
            else if (k == GAP_VOLTAGE_KEY)
            {
                p.m_bGapVoltage = true;
                p.m_mGapVoltage = value.m_mValue;
            }
            else if (k == SCAN_SPEED_KEY)
            {
                p.m_bScanSpeed = true;
                p.m_mScanSpeed = value.m_mValue;
            }
            else if (CString(key.pszKey) == "Spectroscopy Points in X")
                p.m_iSpectroscopyPointsInX = IntegerOf(strLine);
            else if (CString(key.pszKey) == "Spectroscopy Lines in Y")
                p.m_iSpectroscopyLinesInY = IntegerOf(strLine);
            p.m_arrKeyValues.push_back(value);
            return true;
        }
    return false;
}
} // namespace

int OmicronParameters_t::CountChannels() const
{
    return static_cast<int>(std::min(m_arrChannelLines.size(), m_arrFileNames.size()));
}

void OmicronParameters_t::WriteMeasurementParameters(CImageSTM* pImage) const
{
    for (const OmicronKeyValue_t& value : m_arrKeyValues)
    {
        const KeyLine_t& key = KEY_LINES[value.m_iKey];
        if (key.pMeasure)
            (pImage->*key.pMeasure)(value.m_mValue);
        else if (key.pText)
            (pImage->*key.pText)(value.m_strText);
        else if (key.pInteger)
            (pImage->*key.pInteger)(static_cast<int>(value.m_mValue.GetValue("")));
    }
}

bool ReadOmicronParameters(CCommonStreamInterface* pStream, OmicronParameters_t* pParameters)
{
    if (!pStream || !pParameters || !pStream->IsOpen())
        return false;
    *pParameters = OmicronParameters_t();
    pStream->SeekToBegin();
    CString strLine;
    while (pStream->ReadString(strLine))
    {
        if (BeginsWith(strLine, "Topographic Channel") || BeginsWith(strLine, "Spectroscopy Channel"))
        {
            OmicronChannel_t channel =
                pParameters->m_arrChannels.empty() ? OmicronChannel_t() : pParameters->m_arrChannels.back();
            channel.m_strLine = strLine;
            channel.m_strName = TextOf(strLine);
            channel.m_bSpectroscopy = BeginsWith(strLine, "Spectroscopy Channel");
            channel.m_strParameter.Empty();
            channel.m_strFileName.Empty();
            pParameters->m_arrChannels.push_back(channel);
            pParameters->m_arrChannelLines.push_back(strLine);
        }
        else if (!ReadKeyLine(strLine, pParameters) && !pParameters->m_arrChannels.empty())
            ReadChannelComment(strLine, pParameters);
    }
    pStream->SeekToBegin();
    return true;
}

CString FindOmicronDataFile(const CString& strParameterFile, const CString& strDataName)
{
    if (!IsPlainFileName(strDataName))
        return CString();
    const CString strBeside = AppendPathName(GetFolderOfPath(strParameterFile), strDataName);
    if (FileExists(strBeside))
        return strBeside;
    const int iDot = strParameterFile.ReverseFind('.');
    const int iDataDot = strDataName.ReverseFind('.');
    if (iDot > strParameterFile.ReverseFind('/') && iDataDot >= 0)
    {
        const CString strBase = strParameterFile.Left(iDot) + strDataName.Mid(iDataDot);
        if (FileExists(strBase))
            return strBase;
    }
    return CString();
}

CString OmicronParameterFileName(const CCommonStreamInterface* pStream)
{
    const auto* pFile = dynamic_cast<const CZoltStream*>(pStream);
    return pFile ? pFile->GetFileName() : CString();
}
