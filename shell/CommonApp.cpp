#include "shell/CommonApp.h"

#include <new>

#include "controls/FontManager.h"
#include "foundation/BrushManager.h"
#include "foundation/Logger.h"
#include "foundation/PenManager.h"

CCommonApp::CCommonApp()
{
    if (AfxGetApp() != this)
        return;
    m_pBrushManager = new (std::nothrow) CBrushManager;
    if (!m_pBrushManager)
        LogMessage("[CCommonApp::CCommonApp] Out of memory for the brush cache");
    m_pPenManager = new (std::nothrow) CPenManager;
    if (!m_pPenManager)
        LogMessage("[CCommonApp::CCommonApp] Out of memory for the pen cache");
}

CCommonApp::~CCommonApp()
{
    delete m_pBrushManager.exchange(nullptr);
    delete m_pPenManager.exchange(nullptr);
}

CFontManager* CCommonApp::GetFontManager() const
{
    if (!m_pOwnFontManager)
    {
        m_pOwnFontManager.reset(new (std::nothrow) CFontManager);
        if (!m_pOwnFontManager)
            LogMessage("[CCommonApp::GetFontManager] Out of memory for the font cache");
    }
    return m_pOwnFontManager.get();
}

CCommonApp* GetCommonApp()
{
    return dynamic_cast<CCommonApp*>(AfxGetApp());
}
