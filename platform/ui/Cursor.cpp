#include "platform/ui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "platform/ui/GuiThread.h"
#include "platform/ui/IconData.h"
#include "platform/ui/WindowlessThread.h"
#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr DWORD AF_ICON = 0x0001;
constexpr DWORD ANI_HEADER_SIZE = 36;
constexpr DWORD CHUNK_HEADER_SIZE = 8;
// Bounds against a damaged header that promises more than any cursor has.
constexpr DWORD MAX_ANIMATED_FRAMES = 1024;
constexpr DWORD MAX_ANIMATED_STEPS = 4096;
constexpr DWORD JIFFIES_PER_SECOND = 60;
constexpr char WINDOW_CURSOR_PROPERTY[] = "zoltWindowCursor";

DWORD ReadDword(const BYTE* pBytes)
{
    return static_cast<DWORD>(pBytes[0]) | (static_cast<DWORD>(pBytes[1]) << 8) |
           (static_cast<DWORD>(pBytes[2]) << 16) | (static_cast<DWORD>(pBytes[3]) << 24);
}

bool IsChunk(const BYTE* pBytes, const char* pszId)
{
    return std::memcmp(pBytes, pszId, 4) == 0;
}

struct Chunk_t
{
    const BYTE* pData;
    DWORD dwSize;
};

// The "icon" chunks of a "fram" list; FALSE when a chunk runs past the list.
BOOL ReadFrameList(const BYTE* pList, DWORD dwSize, std::vector<Chunk_t>& arrFrames)
{
    DWORD dwPos = 4;
    while (dwSize - dwPos >= CHUNK_HEADER_SIZE)
    {
        const BYTE* pChunk = pList + dwPos;
        const DWORD dwChunkSize = ReadDword(pChunk + 4);
        dwPos += CHUNK_HEADER_SIZE;
        if (dwChunkSize > dwSize - dwPos)
            return FALSE;
        if (IsChunk(pChunk, "icon"))
        {
            if (arrFrames.size() >= MAX_ANIMATED_FRAMES)
                return FALSE;
            arrFrames.push_back({pList + dwPos, dwChunkSize});
        }
        dwPos += dwChunkSize;
        if (dwChunkSize & 1)
            dwPos += dwPos < dwSize ? 1 : 0;
    }
    return dwPos == dwSize ? TRUE : FALSE;
}

BOOL ReadDwords(const BYTE* pData, DWORD dwSize, std::vector<DWORD>& arrValues)
{
    if (dwSize % 4 != 0 || dwSize / 4 > MAX_ANIMATED_STEPS)
        return FALSE;
    for (DWORD i = 0; i < dwSize; i += 4)
        arrValues.push_back(ReadDword(pData + i));
    return TRUE;
}

struct CursorState_t
{
    HCURSOR hShown = nullptr;
    // Until the first SetCursor the windows show their own cursors, as after the arrow.
    bool bSet = false;
    bool bOverride = false;
    size_t nStep = 0;
    QTimer* pTimer = nullptr;
};

// GUI thread only.
CursorState_t g_cursorState;

// The system cursors LoadCursor knows: made at the first call and never destroyed; the GUI
// thread is the only one that makes them.
struct SystemCursor_t
{
    LPCSTR lpName;
    Qt::CursorShape shape;
    HICON__* pCursor;
};
SystemCursor_t g_arrSystemCursors[] = {
    {IDC_ARROW, Qt::ArrowCursor, nullptr},        {IDC_WAIT, Qt::WaitCursor, nullptr},
    {IDC_HAND, Qt::PointingHandCursor, nullptr},  {IDC_SIZENWSE, Qt::SizeFDiagCursor, nullptr},
    {IDC_SIZENESW, Qt::SizeBDiagCursor, nullptr}, {IDC_SIZEALL, Qt::SizeAllCursor, nullptr},
    {IDC_SIZEWE, Qt::SizeHorCursor, nullptr},     {IDC_SIZENS, Qt::SizeVerCursor, nullptr},
};

// The program's cursors LoadCursor made, by resource number: like the system cursors they live
// for the whole run, so the map is never destroyed.
std::map<UINT, HCURSOR>& ProgramCursors()
{
    static auto* s_pCursors = new std::map<UINT, HCURSOR>;
    return *s_pCursors;
}

HCURSOR SystemCursor(LPCSTR lpName)
{
    for (SystemCursor_t& system : g_arrSystemCursors)
    {
        if (system.lpName != lpName)
            continue;
        if (!system.pCursor)
        {
            auto* pNew = new (std::nothrow) HICON__;
            if (!pNew)
                return nullptr;
            pNew->bCursor = true;
            pNew->bShared = true;
            pNew->iQtShape = system.shape;
            system.pCursor = RegisterIcon(pNew);
        }
        return system.pCursor;
    }
    return nullptr;
}

