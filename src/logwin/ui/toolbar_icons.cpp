/*
 * Draws every toolbar picture in code and turns it into a multi-size icon. Each entry of the map
 * in pictures() is a lambda that paints on a 16 × 16 grid, using a few shared helpers for pages,
 * text lines, crosses and the like. render() paints one lambda onto a transparent pixmap whose
 * painter is scaled from that grid to the pixmap's size. toolbar_icon() looks a key up in the map
 * and collects renders at four sizes into one QIcon.
 */
#include "logwin/ui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

#include "platform/text_compare.h"

namespace tobrin {

namespace {

// Every picture is drawn on a 16 × 16 grid; the painter is scaled for larger sizes.
using Draw = std::function<void(QPainter&)>;

// Shared palette: ink for outlines and strokes, paper for page fills, and four accent colours used
// across several pictures.
const QColor ink(40, 40, 40);
const QColor paper(255, 255, 255);
const QColor blue(30, 90, 200);
const QColor red(200, 40, 40);
const QColor green(30, 140, 60);
const QColor yellow(235, 190, 60);

QPen pen(const QColor& color, double width = 1.2) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A page with its top-right corner cut 3 units diagonally, filled with paper and outlined in ink;
// later drawing lands on top of it.
void document(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(ink, 1));
    p.setBrush(paper);
    p.drawPath(path);
}

// Draws `count` grey horizontal lines, each `gap` below the one before; for example top 4.5, count
// 3 and gap 2.5 put lines at 4.5, 7 and 9.5.
void text_lines(QPainter& p, double left, double right, double top, int count, double gap = 2.5) {
    p.setPen(pen(QColor(120, 120, 120), 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * gap), QPointF(right, top + i * gap));
}

// A light-blue lens centred at (6.5, 6.5) with a thicker handle running from its lower-right edge
// toward the corner of the grid.
void magnifier(QPainter& p) {
    p.setPen(pen(ink, 1.6));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.2, 4.2);
    p.setPen(pen(ink, 2.4));
    p.drawLine(QPointF(9.6, 9.6), QPointF(14.5, 14.5));
}

// Two diagonals of length 2·half through the centre, drawn with a thick pen in the given colour.
void cross(QPainter& p, const QPointF& centre, double half, const QColor& color) {
    p.setPen(pen(color, 2.2));
    p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

void sort_arrow(QPainter& p, bool ascending) {
    // Bars growing (ascending) or shrinking (descending) beside an arrow pointing down.
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    for (int i = 0; i < 4; ++i) {
        // Ascending gives bar lengths 2.5, 4.5, 6.5 and 8.5 from top to bottom, descending gives
        // 8.5, 6.5, 4.5 and 2.5; the rows sit 3.3 units apart, starting at y 2.
        const double length = ascending ? 2.5 + i * 2.0 : 8.5 - i * 2.0;
        p.drawRect(QRectF(1.5, 2 + i * 3.3, length, 2));
    }
    p.setPen(pen(ink, 1.6));
    // The arrow's shaft sits at x 12.5, to the right of the widest bar, and its two head strokes
    // meet at the bottom end.
    p.drawLine(QPointF(12.5, 2), QPointF(12.5, 14));
    p.drawLine(QPointF(12.5, 14), QPointF(10, 11));
    p.drawLine(QPointF(12.5, 14), QPointF(15, 11));
}

// A bold "A" centred along the bottom of the grid. Its pixel size is in grid units, so the
// painter's scale enlarges it with the pixmap: size 16 on a 32-pixel icon comes out 32 pixels
// high.
void letter(QPainter& p, double pixel_size) {
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(pixel_size));
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("A"));
}

