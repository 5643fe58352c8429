#pragma once

#include "platform/win/String.h"

class CChannel;

// The settings of one kind of curve acquisition, as far as the EFM data read them yet: the name
// they are made by and the output channel the curve drives.
class CCurveAcqSettings
{
public:
    explicit CCurveAcqSettings(const CString& strName) : m_strName(strName) {}
    virtual ~CCurveAcqSettings() = default;
    CCurveAcqSettings(const CCurveAcqSettings&) = delete;
    CCurveAcqSettings& operator=(const CCurveAcqSettings&) = delete;

    CString GetName() const { return m_strName; }
    // Null takes the output channel at index 3 (physical number 4), or none without output
    // channels.
    void SetOutputChannel(CChannel* pChannel);
    CChannel* GetOutputChannel() const { return m_pOutputChannel; }

private:
    CString m_strName;
    CChannel* m_pOutputChannel = nullptr;
};
