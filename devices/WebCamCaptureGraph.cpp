#include "devices/WebCamCaptureGraph.h"

#include "devices/DirectXPreviewHelper.h"
#include "foundation/Logger.h"
#include "platform/kits/AviFile.h"

CWebCamCaptureGraph::CWebCamCaptureGraph() = default;

CWebCamCaptureGraph::~CWebCamCaptureGraph()
{
    DeselectDevices();
}

CWebCamCaptureGraph* CWebCamCaptureGraph::Initialize()
{
    DeselectDevices();
    m_strRecordingFile.Empty();
    m_strCompressor.Empty();
    m_lfFrameRate = FRAME_RATE;
    return this;
}

bool CWebCamCaptureGraph::SetOwnerWindow(HWND hOwner)
{
    m_hOwner = hOwner;
    return true;
}

bool CWebCamCaptureGraph::SetRecordingFile(const CString& strPath)
{
    if (strPath.IsEmpty())
        return false;
    m_strRecordingFile = strPath;
    return true;
}

bool CWebCamCaptureGraph::RunPreview(bool bRecording)
{
    if (!m_pPreview)
        m_pPreview = std::make_unique<CDirectXPreviewHelper>(m_hOwner);
    CDirectXPreviewHelper::FrameSink sink;
    if (bRecording && m_pAvi)
    {
        CAviFile* pAvi = m_pAvi.get();
        sink = [pAvi](const BYTE* pBits, int iWidth, int iHeight)
        { pAvi->AppendFrame(pBits, iWidth, iHeight); };
    }
    if (m_pPreview->Initialize(m_iDeviceIndex, 0, 0, m_lfFrameRate, std::move(sink)) != 0)
    {
        m_pPreview.reset();
        return false;
    }
    return true;
}

bool CWebCamCaptureGraph::SelectDevice(const CString& strCompressor, int iDeviceIndex)
{
    if (iDeviceIndex < 0 || (iDeviceIndex == m_iDeviceIndex && m_pPreview))
        return false;
    HaltRecording();
    m_pPreview.reset();
    m_strCompressor = strCompressor;
    if (!strCompressor.IsEmpty() && strCompressor != NO_COMPRESSION && strCompressor != MOTION_JPEG)
        LogMessage(
            "[CWebCamCaptureGraph::SelectDevice] No compressor \"%s\": the movie is recorded uncompressed\n",
            strCompressor.GetString());
    m_iDeviceIndex = iDeviceIndex;
    return RunPreview(false);
}

bool CWebCamCaptureGraph::BeginRecording()
{
    if (m_pAvi)
        return true;
    if (m_iDeviceIndex < 0 || m_strRecordingFile.IsEmpty())
        return false;
    if (m_pPreview)
        m_pPreview->Stop();
    m_pAvi = std::make_unique<CAviFile>(m_strRecordingFile, static_cast<float>(m_lfFrameRate),
                                        m_strCompressor == MOTION_JPEG);
    if (RunPreview(true))
        return true;
    m_pAvi.reset();
    RunPreview(false);
    return false;
}

bool CWebCamCaptureGraph::HaltRecording()
{
    if (!m_pAvi)
        return true;
    // No frame reaches the movie once the device stopped.
    if (m_pPreview)
        m_pPreview->Stop();
    const bool bComplete = m_pAvi->Close() != FALSE;
    m_strLastError = m_pAvi->GetLastError();
    if (!bComplete)
        LogMessage("[CWebCamCaptureGraph] The movie %s was not written: %s\n", m_strRecordingFile.GetString(),
                   m_strLastError.GetString());
    m_pAvi.reset();
    return bComplete;
}

bool CWebCamCaptureGraph::EndRecording()
{
    const bool bComplete = HaltRecording();
    if (m_iDeviceIndex >= 0)
        RunPreview(false);
    return bComplete;
}

void CWebCamCaptureGraph::HandleGraphEvents()
{
    if (m_pPreview && m_pPreview->HandleGraphEvents())
    {
        HaltRecording();
        m_pPreview.reset();
    }
}

bool CWebCamCaptureGraph::DeselectDevices()
{
    HaltRecording();
    m_pPreview.reset();
    m_iDeviceIndex = -1;
    return true;
}
