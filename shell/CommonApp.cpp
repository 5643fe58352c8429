#include "shell/CommonApp.h"

#include <new>

#include "controls/FontManager.h"
#include "foundation/BrushManager.h"
#include "foundation/Logger.h"

CCommonApp::CCommonApp()
{
    m_pFontManager = new (std::nothrow) CFontManager;
    if (!m_pFontManager)
        LogMessage("[CCommonApp::CCommonApp] Out of memory for the font cache");
    if (AfxGetApp() != this)
        return;
    m_pBrushManager = new (std::nothrow) CBrushManager;
    if (!m_pBrushManager)
        LogMessage("[CCommonApp::CCommonApp] Out of memory for the brush cache");
}

CCommonApp::~CCommonApp()
{
    delete m_pFontManager;
    delete m_pBrushManager.exchange(nullptr);
}

CCommonApp* GetCommonApp()
{
    return dynamic_cast<CCommonApp*>(AfxGetApp());
}
