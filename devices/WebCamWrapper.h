#pragma once

#include "foundation/StringsArray.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CxImage;

// The camera of the optical microscope as the camera window drives it, with neutral defaults.
// GUI thread only.
class CWebCamWrapper
{
public:
    virtual ~CWebCamWrapper() = default;
    virtual bool IsCreated() const = 0;
    // The window that is told of new frames.
    virtual void Create(HWND /*hWindow*/) {}
    virtual bool Connect(int /*iDeviceIndex*/) { return false; }
    virtual void Disconnect() {}
    virtual bool IsConnected() const { return false; }
    virtual bool GetDeviceNames(CStringsArray* /*pNames*/) const { return false; }
    virtual int FindDevice(const CString& /*strName*/) const { return -1; }
    virtual CString GetDeviceName(int /*iIndex*/) const { return CString(); }
    virtual bool Destroy() { return false; }
    virtual bool StartPreview() { return false; }
    virtual void PausePreview() {}
    virtual bool IsPreviewing() const { return false; }
    virtual CStringsArray GetCompressors() const { return CStringsArray(); }
    virtual CString GetCompression() const { return CString(); }
    virtual void SetCompression(const CString& /*strName*/) {}
    virtual bool StartRecording() { return false; }
    // False when the movie could not be written whole.
    virtual bool StopRecording() { return true; }
    virtual bool IsRecording() const { return false; }
    virtual bool SetRecordingFile(const CString& /*strPath*/) { return false; }
    virtual bool SaveSnapshot(const CString& /*strPath*/) { return false; }
    virtual bool GetVideoSize(int* /*piWidth*/, int* /*piHeight*/) const { return false; }
    // The picture shown now; false without one.
    virtual bool GetLastFrame(CxImage* /*pImage*/) const { return false; }
    virtual bool HasCompression() const { return true; }
    virtual void HandleGraphNotify() {}
};
