#include "acquisition/CurveSettingsValues.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "foundation/IniFile.h"
#include "foundation/Rounding.h"
#include "platform/win/CRuntime.h"

double ReadCurveNumber(CIniFile& ini, const CString& section, const CString& key)
{
    return ini.GetNumber(section, key);
}

int ReadCurveInteger(CIniFile& ini, const CString& section, const CString& key)
{
    return SaturateToInt(ini.GetNumber(section, key));
}

CString ReadCurveText(CIniFile& ini, const CString& section, const CString& key)
{
    return ini.GetString(section, key, "String", true);
}

int ReadCurveTextAsInteger(CIniFile& ini, const CString& section, const CString& key)
{
    const CString text = ReadCurveText(ini, section, key);
    errno = 0;
    const long lValue = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || lValue > INT_MAX || lValue < INT_MIN)
        return lValue < 0 ? INT_MIN : INT_MAX;
    return static_cast<int>(lValue);
}

double ReadCurveTextAsNumber(CIniFile& ini, const CString& section, const CString& key)
{
    return AtofC(ReadCurveText(ini, section, key));
}

bool ReadCurveBool(CIniFile& ini, const CString& section, const CString& key)
{
    return ini.GetBool(section, key);
}

CChannel* FindInputChannelByName(const CString& strName)
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    return pManager ? pManager->FindChannel(strName, true) : nullptr;
}

CChannel* FindOutputChannelByName(const CString& strName)
{
    const CChannelsManagerOutput* pManager = GetChannelsManagerOutput();
    return pManager ? pManager->FindChannel(strName, true) : nullptr;
}

CChannel* GetOutputChannelAt(int iIndex)
{
    const CChannelsManagerOutput* pManager = GetChannelsManagerOutput();
    return pManager ? pManager->GetChannel(iIndex) : nullptr;
}

double GetPresentBias()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->m_lfBias.load() : 0.0;
}

bool IsSecondNearerPresentBias(double lfFirst, double lfSecond)
{
    const double lfBias = GetPresentBias();
    return std::fabs(lfBias - lfSecond) < std::fabs(lfBias - lfFirst);
}
