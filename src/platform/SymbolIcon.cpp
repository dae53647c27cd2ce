/*
 * Turns a symbol name into a QIcon, from the icon theme where possible and otherwise from simple
 * shapes drawn with QPainter. icon() translates the name to a freedesktop name and asks the theme
 * for it; failing that, it looks up a painted shape and wraps it in PaintedIconEngine, which calls
 * paintShape for each drawing. A name that yields neither gives a null icon. installFallbackTheme
 * changes Qt's process-wide theme settings, which decide what the theme lookups in icon() can
 * find.
 */
#include "platform/SymbolIcon.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>
#include <array>

namespace SymbolIcon {

namespace {

// Symbols with a close counterpart among the classic freedesktop names, which the fallback
// theme ships as bitmaps in every size (no SVG support needed).
const QHash<QString, QString> &themeNames()
{
    // Built on the first call and kept until the program ends. Several symbols may share one theme
    // icon, as tray and tray.fill do, but each symbol should appear once, since a repeated key
    // keeps only its last value.
    static const QHash<QString, QString> names = {
        {QStringLiteral("gearshape"), QStringLiteral("preferences-system")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("edit-find")},
        {QStringLiteral("text.magnifyingglass"), QStringLiteral("edit-find-replace")},
        {QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("edit-find-replace")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("info.circle"), QStringLiteral("dialog-information")},
        {QStringLiteral("info.circle.fill"), QStringLiteral("dialog-information")},
        {QStringLiteral("questionmark.circle.fill"), QStringLiteral("help-browser")},
        {QStringLiteral("plus.circle.fill"), QStringLiteral("list-add")},
        {QStringLiteral("minus.circle"), QStringLiteral("list-remove")},
        {QStringLiteral("minus.circle.fill"), QStringLiteral("list-remove")},
        {QStringLiteral("doc.text"), QStringLiteral("document-properties")},
        {QStringLiteral("note.text"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("doc.on.doc"), QStringLiteral("edit-copy")},
        {QStringLiteral("doc.on.clipboard"), QStringLiteral("edit-paste")},
        {QStringLiteral("arrow.triangle.2.circlepath.doc.on.clipboard"),
         QStringLiteral("view-refresh")},
        {QStringLiteral("clock.arrow.circlepath"), QStringLiteral("document-revert")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("document-send")},
        {QStringLiteral("pencil"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("play.circle.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("pause.circle.fill"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("speaker.wave.2"), QStringLiteral("audio-volume-medium")},
        {QStringLiteral("music.note"), QStringLiteral("audio-x-generic")},
        {QStringLiteral("photo.on.rectangle"), QStringLiteral("insert-image")},
        {QStringLiteral("antenna.radiowaves.left.and.right"), QStringLiteral("network-wireless")},
        {QStringLiteral("checkmark.seal.fill"), QStringLiteral("emblem-default")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("emblem-default")},
        {QStringLiteral("ladybug.fill"), QStringLiteral("utilities-terminal")},
        {QStringLiteral("tray"), QStringLiteral("emblem-documents")},
        {QStringLiteral("tray.fill"), QStringLiteral("emblem-documents")},
        {QStringLiteral("clock.badge.checkmark"), QStringLiteral("appointment-soon")},
        {QStringLiteral("arrow.right"), QStringLiteral("go-next")},
        {QStringLiteral("arrow.up"), QStringLiteral("go-up")},
        {QStringLiteral("arrow.down"), QStringLiteral("go-down")},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("go-down")},
        {QStringLiteral("arrow.down.circle.fill"), QStringLiteral("go-down")},
        {QStringLiteral("figure.walk"), QStringLiteral("go-jump")},
        {QStringLiteral("hand.point.up.left.fill"), QStringLiteral("go-jump")},
        {QStringLiteral("captions.bubble"), QStringLiteral("insert-text")},
        {QStringLiteral("tablecells"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("paintpalette"), QStringLiteral("preferences-desktop-theme")},
        {QStringLiteral("clock"), QStringLiteral("appointment-soon")},
        {QStringLiteral("highlighter"), QStringLiteral("format-text-underline")},
        {QStringLiteral("keyboard"), QStringLiteral("preferences-desktop-keyboard")},
        {QStringLiteral("film"), QStringLiteral("video-x-generic")},
        {QStringLiteral("video"), QStringLiteral("video-x-generic")},
        {QStringLiteral("photo"), QStringLiteral("image-x-generic")},
        {QStringLiteral("laptopcomputer"), QStringLiteral("computer")},
        {QStringLiteral("tv"), QStringLiteral("video-display")},
        {QStringLiteral("mic"), QStringLiteral("audio-headset")},
        {QStringLiteral("lightbulb"), QStringLiteral("dialog-information")},
        {QStringLiteral("timer"), QStringLiteral("appointment-soon")},
    };
    return names;
}

// A new value needs a case in paintShape to be drawn and an entry in paintedShapes to be reached
// by name. The switch there has no default, so compilers can warn about a forgotten case.
enum class Shape {
    checkmark,
    xmark,
    xmarkCircle,
    chevronLeft,
    chevronRight,
    chevronUp,
    chevronDown,
    sidebarLeft,
    threeLines,
    bulletList,
    ellipsisCircle,
    rectangle,
    rectanglePortrait,
    largeCircleFilled,
    circle,
    upDownArrows,
    upDownArrowsCircle,
    upDownArrowsCircleFilled,
    ear,
    rectangleStack,
    checkmarkCloud,
    rectangleOnRectangle,
};

// Symbols without a theme counterpart (or whose nearest theme icon reads as something else),
// drawn from simple strokes.
const QHash<QString, Shape> &paintedShapes()
{
    static const QHash<QString, Shape> shapes = {
        {QStringLiteral("checkmark"), Shape::checkmark},
        {QStringLiteral("xmark"), Shape::xmark},
        {QStringLiteral("xmark.circle.fill"), Shape::xmarkCircle},
        {QStringLiteral("chevron.left"), Shape::chevronLeft},
        {QStringLiteral("chevron.right"), Shape::chevronRight},
        {QStringLiteral("chevron.up"), Shape::chevronUp},
        {QStringLiteral("chevron.down"), Shape::chevronDown},
        {QStringLiteral("sidebar.left"), Shape::sidebarLeft},
        {QStringLiteral("line.3.horizontal"), Shape::threeLines},
        {QStringLiteral("list.bullet"), Shape::bulletList},
        {QStringLiteral("ellipsis.circle"), Shape::ellipsisCircle},
        {QStringLiteral("rectangle"), Shape::rectangle},
        {QStringLiteral("rectangle.portrait"), Shape::rectanglePortrait},
        {QStringLiteral("largecircle.fill.circle"), Shape::largeCircleFilled},
        {QStringLiteral("circle"), Shape::circle},
        {QStringLiteral("arrow.up.arrow.down"), Shape::upDownArrows},
        {QStringLiteral("arrow.up.arrow.down.circle"), Shape::upDownArrowsCircle},
        {QStringLiteral("arrow.up.arrow.down.circle.fill"), Shape::upDownArrowsCircleFilled},
        {QStringLiteral("ear"), Shape::ear},
        {QStringLiteral("rectangle.stack"), Shape::rectangleStack},
        {QStringLiteral("checkmark.icloud"), Shape::checkmarkCloud},
        {QStringLiteral("rectangle.on.rectangle"), Shape::rectangleOnRectangle},
    };
    // Must stay a reference to the one static table: icon() compares an iterator from one call
    // with cend() from another, which is only valid within the same container.
    return shapes;
}

// Draws one shape from coordinates given as fractions of r, so the same numbers serve every size.
// The painter's pen and brush are left changed; PaintedIconEngine::paint saves and restores them
// around the call.
void paintShape(QPainter &p, Shape shape, const QRectF &r, const QColor &color)
{
    const qreal w = r.width();
    // The stroke is an eleventh of the width but at least 1: a width of 22 gives 2, while a width
    // of 8 would give 0.73 and is raised to 1. The round cap also turns each drawPoint below into
    // a round dot.
    QPen pen(color, qMax<qreal>(1.0, w / 11.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Shapes are outlines unless their case sets a brush.
    p.setBrush(Qt::NoBrush);
    // Maps fractions to painter coordinates, with y growing downwards: in a 20 by 20 rectangle at
    // the origin, at(0.2, 0.55) is the point (4, 11).
    auto at = [&](qreal x, qreal y) {
        return QPointF(r.left() + x * w, r.top() + y * r.height());
    };
    // Strokes the points in order as one open path. Lines that do not touch end to end need a call
    // each, as the two bars of the cross do.
    auto polyline = [&](std::initializer_list<QPointF> points) {
        QPainterPath path;
        bool first = true;
        for (const QPointF &pt : points) {
            if (first)
                path.moveTo(pt);
            else
                path.lineTo(pt);
            first = false;
        }
        p.drawPath(path);
    };
    // A path of cubic curves, each given as its two control points and its end point.
    auto curves = [&](QPointF start, std::initializer_list<std::array<QPointF, 3>> segments) {
        QPainterPath path(start);
        for (const std::array<QPointF, 3> &c : segments)
            path.cubicTo(c[0], c[1], c[2]);
        // Returned rather than drawn so that the caller can still alter the path, as the cloud
        // does when it closes its outline.
        return path;
    };
    // The up arrow on the left and the down arrow on the right are the same figure turned half
    // round the centre: the tip (0.35, 0.25) becomes (0.65, 0.75). The current pen is used, so the
    // filled variant can switch to white first.
    auto upDown = [&]() {
        polyline({at(0.35, 0.75), at(0.35, 0.25)});
        polyline({at(0.22, 0.38), at(0.35, 0.25), at(0.48, 0.38)});
        polyline({at(0.65, 0.25), at(0.65, 0.75)});
        polyline({at(0.52, 0.62), at(0.65, 0.75), at(0.78, 0.62)});
    };
    // Insets each side by a tenth of the width to leave room for the stroke, half of which falls
    // outside the outline. At 20 by 20 the margin is 2 and the stroke reaches about 0.9 into it.
    const QRectF inner = r.adjusted(w * 0.1, w * 0.1, -w * 0.1, -w * 0.1);
    switch (shape) {
    case Shape::checkmark:
        polyline({at(0.2, 0.55), at(0.42, 0.75), at(0.8, 0.28)});
        break;
    case Shape::xmark:
        polyline({at(0.25, 0.25), at(0.75, 0.75)});
        polyline({at(0.75, 0.25), at(0.25, 0.75)});
        break;
    case Shape::xmarkCircle:
        p.setBrush(color);
        p.drawEllipse(inner);
        // The cross lies on top of the filled disc, so it needs a colour of its own to show; only
        // the stroke width is taken over from the first pen.
        p.setPen(QPen(QColor(Qt::white), pen.widthF(), Qt::SolidLine, Qt::RoundCap));
        polyline({at(0.35, 0.35), at(0.65, 0.65)});
        polyline({at(0.65, 0.35), at(0.35, 0.65)});
        break;
    // The four chevrons are one figure and should be changed together: right mirrors left, so x
    // 0.35 becomes 0.65, and up and down are left and right with x and y swapped.
    case Shape::chevronLeft:
        polyline({at(0.62, 0.2), at(0.35, 0.5), at(0.62, 0.8)});
        break;
    case Shape::chevronRight:
        polyline({at(0.38, 0.2), at(0.65, 0.5), at(0.38, 0.8)});
        break;
    case Shape::chevronUp:
        polyline({at(0.2, 0.62), at(0.5, 0.35), at(0.8, 0.62)});
        break;
    case Shape::chevronDown:
        polyline({at(0.2, 0.38), at(0.5, 0.65), at(0.8, 0.38)});
        break;
    case Shape::sidebarLeft:
        p.drawRoundedRect(inner, w * 0.08, w * 0.08);
        // Runs from 0.1 to 0.9 so that in a square icon the divider ends exactly on the frame's
        // top and bottom edges.
        polyline({at(0.38, 0.1), at(0.38, 0.9)});
        break;
    case Shape::threeLines:
        for (qreal y : {0.3, 0.5, 0.7})
            polyline({at(0.2, y), at(0.8, y)});
        break;
    case Shape::bulletList:
        for (qreal y : {0.3, 0.5, 0.7}) {
            // The bullet is as wide as the stroke, so it grows with the icon: 2 across at a width
            // of 22.
            p.drawPoint(at(0.22, y));
            polyline({at(0.38, y), at(0.8, y)});
        }
        break;
    case Shape::ellipsisCircle:
        p.drawEllipse(inner);
        // The dots sit 0.17 of the width apart, which is 3.74 at a width of 22; with dots 2
        // across, a gap stays between them.
        for (qreal x : {0.33, 0.5, 0.67})
            p.drawPoint(at(x, 0.5));
        break;
    case Shape::rectangle:
        p.drawRoundedRect(QRectF(at(0.12, 0.25), at(0.88, 0.75)), w * 0.06, w * 0.06);
        break;
    // The same card as the landscape rectangle with x and y swapped.
    case Shape::rectanglePortrait:
        p.drawRoundedRect(QRectF(at(0.25, 0.12), at(0.75, 0.88)), w * 0.06, w * 0.06);
        break;
    case Shape::largeCircleFilled:
        // The ring is drawn while the brush is still empty; setting the brush first would fill it
        // and hide the dot. The dot is inset by 0.3 on each side, so at a width of 20 it spans 6
        // to 14 before its stroke.
        p.drawEllipse(inner);
        p.setBrush(color);
        p.drawEllipse(r.adjusted(w * 0.3, w * 0.3, -w * 0.3, -w * 0.3));
        break;
    case Shape::circle:
        p.drawEllipse(inner);
        break;
    case Shape::upDownArrows:
        upDown();
        break;
    case Shape::upDownArrowsCircle:
        p.drawEllipse(inner);
        upDown();
        break;
    case Shape::upDownArrowsCircleFilled:
        p.setBrush(color);
        p.drawEllipse(inner);
        // As with the filled cross, the arrows need a colour other than the disc's, and the pen
        // must change before upDown() uses it.
        p.setPen(QPen(QColor(Qt::white), pen.widthF(), Qt::SolidLine, Qt::RoundCap));
        upDown();
        break;
    // Both paths stay open and the brush is empty, so only the lines appear; with a brush set,
    // drawPath would fill the area between their ends.
    case Shape::ear:
        // The outer rim from the lobe up over the top and down to the tip, and the inner curl.
        p.drawPath(curves(at(0.26, 0.4),
                          {{at(0.26, 0.2), at(0.42, 0.08), at(0.56, 0.08)},
                           {at(0.72, 0.08), at(0.82, 0.22), at(0.82, 0.38)},
                           {at(0.82, 0.54), at(0.68, 0.6), at(0.64, 0.7)},
                           {at(0.6, 0.82), at(0.52, 0.92), at(0.4, 0.92)},
                           {at(0.32, 0.92), at(0.26, 0.86), at(0.26, 0.78)}}));
        p.drawPath(curves(at(0.42, 0.44),
                          {{at(0.42, 0.31), at(0.49, 0.25), at(0.56, 0.25)},
                           {at(0.64, 0.25), at(0.68, 0.32), at(0.66, 0.4)},
                           {at(0.64, 0.47), at(0.55, 0.5), at(0.55, 0.58)}}));
        break;
    case Shape::rectangleStack:
        // A card with two more behind it, each narrower, showing above it.
        p.drawRoundedRect(QRectF(at(0.1, 0.4), at(0.9, 0.88)), w * 0.06, w * 0.06);
        // The cards narrow from 0.8 of the width in front to 0.64 and then 0.44, and each top edge
        // lies 0.13 above the one before it.
        polyline({at(0.18, 0.27), at(0.82, 0.27)});
        polyline({at(0.28, 0.14), at(0.72, 0.14)});
        break;
    case Shape::checkmarkCloud: {
        // A cloud of three bumps on a flat base, a check mark inside.
        QPainterPath cloud = curves(at(0.26, 0.8),
                                    {{at(0.12, 0.8), at(0.06, 0.7), at(0.08, 0.6)},
                                     {at(0.1, 0.5), at(0.18, 0.45), at(0.26, 0.46)},
                                     {at(0.28, 0.3), at(0.4, 0.2), at(0.54, 0.2)},
                                     {at(0.68, 0.2), at(0.78, 0.3), at(0.78, 0.44)},
                                     {at(0.88, 0.45), at(0.94, 0.54), at(0.94, 0.62)},
                                     {at(0.94, 0.72), at(0.86, 0.8), at(0.76, 0.8)}});
        // Closing the path draws the flat base, from the last point (0.76, 0.8) back to the start
        // (0.26, 0.8).
        cloud.closeSubpath();
        p.drawPath(cloud);
        polyline({at(0.36, 0.54), at(0.47, 0.65), at(0.65, 0.43)});
        break;
    }
    case Shape::rectangleOnRectangle:
        // A rectangle in front of another: of the one behind, only what shows beside it.
        p.drawRoundedRect(QRectF(at(0.1, 0.38), at(0.7, 0.86)), w * 0.06, w * 0.06);
        // The rear rectangle has the front one's size, 0.6 by 0.48, shifted right by 0.2 and up by
        // 0.24. The line starts on the front card's top edge and ends on its right edge, leaving
        // out the covered corner.
        polyline({at(0.3, 0.38), at(0.3, 0.14), at(0.9, 0.14), at(0.9, 0.62), at(0.7, 0.62)});
        break;
    }
}

// Draws at whatever size is asked, in the palette's text colour (dimmed when disabled).
class PaintedIconEngine : public QIconEngine
{
public:
    explicit PaintedIconEngine(Shape shape) : m_shape(shape) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Looked up at every paint instead of being stored, so a changed palette takes effect the
        // next time the icon is drawn. The active and selected modes use the same colour as the
        // normal one.
        QColor color = QGuiApplication::palette().color(QPalette::WindowText);
        if (mode == QIcon::Disabled)
            color = QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
        // The painter belongs to the caller, so the render hint, pen and brush set during drawing
        // must be undone afterwards.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paintShape(*painter, m_shape, QRectF(rect), color);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new QPixmap has undefined content; without this, stray pixels could show around the
        // strokes.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The shape is the engine's only state, so a new engine built from it is a full copy. The
    // caller takes ownership.
    QIconEngine *clone() const override { return new PaintedIconEngine(m_shape); }

private:
    Shape m_shape;
};

} // namespace

// Makes the bundled theme available to later theme lookups. Calling it again adds no folder twice.
void installFallbackTheme()
{
    // Headless platforms (offscreen, minimal) offer no search path of their own; the system's
    // icon folders are where the theme package installs.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList systemFolders
        = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                    QStandardPaths::LocateDirectory);
    // System folders go after the paths Qt already has, so those keep precedence in the search.
    for (const QString &folder : systemFolders) {
        if (!paths.contains(folder))
            paths.append(folder);
    }
    QIcon::setThemeSearchPaths(paths);
    const QString fallback = QString::fromLatin1(fallbackThemeName);
    QIcon::setFallbackThemeName(fallback);
    // Without a desktop theme (or with only the bare "hicolor" base) Qt never consults the
    // fallback, so the package's theme becomes the theme itself.
    const QString current = QIcon::themeName();
    // A real desktop theme stays in charge, and the fallback then only fills in icons it lacks.
    if (current.isEmpty() || current == QLatin1String("hicolor"))
        QIcon::setThemeName(fallback);
}

QString themeIconName(const QString &symbol)
{
    // An unmapped symbol gives an empty string, which icon() takes as a sign to skip the theme.
    return themeNames().value(symbol);
}

QIcon icon(const QString &symbol)
{
    const QString name = themeIconName(symbol);
    if (!name.isEmpty()) {
        const QIcon themed = QIcon::fromTheme(name);
        // A mapped name can still be absent from the installed themes, so a null icon moves on to
        // the painted shapes.
        if (!themed.isNull())
            return themed;
    }
    const auto shape = paintedShapes().constFind(symbol);
    // The QIcon takes ownership of the engine and deletes it.
    if (shape != paintedShapes().cend())
        return QIcon(new PaintedIconEngine(shape.value()));
    return {};
}

bool isKnown(const QString &symbol)
{
    // Checks the two tables only, without asking the theme. The tables share no symbol, so a known
    // symbol that is mapped to a theme name still gets a null icon from icon() when no theme
    // provides it.
    return themeNames().contains(symbol) || paintedShapes().contains(symbol);
}

} // namespace SymbolIcon
