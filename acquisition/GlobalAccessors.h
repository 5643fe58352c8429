#pragma once

class CAcquisitionSettings;
class CChannelsManagerInput;
class CDADoc;
class CDPRam;
class CDsp;
class CIniFile;
class CMicro;
class CRemoteControlThreadCommands;
class CThreadDSP;

// Accessors of the objects that the acquisition frame and its document own. Each gives null while
// its object does not exist, never transfers ownership, and may be asked from any thread. The
// owners register their objects when they create them and clear them (null) before deleting them.

// The DSP board object held by the acquisition frame.
CDsp* GetDsp();
void SetDsp(CDsp* pDsp);
// The acquisition document's action mailbox.
CDPRam* GetDPRam();
void SetDPRam(CDPRam* pDPRam);
// The acquisition document's microscope action object.
CMicro* GetMicro();
void SetMicro(CMicro* pMicro);
// The acquisition document, and its DSP thread and input channels.
CDADoc* GetDADoc();
void SetDADoc(CDADoc* pDADoc);
CThreadDSP* GetThreadDSP();
void SetThreadDSP(CThreadDSP* pThreadDSP);
CChannelsManagerInput* GetChannelsManagerInput();
// The acquisition document's remote-control commands server.
CRemoteControlThreadCommands* GetRemoteControlThreadCommands();
void SetRemoteControlThreadCommands(CRemoteControlThreadCommands* pServer);
// The application's main settings file, registered at start-up.
CIniFile* GetIniFile();
void SetIniFile(CIniFile* pIniFile);
// The acquisition settings object, or null when there is none. Any thread may ask.
CAcquisitionSettings* GetAcquisitionSettings();
