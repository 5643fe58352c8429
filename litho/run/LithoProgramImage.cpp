#include "litho/run/LithoProgramImage.h"

#include <memory>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/SymbolTable.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRuntime.h"
#include "platform/win/Time.h"

namespace
{
// The host memory of the program record, which the DSP lays out alike.
constexpr int PROGRAM_MEMORY = 600;
constexpr int ACTION_WAIT_MS = 5;
// The M6x boards take the buffer's size in word 2 and answer -1 there; -2 ends the transfer.
constexpr int M6X_BUFFER_TAKEN = -1;
constexpr int M6X_TRANSFER_DONE = -2;
constexpr int M6X_BUFFER_ANNOUNCED = 1;

BYTE* At(BYTE* pBuffer, int offset)
{
    return pBuffer ? pBuffer + offset : nullptr;
}

int SerializePresentNode(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const int bytes = SerializeInt(pBuffer, pNode ? 1 : 0, bCountOnly);
    return bytes + LithoSerializeNode(At(pBuffer, bytes), pNode, bCountOnly, pEstimate);
}

// Holds the DSP thread idle for the download and gives it its action back on every way out.
class CThreadHold
{
public:
    explicit CThreadHold(CMicro* pMicro) : m_pMicro(pMicro)
    {
        if (m_pMicro)
            m_pMicro->StopThread(FALSE, TRUE, TRUE);
    }
    ~CThreadHold()
    {
        if (m_pMicro)
            m_pMicro->RestartThread();
    }
    CThreadHold(const CThreadHold&) = delete;
    CThreadHold& operator=(const CThreadHold&) = delete;

private:
    CMicro* m_pMicro;
};

// An M6x board is told the buffer's size and takes it within its bound; FALSE when it did not.
BOOL AnnounceToM6x(CDsp* pDsp, CDPRam* pDPRam, int iSize)
{
    pDPRam->SetDPRamWord2(iSize);
    pDPRam->SetDPRamWord3(M6X_BUFFER_ANNOUNCED);
    pDPRam->SetAction(DO_SEND_DATA_BUFFER);
    const ULONGLONG ulStart = GetTickCount64();
    while (pDPRam->GetDPRamWord2() != M6X_BUFFER_TAKEN)
    {
        if (GetTickCount64() - ulStart > pDsp->GetResponseBound())
        {
            LogMessage("[LithoDownloadProgram] The board did not take the program of %d bytes within %u ms",
                       iSize, static_cast<unsigned>(pDsp->GetResponseBound()));
            pDPRam->SetDPRamWord2(M6X_TRANSFER_DONE);
            return FALSE;
        }
        Sleep(1);
    }
    return TRUE;
}
} // namespace

int LithoSerializeProgram(BYTE* pBuffer, const LithoProgram_t* pProgram, bool bCountOnly, int* piEstimate)
{
    if (!pProgram || !pProgram->m_pVariables)
        return 0;
    int estimate = PROGRAM_MEMORY;
    // The estimate goes first but is known last.
    int bytes = SerializeInt(pBuffer, 0, true);
    bytes += SymbolTableWrite(At(pBuffer, bytes), pProgram->m_pVariables, bCountOnly, &estimate);
    bytes += SerializePresentNode(At(pBuffer, bytes), pProgram->m_pRoot, bCountOnly, &estimate);
    const int count = pProgram->m_iConfigCount < 0                           ? 0
                      : pProgram->m_iConfigCount > LITHO_MAX_DRAWING_CONFIGS ? LITHO_MAX_DRAWING_CONFIGS
                                                                             : pProgram->m_iConfigCount;
    bytes += SerializeInt(At(pBuffer, bytes), count, bCountOnly);
    for (int i = 0; i < count; ++i)
    {
        bytes +=
            SerializePresentNode(At(pBuffer, bytes), pProgram->m_ppStartConfigs[i], bCountOnly, &estimate);
        bytes +=
            SerializePresentNode(At(pBuffer, bytes), pProgram->m_ppFinishConfigs[i], bCountOnly, &estimate);
    }
    bytes += SerializeFloat(At(pBuffer, bytes), pProgram->m_fXYSpeedFactor, bCountOnly);
    bytes += SerializeFloat(At(pBuffer, bytes), pProgram->m_fZSpeedFactor, bCountOnly);
    bytes += SerializeInt(At(pBuffer, bytes), pProgram->m_iCurrentConfig, bCountOnly);
    for (const LithoChannelCalibration_t& calibration : pProgram->m_pInputCalibrations)
    {
        bytes += SerializeFloat(At(pBuffer, bytes), calibration.m_fFactor, bCountOnly);
        bytes += SerializeFloat(At(pBuffer, bytes), calibration.m_fOffset, bCountOnly);
    }
    for (float fFactor : pProgram->m_pfUnitFactors)
        bytes += SerializeFloat(At(pBuffer, bytes), fFactor, bCountOnly);
    bytes += SerializeFloat(At(pBuffer, bytes), 1.0, bCountOnly);
    SerializeInt(pBuffer, estimate, bCountOnly);
    if (piEstimate)
        *piEstimate = estimate;
    return bytes;
}

int LithoDownloadProgram(const LithoProgram_t* pProgram)
{
    int estimate = 0;
    const int size = LithoSerializeProgram(nullptr, pProgram, true, &estimate);
    if (size <= 0 || static_cast<long long>(size) + estimate > LITHO_PROGRAM_IMAGE_LIMIT)
    {
        LogMessage("[LithoDownloadProgram] A program image of %d bytes needing %d bytes more is refused",
                   size, estimate);
        return LITHO_DOWNLOAD_REFUSED;
    }
    CDsp* pDsp = GetDsp();
    CDPRam* pDPRam = GetDPRam();
    const std::unique_ptr<BYTE[]> pBuffer(new (std::nothrow) BYTE[static_cast<std::size_t>(size)]);
    if (!pDsp || !pDPRam || !pBuffer)
        return LITHO_DOWNLOAD_REFUSED;
    LithoSerializeProgram(pBuffer.get(), pProgram, false, nullptr);
    const CThreadHold hold(GetMicro());
    pDPRam->SetActionAndWait(DO_NOTHING, ACTION_WAIT_MS);
    if (pDsp->IsM6x())
    {
        if (!AnnounceToM6x(pDsp, pDPRam, size))
            return LITHO_DOWNLOAD_REFUSED;
    }
    else if (pDsp->IsC6678())
        pDPRam->SetAction(DO_SEND_DATA_BUFFER);
    const int result = pDsp->SendDataToDsp(pBuffer.get(), size, 1);
    if (pDsp->IsM6x())
        pDPRam->SetDPRamWord2(M6X_TRANSFER_DONE);
    pDPRam->SetActionAndWait(DO_TRANSMIT_LITHO_PROGRAM, ACTION_WAIT_MS);
    return result;
}
