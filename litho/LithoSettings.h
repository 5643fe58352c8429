#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CLithoFont;

// The lithography settings, as far as the runtime and the texts ask for them yet: the speeds at
// which a simulated run moves the tip, in nm/s, and the font file of texts that name none, kept in
// section "Lithography Settings".
class CLithoSettings
{
public:
    virtual ~CLithoSettings() = default;

    // From the main settings file: "Simulation speed", and "Simulation vertical speed" and "Text
    // font file" when the file has them. Nothing without the file.
    void Load();
    double GetXYSpeed() const { return m_lfXYSpeed; }
    double GetZSpeed() const { return m_lfZSpeed; }
    void SetXYSpeed(double lfSpeed) { m_lfXYSpeed = lfSpeed; }
    void SetZSpeed(double lfSpeed) { m_lfZSpeed = lfSpeed; }
    // The side of the square lithography area, in nm.
    double GetSize() const { return m_lfSize; }
    void SetSize(double lfSize) { m_lfSize = lfSize; }
    // The full path; "Normal.fnt" in the lithography folder until one is set.
    CString GetFontFile() const;
    // Taken only when the font cache gives a font for it; FALSE otherwise.
    BOOL SetFontFile(const CString& path);
    // The font of the font file, from the font cache; null without the cache or the font.
    const CLithoFont* GetDefaultFont() const;

private:
    double m_lfXYSpeed = 500.0;
    double m_lfZSpeed = 500.0;
    double m_lfSize = 1000.0;
    // Empty: the default file.
    CString m_strFontFile;
};

// The lithography frame's settings; null while there are none. Any thread may ask.
CLithoSettings* GetLithoSettings();
void SetLithoSettings(CLithoSettings* pSettings);
