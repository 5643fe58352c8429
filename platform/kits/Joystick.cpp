#include "platform/kits/Joystick.h"

CJoystick::CJoystick(CWnd*, const CString&, int iPollPeriodMs) : m_iPollPeriodMs(iPollPeriodMs) {}
