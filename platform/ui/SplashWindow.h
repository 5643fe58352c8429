#pragma once

#include <memory>
#include <vector>

#include "platform/ui/BmpDecoder.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class QWidget;

// The longest minimum time a splash can be given; the program asks for two seconds.
inline constexpr DWORD SPLASH_MAXIMUM_HOLD_MS = 30000;

inline constexpr int SPLASH_TEXT_LEFT = 0;
inline constexpr int SPLASH_TEXT_RIGHT = 1;

// A line drawn over the picture, in window coordinates.
struct SplashText_t
{
    RECT rect{0, 0, 0, 0};
    // Windows-1252.
    CString strText;
    CString strFontFace = "Verdana";
    int iPixelHeight = 12;
    // 400 normal, 600 semi-bold, 700 bold.
    int iWeight = 400;
    bool bUnderline = false;
    COLORREF crColour = 0;
    int iAlignment = SPLASH_TEXT_LEFT;
};

// A picture shown without a frame, centred on the screen and above the other windows, while the
// program starts. It stays at least the minimum time it was shown with, unless the program ends
// it at once. Used on the GUI thread.
class CSplashWindow
{
public:
    CSplashWindow();
    ~CSplashWindow();
    CSplashWindow(const CSplashWindow&) = delete;
    CSplashWindow& operator=(const CSplashWindow&) = delete;

    // FALSE, with a log line, for a file that is no picture the decoder takes.
    BOOL LoadBitmapFile(const CString& strPath);
    BOOL SetPicture(const DecodedBmp_t& picture);
    // The picture is stretched to this size; without it the window has the picture's size.
    void SetWindowSize(int cx, int cy);
    SIZE GetWindowSize() const;
    void AddText(const SplashText_t& text);

    // FALSE without a picture or a GUI application. The minimum is cut to SPLASH_MAXIMUM_HOLD_MS.
    BOOL Show(DWORD dwMinimumMs);
    BOOL IsVisible() const;
    // What is left of the minimum time; 0 when the window is not shown.
    DWORD GetRemainingTime() const;
    // Waits out the minimum time, delivering the GUI's events meanwhile, then closes the window.
    void Close();
    // Closes the window at once.
    void CloseNow();

    // The window while it is shown, for tests; null otherwise.
    QWidget* GetWidget() const;

    struct Picture;

private:
    std::shared_ptr<Picture> m_pPicture;
    std::unique_ptr<QWidget> m_pWidget;
    ULONGLONG m_ullShownAt = 0;
    DWORD m_dwMinimumMs = 0;
};
