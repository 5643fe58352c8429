#include "platform/ui/SvgPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>
#include <QTextItem>

namespace
{
constexpr int SVG_DOTS_PER_INCH = 96;

QByteArray Number(qreal value)
{
    return QByteArray::number(value, 'g', 8);
}

QByteArray Escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray ColourOf(const QColor& color)
{
    return color.name(QColor::HexRgb).toLatin1();
}

QByteArray PathData(const QPainterPath& path)
{
    QByteArray data;
    for (int i = 0; i < path.elementCount(); ++i)
    {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type)
        {
        case QPainterPath::MoveToElement:
            data += "M" + Number(element.x) + " " + Number(element.y) + " ";
            break;
        case QPainterPath::LineToElement:
            data += "L" + Number(element.x) + " " + Number(element.y) + " ";
            break;
        case QPainterPath::CurveToElement:
            data += "C" + Number(element.x) + " " + Number(element.y) + " ";
            break;
        case QPainterPath::CurveToDataElement:
            data += Number(element.x) + " " + Number(element.y) + " ";
            break;
        }
    }
    return data.trimmed();
}

// Writes each primitive as an SVG element with the painter's state of the moment. The clip is
// kept in device coordinates (mapped by the transform of its moment), so clipped elements sit in a
// group that carries the clip, and the element itself carries the transform.
class CSvgPaintEngine : public QPaintEngine
{
public:
    CSvgPaintEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyClipEnabled)
            m_bClipEnabled = state.isClipEnabled();
        if (flags & DirtyClipRegion)
            SetClip(state.clipOperation(),
                    [&]
                    {
                        QPainterPath path;
                        path.addRegion(state.clipRegion());
                        return path;
                    }());
        if (flags & DirtyClipPath)
            SetClip(state.clipOperation(), state.clipPath());
    }

    void drawPath(const QPainterPath& path) override
    {
        Element("<path d=\"" + PathData(path) + "\" " + Fill(path.fillRule()) + Stroke() + "/>");
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        QByteArray list;
        for (int i = 0; i < count; ++i)
            list += Number(points[i].x()) + "," + Number(points[i].y()) + " ";
        const bool bOpen = mode == PolylineMode;
        Element(QByteArray(bOpen ? "<polyline" : "<polygon") + " points=\"" + list.trimmed() + "\" " +
                (bOpen ? QByteArray("fill=\"none\" ")
                       : Fill(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill)) +
                Stroke() + "/>");
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.copy(source.toAlignedRect()).save(&buffer, "PNG");
        Element("<image x=\"" + Number(rect.x()) + "\" y=\"" + Number(rect.y()) + "\" width=\"" +
                Number(rect.width()) + "\" height=\"" + Number(rect.height()) +
                "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," + png.toBase64() +
                "\"/>");
    }

    void drawTextItem(const QPointF& point, const QTextItem& item) override
    {
        const QFont font = item.font();
        const qreal size =
            font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * SVG_DOTS_PER_INCH / 72.0;
        Element("<text x=\"" + Number(point.x()) + "\" y=\"" + Number(point.y()) + "\" font-family=\"" +
                Escaped(font.family()) + "\" font-size=\"" + Number(size) + "\" font-weight=\"" +
                QByteArray::number(font.weight()) + "\"" + (font.italic() ? " font-style=\"italic\"" : "") +
                " fill=\"" + ColourOf(m_pen.color()) + "\" xml:space=\"preserve\">" + Escaped(item.text()) +
                "</text>");
    }

    const QByteArray& Body() const { return m_body; }
    const QByteArray& Definitions() const { return m_definitions; }