// Built once, on the first call, and shared by every later call.
const std::map<QString, Draw>& pictures() {
    static const std::map<QString, Draw> map = {
        {QStringLiteral("start"),  // a captured text going into the database
         [](QPainter& p) {
             document(p, QRectF(1.5, 1.5, 8, 10));
             text_lines(p, 3, 8, 4.5, 3);
             p.setPen(pen(ink, 1));
             // A yellow cylinder beside the page: top ellipse, body rectangle and bottom ellipse.
             p.setBrush(yellow);
             p.drawEllipse(QRectF(8.5, 8, 6.5, 2.5));
             p.drawRect(QRectF(8.5, 9.25, 6.5, 4.5));
             p.drawEllipse(QRectF(8.5, 12.5, 6.5, 2.5));
             // With no pen, this fill covers the body's top edge and the bottom ellipse's upper
             // arc, which would otherwise show through as lines.
             p.setPen(Qt::NoPen);
             p.drawRect(QRectF(9, 10, 5.5, 3.5));
             p.setPen(pen(ink, 1));
             // The top ellipse is drawn again so its full outline lies over the body.
             p.drawEllipse(QRectF(8.5, 8, 6.5, 2.5));
         }},
        {QStringLiteral("format"),  // a ruler over a page: the board's layout
         [](QPainter& p) {
             document(p, QRectF(2.5, 1.5, 11, 13));
             // Two red rules across the page, with grey text lines in the spaces they mark off.
             p.setPen(pen(red, 1.2));
             p.drawLine(QPointF(4, 5), QPointF(12, 5));
             p.drawLine(QPointF(4, 9), QPointF(12, 9));
             text_lines(p, 4.5, 11.5, 7, 1);
             text_lines(p, 4.5, 11.5, 11, 2);
         }},
        {QStringLiteral("serchw"), [](QPainter& p) { magnifier(p); }},
        {QStringLiteral("clear"),
         [](QPainter& p) {
             magnifier(p);
             cross(p, QPointF(12.5, 3.5), 2.5, red);
         }},
        {QStringLiteral("dsp"),  // a list of results
         [](QPainter& p) {
             document(p, QRectF(2.5, 1.5, 11, 13));
             p.setPen(Qt::NoPen);
             p.setBrush(blue);
             // Four small blue squares, 2.6 units apart, act as bullets; the text lines use the
             // same gap and start 0.75 lower so each line meets the middle of its square.
             for (int i = 0; i < 4; ++i) p.drawRect(QRectF(4, 4 + i * 2.6, 1.5, 1.5));
             text_lines(p, 6.5, 11.5, 4.75, 4, 2.6);
         }},
        {QStringLiteral("delall"),  // a stack of pages crossed out
         [](QPainter& p) {
             // The back page goes first so the front page, offset 2 units down and left, covers
             // it.
             document(p, QRectF(4.5, 1.5, 9, 11));
             document(p, QRectF(2.5, 3.5, 9, 11));
             cross(p, QPointF(7, 9), 3.5, red);
         }},
        {QStringLiteral("del"),
         [](QPainter& p) {
             document(p, QRectF(2.5, 1.5, 11, 13));
             cross(p, QPointF(8, 8), 3.5, red);
         }},
        {QStringLiteral("new"),  // a blank page with a plus
         [](QPainter& p) {
             document(p, QRectF(2.5, 1.5, 10, 13));
             // A green plus in the lower-right corner, partly outside the page.
             p.setPen(pen(green, 2.2));
             p.drawLine(QPointF(11.5, 9), QPointF(11.5, 15));
             p.drawLine(QPointF(8.5, 12), QPointF(14.5, 12));
         }},
        {QStringLiteral("sdown"), [](QPainter& p) { sort_arrow(p, true); }},
        {QStringLiteral("kdown"), [](QPainter& p) { sort_arrow(p, false); }},
        {QStringLiteral("folder"),  // a folder beside a tree branch
         [](QPainter& p) {
             p.setPen(pen(ink, 1));
             p.setBrush(yellow);
             // Folder outline with a tab on the top-left edge; the line at y 6.5 marks the flap.
             QPainterPath path;
             path.moveTo(1.5, 3.5);
             path.lineTo(6, 3.5);
             path.lineTo(7.5, 5);
             path.lineTo(14.5, 5);
             path.lineTo(14.5, 13.5);
             path.lineTo(1.5, 13.5);
             path.closeSubpath();
             p.drawPath(path);
             p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
         }},
        {QStringLiteral("list"),  // a table
         [](QPainter& p) {
             p.setPen(pen(ink, 1));
             p.setBrush(paper);
             p.drawRect(QRectF(1.5, 2.5, 13, 11));
             p.setBrush(QColor(200, 215, 235));
             // A tinted header row over the top of the table, then two row lines and two column
             // lines.
             p.drawRect(QRectF(1.5, 2.5, 13, 2.75));
             for (double y : {7.75, 10.5}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
             for (double x : {5.5, 10.0}) p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
         }},
        {QStringLiteral("overview"),  // stacked bars over a base line: the archive by month
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             // Each pair gives the heights of the lower (blue) and upper (yellow) part of one bar;
             // for example {5, 4} fills y 9 to 14 in blue and y 5 to 9 in yellow.
             const double heights[][2] = {{3, 2}, {5, 4}, {2, 2}, {6, 3}};
             for (int i = 0; i < 4; ++i) {
                 const double left = 2 + i * 3.2;
                 const double lower = heights[i][0];
                 const double upper = heights[i][1];
                 p.setBrush(blue);
                 p.drawRect(QRectF(left, 14 - lower, 2.4, lower));
                 p.setBrush(yellow);
                 p.drawRect(QRectF(left, 14 - lower - upper, 2.4, upper));
             }
             // The axes are drawn after the bars so the base line lies over their feet.
             p.setPen(pen(ink, 1));
             p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
             p.drawLine(QPointF(1, 1.5), QPointF(1, 14.5));
         }},
        {QStringLiteral("big"), [](QPainter& p) { letter(p, 16); }},
        {QStringLiteral("midle"), [](QPainter& p) { letter(p, 12); }},
        {QStringLiteral("small"), [](QPainter& p) { letter(p, 8); }},
        {QStringLiteral("full"),  // a frame with corners pointing outwards
         [](QPainter& p) {
             p.setPen(pen(ink, 1));
             p.setBrush(QColor(210, 230, 250));
             p.drawRect(QRectF(4.5, 4.5, 7, 7));
             p.setPen(pen(blue, 1.6));
             const QPointF corners[] = {{1.5, 1.5}, {14.5, 1.5}, {1.5, 14.5}, {14.5, 14.5}};
             for (const QPointF& c : corners) {
                 // Each corner gets an L of two 3-unit strokes running along the edges toward the
                 // middle: +3 for corners on the left or top half, -3 for those on the right or
                 // bottom.
                 const double dx = c.x() < 8 ? 3 : -3;
                 const double dy = c.y() < 8 ? 3 : -3;
                 p.drawLine(c, c + QPointF(dx, 0));
                 p.drawLine(c, c + QPointF(0, dy));
             }
         }},
        {QStringLiteral("ver"),  // information
         [](QPainter& p) {
             p.setPen(pen(blue, 1));
             p.setBrush(blue);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             // A white dot and a white stem drawn over the blue disc.
             p.setPen(pen(paper, 2));
             p.drawPoint(QPointF(8, 4.75));
             p.drawLine(QPointF(8, 7.5), QPointF(8, 11.5));
         }},
        {QStringLiteral("home"),  // a house: the support page
         [](QPainter& p) {
             p.setPen(pen(ink, 1));
             p.setBrush(red);
             QPolygonF roof({QPointF(1, 8), QPointF(8, 1.5), QPointF(15, 8)});
             p.drawPolygon(roof);
             // The wall is drawn after the roof and starts at the roof's base (y 8), so it covers
             // the roof's bottom edge.
             p.setBrush(paper);
             p.drawRect(QRectF(3.5, 8, 9, 6.5));
             p.setBrush(QColor(150, 100, 60));
             p.drawRect(QRectF(7, 10, 2.5, 4.5));
         }},
        {QStringLiteral("etc"),  // a gear: the options
         [](QPainter& p) {
             p.setPen(pen(ink, 1));
             p.setBrush(QColor(170, 170, 170));
             const QPointF c(8, 8);
             // Eight teeth, each a 3 × 3 square between 4 and 7 units above the centre, turned by
             // 45° steps about the centre; save and restore undo each turn.
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(c);
                 p.rotate(i * 45);
                 p.drawRect(QRectF(-1.5, -7, 3, 3));
                 p.restore();
             }
             // The body of radius 5 covers the inner part of the teeth, and a paper hole of radius
             // 2 goes in the middle.
             p.drawEllipse(c, 5, 5);
             p.setBrush(paper);
             p.drawEllipse(c, 2, 2);
         }},
    };
    return map;
}

// The fill makes the unpainted area transparent. The scale maps the 16-unit grid onto the pixmap:
// size 24 gives a factor of 1.5.
QPixmap render(const Draw& draw, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    return pixmap;
}

}  // namespace

QIcon toolbar_icon(const QString& key) {
    // The map is walked with text_equal rather than searched with find(), since find() matches
    // keys only exactly.
    for (const auto& [name, draw] : pictures()) {
        if (text_equal(name, key)) {
            QIcon icon;
            // The four sizes let QIcon pick the pixmap nearest to each size it is asked for.
            for (int size : {16, 24, 32, 48}) icon.addPixmap(render(draw, size));
            return icon;
        }
    }
    // A key with no picture gives a null icon.
    return QIcon();
}

}  // namespace tobrin
