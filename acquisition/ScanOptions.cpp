#include "acquisition/ScanOptions.h"

bool CScanOptions::ScansBothLineDirections() const
{
    return m_iXScanMode == 2 || m_iXScanMode == 3;
}

CString CScanOptions::GetXScanModeName() const
{
    switch (m_iXScanMode)
    {
    case 0:
        return "Only forward";
    case 3:
        return "Forward and backward (retrace)";
    default:
        return "Forward and backward";
    }
}

CString CScanOptions::GetYScanModeName() const
{
    switch (m_iYScanMode)
    {
    case 1:
        return "Only up";
    case 2:
        return "Up and down";
    default:
        return "Only down";
    }
}