private:
    void SetClip(Qt::ClipOperation operation, const QPainterPath& path)
    {
        if (operation == Qt::NoClip)
        {
            m_bClipEnabled = false;
            return;
        }
        const QPainterPath mapped = m_transform.map(path);
        m_clip = operation == Qt::IntersectClip && m_bClipEnabled ? m_clip.intersected(mapped) : mapped;
        m_bClipEnabled = true;
        m_definitions += "<clipPath id=\"c" + QByteArray::number(++m_iClips) + "\"><path d=\"" +
                         PathData(m_clip) + "\"/></clipPath>";
    }

    QByteArray Fill(Qt::FillRule rule) const
    {
        if (m_brush.style() == Qt::NoBrush)
            return "fill=\"none\" ";
        return "fill=\"" + ColourOf(m_brush.color()) + "\" fill-rule=\"" +
               (rule == Qt::OddEvenFill ? "evenodd" : "nonzero") + "\" ";
    }

    QByteArray Stroke() const
    {
        if (m_pen.style() == Qt::NoPen)
            return "stroke=\"none\" ";
        // A cosmetic pen of width 0 is one device pixel wide.
        const qreal width = m_pen.widthF() > 0 ? m_pen.widthF() : 1.0;
        QByteArray stroke = "stroke=\"" + ColourOf(m_pen.color()) + "\" stroke-width=\"" + Number(width) +
                            "\" stroke-linecap=\"" +
                            (m_pen.capStyle() == Qt::RoundCap    ? "round"
                             : m_pen.capStyle() == Qt::SquareCap ? "square"
                                                                 : "butt") +
                            "\" stroke-linejoin=\"" +
                            (m_pen.joinStyle() == Qt::RoundJoin   ? "round"
                             : m_pen.joinStyle() == Qt::BevelJoin ? "bevel"
                                                                  : "miter") +
                            "\" ";
        if (m_pen.style() != Qt::SolidLine)
        {
            QByteArray dashes;
            for (qreal dash : m_pen.dashPattern())
                dashes += Number(dash * width) + " ";
            stroke += "stroke-dasharray=\"" + dashes.trimmed() + "\" ";
        }
        return stroke;
    }

    void Element(const QByteArray& element)
    {
        const QByteArray transform =
            m_transform.isIdentity()
                ? QByteArray()
                : " transform=\"matrix(" + Number(m_transform.m11()) + " " + Number(m_transform.m12()) + " " +
                      Number(m_transform.m21()) + " " + Number(m_transform.m22()) + " " +
                      Number(m_transform.dx()) + " " + Number(m_transform.dy()) + ")\"";
        // The transform goes in right after the element's name.
        const qsizetype nameEnd = element.indexOf(' ');
        const QByteArray placed = element.left(nameEnd) + transform + element.mid(nameEnd);
        if (m_bClipEnabled)
            m_body += "<g clip-path=\"url(#c" + QByteArray::number(m_iClips) + ")\">" + placed + "</g>\n";
        else
            m_body += placed + "\n";
    }

    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    QPainterPath m_clip;
    bool m_bClipEnabled = false;
    int m_iClips = 0;
    QByteArray m_body;
    QByteArray m_definitions;
};

class CSvgPaintDevice : public QPaintDevice
{
public:
    explicit CSvgPaintDevice(const QSize& size) : m_size(size) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    CSvgPaintEngine& Engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric)
        {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / SVG_DOTS_PER_INCH);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / SVG_DOTS_PER_INCH);
        case PdmNumColors:
            return 0x7FFFFFFF;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return SVG_DOTS_PER_INCH;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            // The device pixel ratio is 1.
            return 1;
        }
    }

private:
    QSize m_size;
    mutable CSvgPaintEngine m_engine;
};
} // namespace

QByteArray RenderPictureAsSvg(const QPicture& picture, const QSize& size, const QString& title)
{
    CSvgPaintDevice device(size);
    {
        QPainter painter(&device);
        painter.drawPicture(0, 0, picture);
    }
    const QByteArray width = QByteArray::number(size.width());
    const QByteArray height = QByteArray::number(size.height());
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n" +
           (title.isEmpty() ? QByteArray() : "<title>" + Escaped(title) + "</title>\n") + "<defs>" +
           device.Engine().Definitions() + "</defs>\n" + device.Engine().Body() + "</svg>\n";
}
