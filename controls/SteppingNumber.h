#pragma once

#include <vector>

// A double with stepping rules: additive (mode 0), multiplicative (mode 1) or through a list of
// allowed values (mode 2), with a rule that snaps values onto the list.
class CSteppingNumber
{
public:
    explicit CSteppingNumber(double lfValue = 0.0) : m_lfValue(lfValue) {}
    virtual ~CSteppingNumber() = default;

    void SetValue(double lfValue);
    double GetValue() const { return m_lfValue; }
    void SetMode(int nMode, double lfStep);
    int GetMode() const { return m_nMode; }
    // 0 leaves values off the list, 1 the nearest entry (ties up), 2 the lower, 3 the upper
    // neighbour; any other keeps the current index.
    void SetSnapRule(int nRule) { m_nSnapRule = nRule; }
    // -1 for no values; else the list (each rounded to the decimals) in mode 2 at index 0, and 0.
    int SetAllowedValues(const double* pValues, int nCount, int nDecimals);
    double GetNearestAllowedValue(double x) const;
    double GetAllowedValue(int i) const;
    // The list index of the value, 0 without a list.
    int GetCurrentIndex() const { return m_nCurrentIndex; }
    double GetNext(bool bUp) const;

private:
    double m_lfValue;
    std::vector<double> m_arrAllowed;
    int m_nCurrentIndex = 0;
    int m_nMode = 0;
    double m_lfStep = 1.0;
    int m_nSnapRule = 1;
};
