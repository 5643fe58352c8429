#pragma once

#include "foundation/IniFile.h"
#include "foundation/StringsArray.h"
#include "platform/win/String.h"

// The named non-linearity calibrations of the scanner: "PiezoIni.ini" over "DefaultPiezo.ini" in
// the settings folder, one section per calibration name holding up to three sets (the newest at
// index 0), and the current set that the linearization tool fills and the calibration dialogs
// store or load. A set is the calibration image's rows, columns, DAC sizes, line frequency, XY gain
// and scan directions, and four quadratic polynomials: a (paired X from image X), b (paired Y from
// image Y) and their inverses Inv_a and Inv_b. GUI thread only.
class CPiezoFile : public CIniFile
{
public:
    static constexpr const char* USER_FILE = "PiezoIni.ini";
    static constexpr const char* DEFAULT_FILE = "DefaultPiezo.ini";
    static constexpr const char* KEY_SET_COUNT = "Number of different sets";
    static constexpr int COEFFICIENTS = 3;
    static constexpr int MAX_SETS = 3;

    CPiezoFile();
    ~CPiezoFile() override = default;

    // Set iSet of the name into the current set. An empty name says "No Valid Name. Please type
    // another" and changes nothing; a stored count of 0 or less (or none) loads nothing (logged). The
    // index is held within 0 and the stored count (at most 3) minus 1. A set missing any of its
    // coefficients says "Error reading Non Linear Coefficients" and loads nothing.
    void LoadSet(const CString& strName, int iSet);
    // Copies sets 0 and 1 of the name one index up (the oldest of three is overwritten), writes the
    // count (at most 3) and saves the user file.
    void ShiftSets(const CString& strName);
    // The current set as set 0 of the name, after ShiftSets; an existing name asks first and No
    // writes nothing. FALSE when refused or not saved.
    BOOL StoreSet(const CString& strName);
    // The 12 coefficient keys of a set: a, b, Inv_a, Inv_b, each for coefficients 0 to 2.
    static void GetCoefficientKeys(const CString& strName, int iSet, CStringsArray& arrKeys);
    void ReadDirections(const CString& strName, int iSet);

    void GetCoefficients(float* pfA, float* pfB, float* pfInvA, float* pfInvB) const;
    void SetCoefficients(const float* pfA, const float* pfB, const float* pfInvA, const float* pfInvB);
    int GetCoefficientCount() const { return COEFFICIENTS; }

    int GetImageRows() const { return m_iRows; }
    void SetImageRows(int iRows) { m_iRows = iRows; }
    int GetImageColumns() const { return m_iColumns; }
    void SetImageColumns(int iColumns) { m_iColumns = iColumns; }
    int GetSizeX() const { return m_iSizeX; }
    void SetSizeX(int iSize) { m_iSizeX = iSize; }
    int GetSizeY() const { return m_iSizeY; }
    void SetSizeY(int iSize) { m_iSizeY = iSize; }
    double GetFrequency() const { return m_lfFrequency; }
    void SetFrequency(double lfFrequency) { m_lfFrequency = lfFrequency; }
    double GetXYGain() const { return m_lfXYGain; }
    void SetXYGain(double lfGain) { m_lfXYGain = lfGain; }
    int GetDirectionX() const { return m_iDirectionX; }
    void SetDirectionX(int iDirection) { m_iDirectionX = iDirection; }
    int GetDirectionY() const { return m_iDirectionY; }
    void SetDirectionY(int iDirection) { m_iDirectionY = iDirection; }

private:
    int ReadSetCount(const CString& strName);

    float m_tfA[COEFFICIENTS] = {};
    float m_tfB[COEFFICIENTS] = {};
    float m_tfInvA[COEFFICIENTS] = {};
    float m_tfInvB[COEFFICIENTS] = {};
    int m_iColumns = 0;
    int m_iRows = 0;
    int m_iSizeX = 0;
    int m_iSizeY = 0;
    int m_iDirectionX = 1;
    int m_iDirectionY = 1;
    double m_lfXYGain = 1.0;
    double m_lfFrequency = 1.0;
};

// The application's calibration file, registered while it lives (null otherwise). GUI thread.
CPiezoFile* GetPiezoFile();
void SetPiezoFile(CPiezoFile* pFile);
