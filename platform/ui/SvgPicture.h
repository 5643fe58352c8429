#pragma once

// For the layer's own sources: a recorded picture written as an SVG drawing, for the clipboard's
// copies of recordings.

class QByteArray;
class QPicture;
class QSize;
class QString;

// The picture played onto an SVG canvas of the size: paths, lines, shapes, texts and images (the
// images as embedded PNG). Raster operations have no SVG form and draw as plain copies. A title
// that is not empty names the drawing.
QByteArray RenderPictureAsSvg(const QPicture& picture, const QSize& size, const QString& title);
