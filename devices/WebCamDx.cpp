#include "devices/WebCamDx.h"

#include "devices/DirectXPreviewHelper.h"
#include "devices/WebCamCaptureGraph.h"
#include "platform/win/VideoCapture.h"

CWebCamDx::CWebCamDx()
{
    m_arrCompressors.Add(CWebCamCaptureGraph::NO_COMPRESSION);
    m_arrCompressors.Add(CWebCamCaptureGraph::MOTION_JPEG);
    const std::vector<CString> arrNames = GetVideoCaptureSystem()->ListDevices();
    for (int i = 0; i < static_cast<int>(arrNames.size()); ++i)
        if (!arrNames[static_cast<size_t>(i)].IsEmpty())
        {
            m_arrDevices.Add(arrNames[static_cast<size_t>(i)]);
            m_arrSystemIndices.push_back(i);
        }
}

CWebCamDx::~CWebCamDx()
{
    m_bCreated = false;
    ReleaseGraphs();
}

void CWebCamDx::Create(HWND hWindow)
{
    m_hWindow = hWindow;
    m_bCreated = true;
}

bool CWebCamDx::Destroy()
{
    m_bCreated = false;
    m_hWindow = nullptr;
    return false;
}

bool CWebCamDx::Connect(int iDeviceIndex)
{
    m_pPreview.reset();
    if (iDeviceIndex < 0)
        return false;
    m_iDeviceIndex = iDeviceIndex;
    SetMode(MODE_CONNECTED);
    return true;
}

void CWebCamDx::Disconnect()
{
    if (m_pCaptureGraph)
        m_pCaptureGraph->DeselectDevices();
    SetMode(MODE_NONE);
}

bool CWebCamDx::GetDeviceNames(CStringsArray* pNames) const
{
    if (!pNames)
        return false;
    pNames->Copy(m_arrDevices);
    return true;
}

int CWebCamDx::FindDevice(const CString& strName) const
{
    return m_arrDevices.Find(strName);
}

CString CWebCamDx::GetDeviceName(int iIndex) const
{
    return GetTextAt(m_arrDevices, iIndex);
}

bool CWebCamDx::StartPreview()
{
    SetMode(MODE_PREVIEW);
    return IsPreviewing();
}

void CWebCamDx::PausePreview()
{
    SetMode(MODE_CONNECTED);
}

bool CWebCamDx::SetRecordingFile(const CString& strPath)
{
    m_strRecordingFile = strPath;
    return !strPath.IsEmpty();
}

bool CWebCamDx::StartRecording()
{
    PausePreview();
    SetMode(MODE_RECORDING);
    if (!m_pCaptureGraph || !m_pCaptureGraph->SetRecordingFile(m_strRecordingFile) ||
        !m_pCaptureGraph->SelectDevice(m_strCompression, SystemIndex()))
        return false;
    return m_pCaptureGraph->BeginRecording();
}

bool CWebCamDx::StopRecording()
{
    const bool bComplete = !m_pCaptureGraph || m_pCaptureGraph->EndRecording();
    Disconnect();
    StartPreview();
    return bComplete;
}

bool CWebCamDx::SaveSnapshot(const CString& strPath)
{
    return m_pPreview && m_pPreview->SaveSnapshot(strPath);
}

bool CWebCamDx::GetVideoSize(int* piWidth, int* piHeight) const
{
    const CDirectXPreviewHelper* pPreview = ActivePreview();
    return pPreview && pPreview->GetVideoSize(piWidth, piHeight);
}

bool CWebCamDx::GetLastFrame(CxImage* pImage) const
{
    const CDirectXPreviewHelper* pPreview = ActivePreview();
    return pPreview && pPreview->GetLastFrame(pImage);
}

void CWebCamDx::HandleGraphNotify()
{
    if (m_pCaptureGraph)
        m_pCaptureGraph->HandleGraphEvents();
    // A camera that went away leaves the camera connected and idle.
    if (m_pPreview && m_pPreview->HandleGraphEvents())
        SetMode(MODE_CONNECTED);
}

void CWebCamDx::SetMode(int iMode)
{
    m_iMode = iMode;
    ReleaseGraphs();
    const bool bCreated = iMode == MODE_PREVIEW     ? CreatePreviewHelper()
                          : iMode == MODE_RECORDING ? CreateCaptureGraph()
                                                    : true;
    if (!bCreated)
    {
        m_iMode = MODE_CONNECTED;
        ReleaseGraphs();
    }
}

void CWebCamDx::ReleaseGraphs()
{
    if (m_pCaptureGraph)
    {
        m_pCaptureGraph->DeselectDevices();
        m_pCaptureGraph->ReleaseMonikers();
    }
    m_pCaptureGraph.reset();
    m_pPreview.reset();
}

bool CWebCamDx::CreatePreviewHelper()
{
    m_pPreview = std::make_unique<CDirectXPreviewHelper>(m_hWindow);
    if (m_pPreview->Initialize(SystemIndex(), 0, 0, CWebCamCaptureGraph::FRAME_RATE) == 0)
        return true;
    m_pPreview.reset();
    return false;
}

bool CWebCamDx::CreateCaptureGraph()
{
    m_pCaptureGraph = std::make_unique<CWebCamCaptureGraph>();
    m_pCaptureGraph->Initialize();
    m_pCaptureGraph->SetOwnerWindow(m_hWindow);
    return true;
}

int CWebCamDx::SystemIndex() const
{
    if (m_iDeviceIndex < 0 || m_iDeviceIndex >= static_cast<int>(m_arrSystemIndices.size()))
        return -1;
    return m_arrSystemIndices[static_cast<size_t>(m_iDeviceIndex)];
}

CDirectXPreviewHelper* CWebCamDx::ActivePreview() const
{
    if (m_pPreview)
        return m_pPreview.get();
    return m_pCaptureGraph ? m_pCaptureGraph->GetPreview() : nullptr;
}
