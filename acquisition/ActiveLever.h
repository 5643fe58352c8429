#pragma once

#include "platform/win/String.h"

class CIniFile;

// The section of the lever file that names each head's mounted lever; every other section is a
// lever, named by its section.
inline constexpr const char* LEVER_ACTIVE_SECTION = "Active lever";
inline constexpr const char* LEVER_ACTIVE_KEY = "Active lever name";
inline constexpr const char* LEVER_ACTIVE_2ND_HEAD_KEY = "Active 2nd head lever name";

// The cantilever mounted on a head, as the lever file ("Lever.ini" over "DefaultLever.ini") last
// named and described it: its geometry, tip, materials, force constant and resonance. The
// acquisition document keeps the first head's; the lever editor writes the file, never this
// object; the cantilever calibration writes both. GUI thread.
class CActiveLever
{
public:
    CActiveLever() = default;
    virtual ~CActiveLever() = default;

    // Every member from the lever file: the name the head's key of section "Active lever" gives
    // (head 1 reads the second head's key), then that lever's ten keys, each falling back to the
    // defaults and then to 0 or an empty text as the file does. Nothing without the file.
    void Load(int iHead);

    const CString& GetName() const { return m_strName; }
    const CString& GetLeverShape() const { return m_strLeverShape; }
    void SetLeverShape(const CString& strShape) { m_strLeverShape = strShape; }
    double GetL1() const { return m_lfL1; }
    void SetL1(double lfL1) { m_lfL1 = lfL1; }
    double GetL2() const { return m_lfL2; }
    void SetL2(double lfL2) { m_lfL2 = lfL2; }
    const CString& GetLeverMaterial() const { return m_strLeverMaterial; }
    void SetLeverMaterial(const CString& strMaterial) { m_strLeverMaterial = strMaterial; }
    // N/m.
    double GetForceConstant() const { return m_lfForceConstant; }
    void SetForceConstant(double lfConstant) { m_lfForceConstant = lfConstant; }
    // Hz.
    double GetResonanceFrequency() const { return m_lfResonanceFrequency; }
    void SetResonanceFrequency(double lfHz) { m_lfResonanceFrequency = lfHz; }
    const CString& GetTipShape() const { return m_strTipShape; }
    void SetTipShape(const CString& strShape) { m_strTipShape = strShape; }
    double GetTipLength() const { return m_lfTipLength; }
    double GetTipRadius() const { return m_lfTipRadius; }
    const CString& GetTipMaterial() const { return m_strTipMaterial; }
    void SetTipMaterial(const CString& strMaterial) { m_strTipMaterial = strMaterial; }

private:
    CString m_strName;
    CString m_strLeverShape;
    double m_lfL1 = 0.0;
    double m_lfL2 = 0.0;
    CString m_strLeverMaterial;
    double m_lfForceConstant = 0.0;
    double m_lfResonanceFrequency = 0.0;
    CString m_strTipShape;
    double m_lfTipLength = 0.0;
    double m_lfTipRadius = 0.0;
    CString m_strTipMaterial;
};

// On a first start (no user file yet) the user part takes every shipped lever, so that the list
// is edited, and shrunk, as the user's own from then on.
void CopyShippedLevers(CIniFile& file);
// The application's lever file, registered while it lives (null otherwise). GUI thread.
CIniFile* GetLeverIniFile();
void SetLeverIniFile(CIniFile* pFile);
// The acquisition document's active lever of the head; null without a document or for a head it
// keeps none of.
CActiveLever* GetActiveLever(int iHead);
