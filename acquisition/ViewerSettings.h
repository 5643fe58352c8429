#pragma once

#include <atomic>

#include "acquisition/ViewerChannelSettings.h"
#include "data/3DParam.h"
#include "platform/win/String.h"

class CParametersFile;

// One view of a live window: its two channel slots, whether it draws lines (oscilloscope) or the
// image, in XY or in 3D, and whether its images are saved with each frame. The second slot starts
// hidden; outside oscilloscope mode it stays hidden and the first slot shows one direction.
class CViewerSettings
{
public:
    static constexpr int CHANNEL_SLOTS = 2;

    CViewerSettings(int iWindow, int iView);
    CViewerSettings(const CViewerSettings&) = delete;
    CViewerSettings& operator=(const CViewerSettings&) = delete;
    virtual ~CViewerSettings() = default;

    int GetWindowIndex() const { return m_iWindow; }
    int GetViewIndex() const { return m_iView; }
    // Slot 0 or 1; null for another index.
    CViewerChannelSettings* GetChannelSettings(int iSlot);
    const CViewerChannelSettings* GetChannelSettings(int iSlot) const;
    void SetSave(bool bSave) { m_bSave.store(bSave); }
    bool IsSave() const { return m_bSave.load(); }
    // Leaving oscilloscope mode runs LeaveOsciMode; a change redraws the view's window.
    void SetOsci(bool bOsci);
    bool IsOsci() const { return m_bOsci.load(); }
    void SetXY(bool bXY) { m_bXY.store(bXY); }
    bool IsXY() const { return m_bXY.load(); }
    // Only the general screen's view is drawn in 3D; a change redraws the view's window.
    void Set3DRepresentation(bool b3D);
    bool Is3DRepresentation() const { return m_b3DRepresentation.load(); }
    C3DParam Get3DParam() const { return m_3DParam; }
    void Set3DParam(const C3DParam& param) { m_3DParam = param; }
    // XY off, the second slot hidden, both directions reduced to forward.
    void LeaveOsciMode();
    // Without the fast acquisition mode every view is shown; in it, an image view whose first slot
    // holds one of the mode's channels.
    bool IsShownInFastMode() const;
    // The slots exchange everything they hold.
    void SwapChannels();
    void UpdateFactors();
    void ValidateChannels();
    // The live window that shows this view, when it does, makes its picture anew and redraws it.
    void RedrawView() const;
    // Slots, oscilloscope mode, save and XY flags and 3D parameters; not the window, the view
    // number or the 3D flag.
    void CopyFrom(const CViewerSettings& other);

    // "Image 0" for the general screen's view, "Image n" and "Second Image n" (n the view index + 1)
    // for the views of the channels viewers.
    CString GetSectionName() const;
    // The first slot's "name(unit)" and direction letters, after "n." on the channels viewers, then
    // "-" and its filter; a hidden first slot reads "m.Nothing" with the view index m itself.
    CString GetTitle() const;
    // "Osci", "Save", "XY", the keys of both slots and, for the general screen, "3D Representation"
    // (its 3D parameters live in the main settings file). Reading shows the first slot whatever the
    // file says.
    void Write(CParametersFile& file) const;
    void Read(CParametersFile& file);
    // The view as the text of a settings file on the clipboard, and back into this view from any
    // view's text; a text that does not start with "[" is refused. FALSE on failure, the view then
    // unchanged; a clipboard that cannot be opened says so in a message.
    bool CopyToClipboard() const;
    bool PasteFromClipboard();

    std::atomic<bool> m_bOsci{false};
    std::atomic<bool> m_bXY{false};
    std::atomic<bool> m_b3DRepresentation{false};

private:
    int m_iWindow;
    int m_iView;
    CViewerChannelSettings m_tpChannels[CHANNEL_SLOTS];
    std::atomic<bool> m_bSave{false};
    C3DParam m_3DParam{C3DParam::KIND_ACQUISITION};
};
