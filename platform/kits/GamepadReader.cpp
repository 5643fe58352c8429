#include "platform/kits/GamepadReader.h"

CGamepadReader::CGamepadReader(CWnd*, const CString&, int iPollPeriodMs) : m_iPollPeriodMs(iPollPeriodMs) {}
