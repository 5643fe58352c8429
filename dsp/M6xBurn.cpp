#include <vector>

#include "dsp/DspFactory.h"
#include "dsp/M6x.h"
#include "dsp/M6xFirmware.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgressInterface.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/File.h"

namespace
{
constexpr int ERROR_NO_COMMUNICATION = 6;

// The image's bytes; false when it cannot be read whole.
bool ReadImage(const CString& path, long long llMaximumBytes, std::vector<BYTE>* parrBytes, bool* pbTooLarge)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    const ULONGLONG ulLength = file.GetLength();
    if (ulLength > static_cast<ULONGLONG>(llMaximumBytes))
    {
        *pbTooLarge = true;
        return false;
    }
    parrBytes->resize(static_cast<std::size_t>(ulLength));
    return parrBytes->empty() || file.Read(parrBytes->data(), static_cast<UINT>(parrBytes->size())) ==
                                     static_cast<UINT>(parrBytes->size());
}
} // namespace

CString CM6x::BurnAnalogFirmware(const CString& name, CProgressInterface* pProgress)
{
    const CString folder = GetDspFolder();
    const CString image = AppendPathName(folder, name + M6X_IMAGE_EXTENSION);
    const CWaitCursor wait;
    const int iError = OpenWithModuleSetting(AppendPathName(folder, M6X_BURNER_FILE), true);
    if (iError != 0)
        return GetDspErrorText(iError);
    const M62CardInfo_t* pInfo = m_pCardInfo;
    // The burner takes the image from the window: it must fit there whole (trailing bytes aside).
    const long long llWindowBytes = static_cast<long long>(pInfo->dwWindowWords) * 4 + 3;
    std::vector<BYTE> arrBytes;
    bool bTooLarge = false;
    if (!ReadImage(image, llWindowBytes, &arrBytes, &bTooLarge))
    {
        if (!bTooLarge)
            return "Problems reading " + image;
        CString text;
        text.Format("The image %s does not fit the board's memory window of %u words.", image.GetString(),
                    static_cast<unsigned>(pInfo->dwWindowWords));
        return text;
    }
    DWORD* pdwWindow = pInfo->pdwWindow;
    const int iLength = static_cast<int>(arrBytes.size());
    // The file holds big-endian words.
    for (int i = 0; i < iLength / 4; ++i)
        pdwWindow[i] = static_cast<DWORD>(arrBytes[4 * i]) << 24 |
                       static_cast<DWORD>(arrBytes[4 * i + 1]) << 16 |
                       static_cast<DWORD>(arrBytes[4 * i + 2]) << 8 | arrBytes[4 * i + 3];
    WriteMailbox(iLength);
    if (pProgress)
        pProgress->SetRange(2 * iLength);
    int iWord = 0;
    int iOffset = 0;
    bool bRead = ReadMailboxChecked(&iWord);
    while (bRead && iWord != M6X_BURN_END_WORD)
    {
        if (pProgress)
            pProgress->SetPos(iOffset + iWord);
        bRead = ReadMailboxChecked(&iWord);
        if (bRead && iWord == M6X_BURN_VERIFY_WORD)
        {
            iOffset = iLength;
            iWord = 0;
        }
    }
    int iErrors = 0;
    if (!bRead || !ReadMailboxChecked(&iErrors))
    {
        LogMessage("[CM6x::BurnAnalogFirmware] The burner of %s stopped answering", image.GetString());
        return GetDspErrorText(ERROR_NO_COMMUNICATION);
    }
    if (iErrors == 0)
        return CString();
    CString text;
    text.Format("Found %i errors during verify process", iErrors);
    return text;
}