QCursor MakeQCursor(const HICON__* pCursor, size_t nStep)
{
    if (pCursor->iQtShape >= 0)
        return QCursor(static_cast<Qt::CursorShape>(pCursor->iQtShape));
    const size_t nFrame =
        pCursor->arrStepFrames.empty() ? 0 : static_cast<size_t>(pCursor->arrStepFrames[nStep]);
    const HICON__::Frame_t& frame = pCursor->arrFrames[nFrame];
    return QCursor(QPixmap::fromImage(frame.image), frame.ptHotSpot.x, frame.ptHotSpot.y);
}

void ShowCursorStep()
{
    CursorState_t& state = g_cursorState;
    HICON__* pCursor = LookUpIcon(state.hShown);
    if (!pCursor || (pCursor->iQtShape < 0 && pCursor->arrFrames.empty()))
    {
        state.pTimer->stop();
        return;
    }
    const QCursor cursor = MakeQCursor(pCursor, state.nStep);
    if (state.bOverride)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
    state.bOverride = true;
    if (pCursor->arrStepFrames.size() > 1)
        state.pTimer->start(static_cast<int>(pCursor->arrStepMilliseconds[state.nStep]));
    else
        state.pTimer->stop();
}

void NextCursorStep()
{
    const HICON__* pCursor = LookUpIcon(g_cursorState.hShown);
    if (!pCursor || pCursor->arrStepFrames.empty())
    {
        g_cursorState.pTimer->stop();
        return;
    }
    g_cursorState.nStep = (g_cursorState.nStep + 1) % pCursor->arrStepFrames.size();
    ShowCursorStep();
}
} // namespace

BOOL DecodeAnimatedCursor(const BYTE* pBytes, DWORD dwSize, HICON__& icon)
{
    if (!pBytes || dwSize < 12 || !IsChunk(pBytes, "RIFF") || !IsChunk(pBytes + 8, "ACON"))
        return FALSE;
    const DWORD dwRiffSize = ReadDword(pBytes + 4);
    if (dwRiffSize < 4 || dwRiffSize > dwSize - 8)
        return FALSE;
    const DWORD dwEnd = 8 + dwRiffSize;
    bool bHeader = false;
    DWORD dwFrames = 0;
    DWORD dwSteps = 0;
    DWORD dwRate = 0;
    DWORD dwFlags = 0;
    std::vector<DWORD> arrRates;
    std::vector<DWORD> arrSequence;
    std::vector<Chunk_t> arrFrames;
    DWORD dwPos = 12;
    while (dwEnd - dwPos >= CHUNK_HEADER_SIZE)
    {
        const BYTE* pChunk = pBytes + dwPos;
        const DWORD dwChunkSize = ReadDword(pChunk + 4);
        dwPos += CHUNK_HEADER_SIZE;
        if (dwChunkSize > dwEnd - dwPos)
            return FALSE;
        const BYTE* pData = pBytes + dwPos;
        if (IsChunk(pChunk, "anih"))
        {
            if (dwChunkSize < ANI_HEADER_SIZE || ReadDword(pData) < ANI_HEADER_SIZE)
                return FALSE;
            bHeader = true;
            dwFrames = ReadDword(pData + 4);
            dwSteps = ReadDword(pData + 8);
            dwRate = ReadDword(pData + 28);
            dwFlags = ReadDword(pData + 32);
        }
        else if (IsChunk(pChunk, "rate"))
        {
            if (!ReadDwords(pData, dwChunkSize, arrRates))
                return FALSE;
        }
        else if (IsChunk(pChunk, "seq "))
        {
            if (!ReadDwords(pData, dwChunkSize, arrSequence))
                return FALSE;
        }
        else if (IsChunk(pChunk, "LIST") && dwChunkSize >= 4 && IsChunk(pData, "fram"))
        {
            if (!ReadFrameList(pData, dwChunkSize, arrFrames))
                return FALSE;
        }
        dwPos += dwChunkSize;
        if ((dwChunkSize & 1) && dwPos < dwEnd)
            ++dwPos;
    }
    // Raw frames (without AF_ICON) are not built.
    if (!bHeader || !(dwFlags & AF_ICON) || dwFrames == 0 || dwFrames != arrFrames.size())
        return FALSE;
    if (dwSteps == 0)
        dwSteps = dwFrames;
    if (dwSteps > MAX_ANIMATED_STEPS || (!arrSequence.empty() && arrSequence.size() != dwSteps) ||
        (arrSequence.empty() && dwSteps != dwFrames) || (!arrRates.empty() && arrRates.size() != dwSteps))
        return FALSE;
    for (const Chunk_t& chunk : arrFrames)
    {
        HICON__::Frame_t frame{QImage(), POINT{0, 0}};
        if (!DecodeIconFile(chunk.pData, chunk.dwSize, 0, 0, frame))
            return FALSE;
        icon.arrFrames.push_back(frame);
    }
    for (DWORD dwStep = 0; dwStep < dwSteps; ++dwStep)
    {
        const DWORD dwFrame = arrSequence.empty() ? dwStep : arrSequence[dwStep];
        if (dwFrame >= dwFrames)
            return FALSE;
        // A rate of 0 would spin the timer: a step shows for one jiffy at least.
        const DWORD dwJiffies = std::max<DWORD>(
            1, std::min<DWORD>(arrRates.empty() ? dwRate : arrRates[dwStep], JIFFIES_PER_SECOND * 60));
        icon.arrStepFrames.push_back(static_cast<int>(dwFrame));
        icon.arrStepMilliseconds.push_back(dwJiffies * 1000 / JIFFIES_PER_SECOND);
    }
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    if (HCURSOR hSystem = hInstance ? nullptr : SystemCursor(lpCursorName))
        return hSystem;
    if (!IS_INTRESOURCE(lpCursorName) || !IsGuiThread())
    {
        LogMessage("[LoadCursor] Only the system cursors and the program's numbered cursors are loaded, on "
                   "the GUI thread");
        return nullptr;
    }
    const UINT nId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpCursorName));
    if (const auto it = ProgramCursors().find(nId); it != ProgramCursors().end())
        return it->second;
    const HRSRC hResource = FindResourceA(nullptr, lpCursorName, RT_CURSOR_FILE);
    const auto* pBytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hResource)));
    auto* pCursor = new (std::nothrow) HICON__;
    if (!pCursor)
        return nullptr;
    pCursor->arrFrames.push_back({QImage(), POINT{0, 0}});
    if (!pBytes ||
        !DecodeIconFile(pBytes, SizeofResource(nullptr, hResource), 0, 0, pCursor->arrFrames.front()))
    {
        LogMessage("[LoadCursor] No cursor resource %u, or a damaged one", nId);
        delete pCursor;
        return nullptr;
    }
    pCursor->bCursor = true;
    pCursor->bShared = true;
    const HCURSOR hCursor = RegisterIcon(pCursor);
    if (hCursor)
        ProgramCursors().emplace(nId, hCursor);
    return hCursor;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    CheckWindowCallThread("SetCursor");
    CursorState_t& state = g_cursorState;
    if (!IsGuiThread())
        return state.hShown;
    const HCURSOR hArrow = SystemCursor(IDC_ARROW);
    const HCURSOR hPrevious = state.bSet ? state.hShown : hArrow;
    if (!state.pTimer)
    {
        state.pTimer = new QTimer;
        state.pTimer->setSingleShot(true);
        QObject::connect(state.pTimer, &QTimer::timeout, state.pTimer, [] { NextCursorStep(); });
    }
    state.hShown = hCursor;
    state.bSet = true;
    state.nStep = 0;
    if (hCursor == hArrow)
    {
        state.pTimer->stop();
        if (state.bOverride)
            QGuiApplication::restoreOverrideCursor();
        state.bOverride = false;
    }
    else if (!hCursor)
    {
        state.pTimer->stop();
        const QCursor blank(Qt::BlankCursor);
        if (state.bOverride)
            QGuiApplication::changeOverrideCursor(blank);
        else
            QGuiApplication::setOverrideCursor(blank);
        state.bOverride = true;
    }
    else
        ShowCursorStep();
    return hPrevious;
}

