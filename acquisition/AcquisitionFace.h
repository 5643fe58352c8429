#pragma once

class CLiveWindow;
class CViewerChannelSettings;

// What the acquisition objects ask of the acquisition face's frame, which stands on the faces'
// floor, implements this and registers itself while it lives (GetAcquisitionFace). GUI thread.
class CAcquisitionFace
{
public:
    virtual ~CAcquisitionFace() = default;
    // The board (the simulated one when the chosen board does not answer) and the control unit of
    // the user's hardware choices, each made and registered after an earlier one was deleted;
    // their error codes.
    virtual int CreateDsp() = 0;
    virtual void DeleteDsp() = 0;
    virtual int CreateElectronics() = 0;
    virtual void DeleteElectronics() = 0;
    // The saving options dialog, run modally over the frame.
    virtual void ShowSavingOptions() = 0;
    // Live window 0 (the general screen), 1 or 2 (the channels viewers) while it is registered;
    // null otherwise and for another index.
    virtual CLiveWindow* GetLiveWindow(int iWindow) const = 0;
    // The viewer settings bar reloads its controls when it shows that live window.
    virtual void RefreshViewerSettings(int iWindow) = 0;
    // True while a coarse motion drives the scanner's X and Y outputs: the inertial approach panel
    // shown, or the coarse XY motion panel open.
    virtual bool IsCoarseMotionOnXY() const = 0;
    // The first channel slot of the first view of the general screen's layout, whose range and
    // unit the zoom preview takes and whose images become the lithography's and the curve sets'
    // base image; null without it. Asked also by workers that hold the acquired images, as the
    // DSP thread reads the layouts.
    virtual CViewerChannelSettings* GetFirstChannelsViewerSubItem() const = 0;
};
