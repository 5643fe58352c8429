#pragma once

#include <atomic>

#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CLithoFont;

// The user's settings of the lithography face, in section "Lithography Settings" of the main
// settings file: the side of the square lithography area, the speeds at which a simulated run
// moves the tip (nm/s), the grid steps of the design window, the stroke-font file of texts that
// name none, the drawing configuration chosen for lithography and two display switches. Read when
// made, each key only when the user's file holds it, and written back when deleted. Whether
// lithography is in charge during the acquisition is kept for the run only.
class CLithoSettings
{
public:
    static constexpr double DEFAULT_SPEED = 500.0;
    static constexpr double DEFAULT_GRID_STEP = 50.0;
    static constexpr double DEFAULT_SIZE_NANOMETERS = 1000.0;

    CLithoSettings();
    CLithoSettings(const CLithoSettings&) = delete;
    CLithoSettings& operator=(const CLithoSettings&) = delete;
    // Stores the settings.
    virtual ~CLithoSettings();

    // From and to the main settings file; nothing without it.
    void Load();
    void Store() const;

    CMeasure GetSize() const { return m_size; }
    double GetSizeInNanometers() const { return m_size.GetValue("nm"); }
    // Ignored for a unit that is no length; the design window's title follows the size.
    void SetSize(const CMeasure& size);
    // The design window's size; with bUpdateWindows the settings bar shows it with the speeds and
    // the program is drawn again.
    void SetSizeFromDesign(bool bUpdateWindows);
    // The settings bar's size, speeds and grid steps; with bUpdateDesign the design window takes
    // the size and its grid the steps. Nothing without the bar.
    void ApplyFromBar(bool bUpdateDesign);

    double GetXYSpeed() const { return m_lfXYSpeed; }
    double GetZSpeed() const { return m_lfZSpeed; }
    void SetXYSpeed(double lfSpeed) { m_lfXYSpeed = lfSpeed; }
    void SetZSpeed(double lfSpeed) { m_lfZSpeed = lfSpeed; }
    // Any thread: the settings bar shows the speeds a running program set, as applied.
    void ShowRunSpeeds(bool bHorizontal, bool bVertical) const;
    double GetGridX() const { return m_lfGridX; }
    double GetGridY() const { return m_lfGridY; }
    void SetGrid(double lfX, double lfY);
    bool IsShowTipPosition() const { return m_bShowTipPosition; }
    void SetShowTipPosition(bool bShow) { m_bShowTipPosition = bShow; }
    bool IsAutoRescale() const { return m_bAutoRescale; }
    void SetAutoRescale(bool bAutoRescale) { m_bAutoRescale = bAutoRescale; }
    const CString& GetDrawingConfig() const { return m_strDrawingConfig; }
    void SetDrawingConfig(const CString& strName) { m_strDrawingConfig = strName; }

    // The full path; "Normal.fnt" in the lithography folder until one is set.
    CString GetFontFile() const;
    // "Normal.fnt" in the lithography folder.
    static CString GetDefaultFontFile();
    // Taken only when the font cache gives a font for it; FALSE, nothing changed, otherwise.
    BOOL SetFontFile(const CString& path);
    // The font of the font file, from the font cache; null without the cache or the font.
    const CLithoFont* GetDefaultFont() const;

    // Switching on stops the acquisition's scan first; the acquisition's lithography bar follows.
    void SetLithoActive(bool bActive);
    bool IsLithoActive() const { return m_bLithoActive; }

private:
    CString m_strDrawingConfig = "None";
    CString m_strFontFile;
    double m_lfZSpeed = DEFAULT_SPEED;
    CMeasure m_size;
    std::atomic<bool> m_bLithoActive{false};
    double m_lfXYSpeed = DEFAULT_SPEED;
    bool m_bShowTipPosition = true;
    double m_lfGridX = DEFAULT_GRID_STEP;
    double m_lfGridY = DEFAULT_GRID_STEP;
    bool m_bAutoRescale = false;
};

// The lithography frame's settings; null while there are none. Any thread may ask.
CLithoSettings* GetLithoSettings();
void SetLithoSettings(CLithoSettings* pSettings);