HCURSOR GetCursor()
{
    return g_cursorState.bSet ? g_cursorState.hShown : SystemCursor(IDC_ARROW);
}

BOOL SetWindowCursor(HWND hWnd, HCURSOR hCursor)
{
    const CWnd* pWnd = IsGuiThread() ? CWnd::FromHandle(hWnd) : nullptr;
    QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!pWidget)
        return FALSE;
    const HICON__* pCursor = LookUpIcon(hCursor);
    if (pCursor && (pCursor->iQtShape >= 0 || !pCursor->arrFrames.empty()))
        pWidget->setCursor(MakeQCursor(pCursor, 0));
    else
    {
        pWidget->unsetCursor();
        pCursor = nullptr;
    }
    pWidget->setProperty(WINDOW_CURSOR_PROPERTY, QVariant::fromValue(reinterpret_cast<qulonglong>(pCursor)));
    return TRUE;
}

HCURSOR GetWindowCursor(HWND hWnd)
{
    const CWnd* pWnd = IsGuiThread() ? CWnd::FromHandle(hWnd) : nullptr;
    const QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!pWidget)
        return nullptr;
    // The cursor may have been destroyed since; only a live one is named.
    return LookUpIcon(reinterpret_cast<HCURSOR>(pWidget->property(WINDOW_CURSOR_PROPERTY).toULongLong()));
}

BOOL GetCursorPos(POINT* lpPoint)
{
    if (!lpPoint || !IsGuiThread())
        return FALSE;
    const QPoint point = QCursor::pos();
    *lpPoint = {point.x(), point.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    if (!IsGuiThread())
        return FALSE;
    QCursor::setPos(x, y);
    return TRUE;
}
