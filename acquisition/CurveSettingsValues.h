#pragma once

#include "platform/win/String.h"

class CChannel;
class CIniFile;

// How the curve settings read their keys from a settings pair. A number is the pair's number
// reading (0 for an empty text); an integer that number truncated toward zero and held within the
// int range; a text the pair's string reading; a text as integer or as number that text through
// the C library's decimal parsing, which stops at the first character that is not part of the
// number ("256abc" is 256); a flag the pair's yes/no reading.
double ReadCurveNumber(CIniFile& ini, const CString& section, const CString& key);
int ReadCurveInteger(CIniFile& ini, const CString& section, const CString& key);
CString ReadCurveText(CIniFile& ini, const CString& section, const CString& key);
int ReadCurveTextAsInteger(CIniFile& ini, const CString& section, const CString& key);
double ReadCurveTextAsNumber(CIniFile& ini, const CString& section, const CString& key);
bool ReadCurveBool(CIniFile& ini, const CString& section, const CString& key);

// The channel of that own name in the input or output channels manager; null when no channel has
// it or there is no manager.
CChannel* FindInputChannelByName(const CString& strName);
CChannel* FindOutputChannelByName(const CString& strName);
// The output channels the curves ramp by default: the Z output and the bias output.
inline constexpr int CURVE_Z_OUTPUT_INDEX = 2;
inline constexpr int CURVE_BIAS_OUTPUT_INDEX = 3;

// The output channel of that index (index 2 the Z output, 3 the bias output); null without one.
CChannel* GetOutputChannelAt(int iIndex);

// The bias of the scan; 0 without the scan parameters.
double GetPresentBias();
// Of two ends of a sweep, the second lies nearer the present bias of the scan (0 without one); a
// tie, or distances that cannot be compared, give the first.
bool IsSecondNearerPresentBias(double lfFirst, double lfSecond);
