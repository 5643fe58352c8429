#include "acquisition/ViewerSettings.h"

#include "foundation/ParametersFile.h"

CViewerSettings::CViewerSettings(int iWindow, int iView) : m_iWindow(iWindow), m_iView(iView)
{
    m_tpChannels[1].SetShown(false);
}

CViewerChannelSettings* CViewerSettings::GetChannelSettings(int iSlot)
{
    return iSlot >= 0 && iSlot < CHANNEL_SLOTS ? &m_tpChannels[iSlot] : nullptr;
}

const CViewerChannelSettings* CViewerSettings::GetChannelSettings(int iSlot) const
{
    return iSlot >= 0 && iSlot < CHANNEL_SLOTS ? &m_tpChannels[iSlot] : nullptr;
}

CString CViewerSettings::GetSectionName() const
{
    CString strSection;
    if (m_iWindow == 0)
        strSection = "Image 0";
    else
        strSection.Format(m_iWindow == 1 ? "Image %i" : "Second Image %i", m_iView + 1);
    return strSection;
}

void CViewerSettings::Write(CParametersFile& file) const
{
    const CString strSection = GetSectionName();
    file.SetBool(strSection, "Osci", m_bOsci);
    file.SetBool(strSection, "Save", IsSave());
    file.SetBool(strSection, "XY", m_bXY);
    for (int i = 0; i < CHANNEL_SLOTS; ++i)
        m_tpChannels[i].Write(file, strSection, i + 1);
    if (m_iWindow == 0)
        file.SetBool(strSection, "3D Representation", m_b3DRepresentation);
}

void CViewerSettings::Read(CParametersFile& file)
{
    const CString strSection = GetSectionName();
    m_bOsci = file.GetBool(strSection, "Osci");
    SetSave(file.GetBool(strSection, "Save"));
    m_bXY = file.GetBool(strSection, "XY");
    for (int i = 0; i < CHANNEL_SLOTS; ++i)
        m_tpChannels[i].Read(file, strSection, i + 1);
    if (m_iWindow == 0)
        m_b3DRepresentation = file.GetBool(strSection, "3D Representation");
}
