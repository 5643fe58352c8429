#include "console/DialogEFM.h"

CDialogEFM::CDialogEFM() : m_pIVSettings(std::make_unique<CIVSettings>())
{
    m_pIVSettings->SetOutputChannel(nullptr);
}
