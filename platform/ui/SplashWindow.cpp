#include "platform/ui/SplashWindow.h"

#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <new>

#include "platform/ui/GuiThread.h"
#include "platform/ui/QtText.h"
#include "platform/win/LogSink.h"
#include "platform/win/Time.h"

struct CSplashWindow::Picture
{
    QImage image;
    int cx = 0;
    int cy = 0;
    bool bSizeGiven = false;
    std::vector<SplashText_t> texts;
};

namespace
{
QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

class CSplashWidget : public QWidget
{
public:
    explicit CSplashWidget(std::shared_ptr<const CSplashWindow::Picture> pPicture)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          m_pPicture(std::move(pPicture))
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_pPicture->image);
        for (const SplashText_t& text : m_pPicture->texts)
        {
            QFont font(ToQString(text.strFontFace));
            font.setPixelSize(text.iPixelHeight > 0 ? text.iPixelHeight : 1);
            font.setWeight(static_cast<QFont::Weight>(text.iWeight));
            font.setUnderline(text.bUnderline);
            painter.setFont(font);
            painter.setPen(ToQColor(text.crColour));
            const QRect box(QPoint(text.rect.left, text.rect.top),
                            QPoint(text.rect.right - 1, text.rect.bottom - 1));
            const Qt::Alignment alignment =
                (text.iAlignment == SPLASH_TEXT_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            painter.drawText(box, static_cast<int>(alignment), ToQString(text.strText));
        }
    }

private:
    std::shared_ptr<const CSplashWindow::Picture> m_pPicture;
};
} // namespace

CSplashWindow::CSplashWindow() : m_pPicture(std::make_shared<Picture>()) {}

CSplashWindow::~CSplashWindow()
{
    CloseNow();
}

BOOL CSplashWindow::LoadBitmapFile(const CString& strPath)
{
    DecodedBmp_t picture;
    if (DecodeBmpFile(strPath, &picture) != BMP_DECODED)
    {
        LogMessage("[CSplashWindow::LoadBitmapFile] No picture to show from %s", strPath.GetString());
        return FALSE;
    }
    return SetPicture(picture);
}

BOOL CSplashWindow::SetPicture(const DecodedBmp_t& picture)
{
    if (picture.iWidth <= 0 || picture.iHeight <= 0 ||
        picture.pixels.size() !=
            static_cast<std::size_t>(picture.iWidth) * static_cast<std::size_t>(picture.iHeight) * 3)
        return FALSE;
    try
    {
        // The image keeps a copy of its own; the decoded rows have no padding.
        QImage image = QImage(picture.pixels.data(), picture.iWidth, picture.iHeight, picture.iWidth * 3,
                              QImage::Format_RGB888)
                           .copy();
        if (image.isNull())
            return FALSE;
        if (!m_pPicture->bSizeGiven)
        {
            m_pPicture->cx = picture.iWidth;
            m_pPicture->cy = picture.iHeight;
        }
        m_pPicture->image = std::move(image);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CSplashWindow::SetPicture] Out of memory for the picture");
        return FALSE;
    }
    if (m_pWidget)
        m_pWidget->update();
    return TRUE;
}

void CSplashWindow::SetWindowSize(int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    m_pPicture->cx = cx;
    m_pPicture->cy = cy;
    m_pPicture->bSizeGiven = true;
}

SIZE CSplashWindow::GetWindowSize() const
{
    return SIZE{m_pPicture->cx, m_pPicture->cy};
}

void CSplashWindow::AddText(const SplashText_t& text)
{
    m_pPicture->texts.push_back(text);
    if (m_pWidget)
        m_pWidget->update();
}

BOOL CSplashWindow::Show(DWORD dwMinimumMs)
{
    if (m_pPicture->image.isNull() || !IsGuiThread())
        return FALSE;
    if (!m_pWidget)
    {
        try
        {
            m_pWidget = std::make_unique<CSplashWidget>(m_pPicture);
        }
        catch (const std::bad_alloc&)
        {
            return FALSE;
        }
    }
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const QRect screen = pScreen ? pScreen->geometry() : QRect(0, 0, m_pPicture->cx, m_pPicture->cy);
    m_pWidget->setGeometry(screen.x() + (screen.width() - m_pPicture->cx) / 2,
                           screen.y() + (screen.height() - m_pPicture->cy) / 2, m_pPicture->cx,
                           m_pPicture->cy);
    m_pWidget->show();
    m_pWidget->repaint();
    m_ullShownAt = GetTickCount64();
    m_dwMinimumMs = dwMinimumMs < SPLASH_MAXIMUM_HOLD_MS ? dwMinimumMs : SPLASH_MAXIMUM_HOLD_MS;
    return TRUE;
}

BOOL CSplashWindow::IsVisible() const
{
    return m_pWidget && m_pWidget->isVisible() ? TRUE : FALSE;
}

DWORD CSplashWindow::GetRemainingTime() const
{
    if (!IsVisible())
        return 0;
    const ULONGLONG ullElapsed = GetTickCount64() - m_ullShownAt;
    return ullElapsed >= m_dwMinimumMs ? 0 : static_cast<DWORD>(m_dwMinimumMs - ullElapsed);
}

void CSplashWindow::Close()
{
    const DWORD dwRemaining = GetRemainingTime();
    if (dwRemaining > 0)
    {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(dwRemaining), &loop, &QEventLoop::quit);
        loop.exec();
    }
    CloseNow();
}

void CSplashWindow::CloseNow()
{
    m_pWidget.reset();
    m_ullShownAt = 0;
    m_dwMinimumMs = 0;
}

QWidget* CSplashWindow::GetWidget() const
{
    return IsVisible() ? m_pWidget.get() : nullptr;
}
