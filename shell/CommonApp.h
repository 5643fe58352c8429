#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/ui/WinApp.h"
#include "platform/win/String.h"

class CBrushManager;
class CFontManager;
class CIniFile;
class CPenManager;
class CResourceInfo;
class CWnd;
class CZoltMainFrame;
class CZoltMultiDocTemplate;

// The application class of the program's executables: the window layer's application with the
// caches of solid brushes and of pens, and what the shell's windows, the controls and the floors
// above them up to the faces ask of the application object. The program's application overrides
// these; the answers here are those of an application without faces, frames or settings (a
// test's own). Only the process's application object (the first one made) builds the brush and
// pen caches.
class CCommonApp : public CWinApp
{
public:
    CCommonApp();
    ~CCommonApp() override;

    // The face shown.
    virtual bool IsAcquisitionMode() const { return false; }
    virtual bool IsLithographyMode() const { return false; }
    // The acquisition frame leads the user through its wizard.
    virtual bool IsAcquisitionWizard() const { return false; }
    // While the browser opens the files chosen in it, new windows show without the activation.
    virtual bool IsLoadingFilesFromBrowser() const { return false; }
    // New data windows open maximised.
    virtual bool IsWindowMaximized() const { return false; }
    // While a session file is read or written: images then carry their document titles.
    virtual bool IsLoadingSession() const { return false; }
    virtual bool IsSavingSession() const { return false; }
    // What to do with a file of several data sets: "Load", "Extract", "Extract and load" or "Ask".
    virtual CString GetExtractMultipleSetting() const { return "Ask"; }
    virtual void SetExtractMultipleSetting(const CString& /*strSetting*/) {}
    // The palette folder, and the palette new images get.
    virtual CString GetLutPath() const { return CString(); }
    virtual void SetDefaultPaletteName(const CString& /*strName*/) {}
    // Whether the force-curve calibration asks which way a curve without a direction runs.
    virtual bool GetShowDialogMessageCalibrateCurve() const { return true; }
    virtual void SetShowDialogMessageCalibrateCurve(bool /*bShow*/) {}
    // The main frame of the face shown; null before the frames exist.
    virtual CZoltMainFrame* GetCurrentMainFrame() const { return nullptr; }
    // The representation face's main frame, shown or not; null before it exists.
    virtual CZoltMainFrame* GetRepresentationFrame() const { return nullptr; }
    // A main frame going away: the application stops pointing at it.
    virtual void ForgetMainFrame(CZoltMainFrame* /*pFrame*/) {}
    // Asked by the main frames before the program closes: the faces may veto (FALSE).
    virtual BOOL CanCloseApp() { return TRUE; }
    // True from the start of CanCloseApp; false again only after a veto.
    virtual bool IsClosingZolt() const { return false; }
    // The program's help folder; "" when there is none.
    virtual CString GetHelpPath() const { return CString(); }
    // The folder of the settings files; "" when there is none.
    virtual CString GetIniPath() const { return CString(); }
    // The settings pairs of the toolbars ("Toolbar.ini") and of the frames' control bars
    // ("ControlBars.ini"); null while they do not exist.
    virtual CIniFile* GetToolbarIniFile() const { return nullptr; }
    // The scanner list ("PiezoSettings.ini").
    virtual CIniFile* GetPiezoSettingsIniFile() const { return nullptr; }
    // Writes every settings file whose content changed; nothing without settings files.
    virtual void SaveAllIniFiles() {}
    // The instance registry's acquisition owner: 1 while an acquisition of any instance is held and
    // alive, else 2; setting it marks this instance; the refresh stamps the record (with bRelease
    // it marks the acquisition finished). Without a registry nobody acquires.
    virtual int GetAcquisitionOwnerState() const { return 2; }
    virtual void SetAcquisitionOwner(int /*iOwner*/) {}
    virtual BOOL UpdateSharedRecord(BOOL /*bRelease*/) { return FALSE; }
    // The control units that the last hardware detection found (bits 2, 4, 8 Tessarel, 0x10, 0x20,
    // 0x40 Ampliq); 0 before one ran.
    virtual int GetElectronicsDetected() const { return 0; }
    // The program's folder followed by "Data".
    virtual CString GetDefaultDataPath() const { return CString(); }
    virtual CIniFile* GetControlBarsIniFile() const { return nullptr; }
    // The main frames by index: 0 representation, 1 acquisition, 2 lithography; null for a frame
    // that does not exist or another index.
    virtual CZoltMainFrame* GetMainFrameByIndex(int /*nIndex*/) const { return nullptr; }
    // The microscope type of the active head ("STM", "MFM"...); "" without a head.
    virtual CString GetActiveHeadType() const { return CString(); }
    // The symbolic names of the resource identifiers, for the command log; null when unknown.
    virtual CResourceInfo* GetResourceInfo() const { return nullptr; }
    // The application's templates that share the menu built for the resource id (they may hold
    // null where a template is missing); false when the id is not a document menu of a face.
    virtual bool GetTemplatesOfMenu(UINT /*nIDResource*/,
                                    std::vector<CZoltMultiDocTemplate*>* /*pTemplates*/) const
    {
        return false;
    }

    // The browser's thumbnail view, which shows the progress of the files it reads itself; null
    // while there is none (the program has no browser yet).
    virtual CWnd* GetBrowserDrawingView() const { return nullptr; }
    // The file type (the browser's table index) a new browser starts with; the browser stores the
    // type the user chooses.
    virtual int GetBrowserFileType() const { return 0; }
    virtual void SetBrowserFileType(int /*iType*/) {}
    // Opens a file the browser chose as documents, of the browser's type (20: by its name); the
    // new windows do not take the activation from the browser.
    virtual void OpenFileFromBrowser(const CString& /*strPath*/, int /*iFileType*/) {}
    // Loads the session file into the representation face, the windows already open kept when
    // asked (non-zero); false when it was not loaded.
    virtual bool OpenSessionFile(const CString& /*strPath*/, int /*iKeepOpenDocuments*/) { return false; }
    // The folder of the last Save As; empty before the first.
    virtual CString GetSaveAsPath() const { return m_strCommonSaveAsPath; }
    virtual void SetSaveAsPath(const CString& strPath) { m_strCommonSaveAsPath = strPath; }
    // The fonts of the resizable windows' controls; null when there is none (no memory). An
    // application without faces makes its own cache at the first request.
    virtual CFontManager* GetFontManager() const;

private:
    std::atomic<CBrushManager*> m_pBrushManager{nullptr};
    mutable std::unique_ptr<CFontManager> m_pOwnFontManager;
    CString m_strCommonSaveAsPath;
    std::atomic<CPenManager*> m_pPenManager{nullptr};
};

// The process's application object as the shell sees it; null when there is none, or when it is
// not one of the program's.
CCommonApp* GetCommonApp();
