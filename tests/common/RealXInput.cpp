#include "common/RealXInput.h"

#include <QGuiApplication>
#include <QWindow>

#include <memory>
#include <vector>

#include "platform/ui/MessagePump.h"

#if defined(ZOLT_REAL_X_INPUT)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>
#endif

namespace RealXInput
{
#if defined(ZOLT_REAL_X_INPUT)
namespace
{
xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return pX11 ? pX11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* pConnection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data->root;
}

// One fake event, checked by the server before the next one goes.
bool Fake(uint8_t type, uint8_t detail, QPoint ptGlobal = QPoint())
{
    xcb_connection_t* pConnection = Connection();
    if (!pConnection)
        return false;
    const xcb_void_cookie_t cookie = xcb_test_fake_input_checked(
        pConnection, type, detail, XCB_CURRENT_TIME, Root(pConnection), static_cast<int16_t>(ptGlobal.x()),
        static_cast<int16_t>(ptGlobal.y()), 0);
    const std::unique_ptr<xcb_generic_error_t, void (*)(void*)> pError(xcb_request_check(pConnection, cookie),
                                                                       &free);
    return !pError;
}

xcb_keycode_t KeyCodeOf(unsigned int nKeySym)
{
    xcb_connection_t* pConnection = Connection();
    if (!pConnection)
        return 0;
    const xcb_setup_t* pSetup = xcb_get_setup(pConnection);
    const int iCount = pSetup->max_keycode - pSetup->min_keycode + 1;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, void (*)(void*)> pMapping(
        xcb_get_keyboard_mapping_reply(
            pConnection,
            xcb_get_keyboard_mapping(pConnection, pSetup->min_keycode, static_cast<uint8_t>(iCount)),
            nullptr),
        &free);
    if (!pMapping)
        return 0;
    const xcb_keysym_t* pSyms = xcb_get_keyboard_mapping_keysyms(pMapping.get());
    const int iPerCode = pMapping->keysyms_per_keycode;
    for (int i = 0; i < iCount * iPerCode; ++i)
        if (pSyms[i] == nKeySym)
            return static_cast<xcb_keycode_t>(pSetup->min_keycode + i / iPerCode);
    return 0;
}
} // namespace

bool IsAvailable()
{
    xcb_connection_t* pConnection = Connection();
    if (!pConnection)
        return false;
    const std::unique_ptr<xcb_test_get_version_reply_t, void (*)(void*)> pVersion(
        xcb_test_get_version_reply(pConnection, xcb_test_get_version(pConnection, 2, 2), nullptr), &free);
    return pVersion != nullptr;
}

bool MovePointer(QPoint ptGlobal)
{
    return Fake(XCB_MOTION_NOTIFY, 0, ptGlobal);
}

bool Click(QPoint ptGlobal)
{
    return MovePointer(ptGlobal) && Fake(XCB_BUTTON_PRESS, 1) && Fake(XCB_BUTTON_RELEASE, 1);
}

bool PressKeys(std::initializer_list<unsigned int> keySyms)
{
    std::vector<xcb_keycode_t> arrCodes;
    for (const unsigned int nKeySym : keySyms)
    {
        arrCodes.push_back(KeyCodeOf(nKeySym));
        if (arrCodes.back() == 0)
            return false;
    }
    bool bDone = true;
    for (const xcb_keycode_t code : arrCodes)
        bDone = Fake(XCB_KEY_PRESS, code) && bDone;
    for (auto it = arrCodes.rbegin(); it != arrCodes.rend(); ++it)
        bDone = Fake(XCB_KEY_RELEASE, *it) && bDone;
    return bDone;
}
#else
bool IsAvailable()
{
    return false;
}

bool MovePointer(QPoint)
{
    return false;
}

bool Click(QPoint)
{
    return false;
}

bool PressKeys(std::initializer_list<unsigned int>)
{
    return false;
}
#endif

bool WaitUntilExposed(QWidget* pWidget, int iMilliseconds)
{
    QWidget* pWindow = pWidget ? pWidget->window() : nullptr;
    return pWindow && PumpMessagesUntil(
                          [pWindow]
                          {
                              const QWindow* pHandle = pWindow->windowHandle();
                              return pHandle && pHandle->isExposed();
                          },
                          static_cast<DWORD>(iMilliseconds)) != FALSE;
}
} // namespace RealXInput
