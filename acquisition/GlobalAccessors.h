#pragma once

#include "platform/ui/WindowTypes.h"

class CAcquisitionSettings;
class CChannelsManagerInput;
class CDADoc;
class CDPRam;
class CDsp;
class CMicro;
class CRemoteControlThreadCommands;
class CThreadDSP;
class CViewerChannelSettings;

// Accessors of the objects that the acquisition frame and its document own. Each gives null while
// its object does not exist, never transfers ownership, and may be asked from any thread. The
// owners register their objects when they create them and clear them (null) before deleting them.

// The acquisition frame's window, for posting to it from any thread; null while it does not exist.
HWND GetMainDAFrameWindow();
// The DSP board object held by the acquisition frame.
CDsp* GetDsp();
void SetDsp(CDsp* pDsp);
// The board's volts per unit of its converters; 0 while there is no board.
double GetDspVoltsPerDACUnit();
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
// The acquisition settings object, or null when there is none. Any thread may ask.
CAcquisitionSettings* GetAcquisitionSettings();
void SetAcquisitionSettings(CAcquisitionSettings* pSettings);
// The acquisition settings let the face's beeps and sounds play; false without settings.
bool IsBeepWhenUpdateControlDataOn();
// The first item of the acquisition frame's main channels viewer.
CViewerChannelSettings* GetFirstChannelsViewerSubItem();
void SetFirstChannelsViewerSubItem(CViewerChannelSettings* pItem);
