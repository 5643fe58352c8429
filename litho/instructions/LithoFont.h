#pragma once

#include <memory>

#include "foundation/RealPoint.h"
#include "platform/win/String.h"

class CLithoInstBlock;
class CLithoCompiler;
class CZoltStream;

// A vector font whose glyphs are lithography strokes: for each of the 128 character codes an
// amplitude (X the advance to the next character, Y the reference height; the Y of "A" is the
// font's size unit) and a block of Line instructions in font units, read from a text file in
// which every stroke is a Line statement.
class CLithoFont
{
public:
    static constexpr int CHARACTER_COUNT = 128;

    CLithoFont();
    CLithoFont(const CLithoFont&) = delete;
    CLithoFont& operator=(const CLithoFont&) = delete;
    virtual ~CLithoFont();

    // The file exists, opens, and its first two lines are a native signature line and the font
    // file's title.
    static bool IsFontFile(const CString& fileName);
    // -1 when the file is not a font file; 0 otherwise, whatever its sections hold. A code read
    // again replaces its glyph.
    int Load(const CString& fileName);

    // Codes outside 0 to 127 give (0, 0).
    CRealPoint GetAmplitude(int iCode) const;
    // Null outside 0 to 127.
    const CLithoInstBlock* GetGlyph(int iCode) const;
    // Copies of the glyph's strokes appended to the block, which is then scaled to the size (0:
    // font units).
    void AppendGlyph(int iCode, double lfSize, CLithoInstBlock* pBlock) const;
    // One line of glyph blocks, the pen advancing by each amplitude, scaled to the size and
    // aligned as a text block asks.
    void BuildTextLine(const CString& text, double lfSize, CLithoInstBlock* pBlock) const;
    // Lines cut at a line feed or at a backslash followed by "n"; a text of one line goes straight
    // into the block, several become one nested text each, one line step lower each.
    void BuildText(const CString& text, double lfSize, CLithoInstBlock* pBlock) const;

private:
    // The factor that makes the "A" of the font the size; 1 (logged) when the font has no "A"
    // height, and for size 0.
    double GetScale(double lfSize) const;
    // A section whose header has been read: its amplitude, its strokes up to the end line.
    void ReadSection(CZoltStream& stream, const CString& header, CLithoCompiler& compiler);

    CRealPoint m_amplitudes[CHARACTER_COUNT];
    std::unique_ptr<CLithoInstBlock> m_pGlyphs[CHARACTER_COUNT];
};
