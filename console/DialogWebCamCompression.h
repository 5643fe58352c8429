#pragma once

#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

// "Video Compression": the compressor of the camera's movies, "No compression" first; choosing
// it asks first, since the movie grows large.
class CDialogWebCamCompression : public CZoltDialog
{
public:
    static constexpr const char* TEXT_HUGE =
        "If no compression is selected, the resulting capture file will be "
        "HUGE. Do you really want to skip compression?";

    CDialogWebCamCompression(const CStringsArray& arrNames, const CString& strCurrent);

    BOOL OnInitDialog() override;
    const CString& GetCompression() const { return m_strCompression; }

protected:
    void OnOK() override;

private:
    CStringsArray m_arrNames;
    CString m_strCompression;
};
