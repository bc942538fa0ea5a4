// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// plot: draws the evaluator's scaling for the performance report as a log-log PNG.
//
//   plot INPUT.csv OUTPUT.png TITLE [NOTE]
//
// INPUT has a header line and then "length,cpu_ms,wall_ms" rows (input length in characters,
// time per evaluation). Drawn: CPU time and wall-clock time against length, and two guides from
// the first CPU point: linear growth (2x per doubling) and the limit of 2.2x per doubling.
// QtGui only; run with QT_QPA_PLATFORM=offscreen, no display is needed.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Reads timing rows, sorts them by length and paints them onto one in-memory image, which is saved
// at the end. The smallest and largest values fix the ranges of a single Axes object, and the
// grid, guides and curves all turn data into pixels through it, so they stay aligned. Since
// positions are logarithms, a zero or negative value must never get past the reader. The drawing
// functions share one painter and leave pens and brushes changed behind them, so each sets the
// ones it needs. Later drawing covers earlier drawing, which makes the order of calls in main
// matter.
struct Point
{
    double length;
    double cpuMs;
    double wallMs;
};

// Gives an empty list when the file cannot be opened, so the caller's check on the number of
// points covers that case too. Fields after the third are ignored, and rows with equal lengths are
// all kept.
std::vector<Point> readPoints(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::vector<Point> points;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(',');
        if (fields.size() < 3)
            continue;
        bool ok[3] = {};
        const Point point{fields[0].toDouble(&ok[0]), fields[1].toDouble(&ok[1]),
                          fields[2].toDouble(&ok[2])};
        // The header and anything else that is not three positive numbers is passed over.
        if (ok[0] && ok[1] && ok[2] && point.length > 0 && point.cpuMs > 0 && point.wallMs > 0)
            points.push_back(point);
    }
    // The order matters twice: main takes the first and last points as the ends of the length
    // axis, and drawSeries joins neighbours in list order.
    std::sort(points.begin(), points.end(),
              [](const Point &a, const Point &b) { return a.length < b.length; });
    return points;
}

// Takes a power of ten and splits it into a thousands unit and a remainder: decade 4 gives unit 1
// and digits 1, so "10k". The clamp keeps the index inside the table; a negative decade has no
// unit and prints as a fraction, so -1 gives "0.1".
QString lengthLabel(double decade)
{
    static const char *const units[] = {"", "k", "M", "G"};
    const int exponent = static_cast<int>(std::lround(decade));
    const int unit = std::clamp(exponent / 3, 0, 3);
    const int digits = exponent - 3 * unit;
    return QString::number(std::pow(10.0, digits), 'g', 3) + QLatin1String(units[unit]);
}

// Also takes a power of ten, in milliseconds: decade 3 is 1000 ms and reads "1 s", 2 reads "100
// ms", and -2 is 0.01 ms and reads "10 µs".
QString timeLabel(double decade)
{
    const double ms = std::pow(10.0, decade);
    if (ms >= 1000)
        return QString::number(ms / 1000, 'g', 3) + u" s"_s;
    if (ms < 1)
        return QString::number(ms * 1000, 'g', 3) + u" µs"_s;
    return QString::number(ms, 'g', 3) + u" ms"_s;
}

// Log-log mapping of the data onto the plot area.
class Axes
{
public:
    // The four limits are already log10 values, while x() and y() take plain lengths and
    // milliseconds. Low and high must differ, because both mappings divide by their difference.
    Axes(QRectF area, double xLow, double xHigh, double yLow, double yHigh)
        : m_area(area), m_xLow(xLow), m_xHigh(xHigh), m_yLow(yLow), m_yHigh(yHigh)
    {}
    double x(double length) const
    {
        return m_area.left() + (std::log10(length) - m_xLow) / (m_xHigh - m_xLow) * m_area.width();
    }
    // Subtracted from the bottom because pixel rows grow downwards. Values outside the limits are
    // not clamped and land outside the area.
    double y(double ms) const
    {
        return m_area.bottom() - (std::log10(ms) - m_yLow) / (m_yHigh - m_yLow) * m_area.height();
    }
    QPointF at(double length, double ms) const { return {x(length), y(ms)}; }
    const QRectF &area() const { return m_area; }
    double xLow() const { return m_xLow; }
    double xHigh() const { return m_xHigh; }
    double yLow() const { return m_yLow; }
    double yHigh() const { return m_yHigh; }

private:
    QRectF m_area;
    double m_xLow, m_xHigh, m_yLow, m_yHigh;
};

void drawGrid(QPainter &painter, const Axes &axes)
{
    const QRectF &area = axes.area();
    const QPen minor(QColor(235, 235, 235), 1);
    const QPen major(QColor(200, 200, 200), 1);
    const QFontMetricsF metrics(painter.font());
    // Rounding outwards visits the partly visible decades at both ends, and the range test below
    // drops what falls outside. With xLow at 1.85 the loop starts at decade 1, skips 70 (log
    // 1.845) and draws its first line at 80 (log 1.903).
    for (int decade = int(std::floor(axes.xLow())); decade <= int(std::ceil(axes.xHigh()));
         ++decade) {
        for (int step = 1; step < 10; ++step) {
            const double value = step * std::pow(10.0, decade);
            const double log = std::log10(value);
            if (log < axes.xLow() || log > axes.xHigh())
                continue;
            painter.setPen(step == 1 ? major : minor);
            painter.drawLine(QPointF(axes.x(value), area.top()),
                             QPointF(axes.x(value), area.bottom()));
            if (step == 1) {
                painter.setPen(Qt::black);
                const QString label = lengthLabel(decade);
                painter.drawText(QPointF(axes.x(value) - metrics.horizontalAdvance(label) / 2,
                                         area.bottom() + metrics.height() + 2),
                                 label);
            }
        }
    }
    for (int decade = int(std::floor(axes.yLow())); decade <= int(std::ceil(axes.yHigh()));
         ++decade) {
        for (int step = 1; step < 10; ++step) {
            const double value = step * std::pow(10.0, decade);
            const double log = std::log10(value);
            if (log < axes.yLow() || log > axes.yHigh())
                continue;
            painter.setPen(step == 1 ? major : minor);
            painter.drawLine(QPointF(area.left(), axes.y(value)),
                             QPointF(area.right(), axes.y(value)));
            if (step == 1) {
                painter.setPen(Qt::black);
                const QString label = timeLabel(decade);
                // Right-aligned, ending 6 pixels left of the plot. The position given is the
                // text's baseline, so it is lowered by about half the ascent to centre the label
                // on its line.
                painter.drawText(QPointF(area.left() - metrics.horizontalAdvance(label) - 6,
                                         axes.y(value) + metrics.ascent() / 2 - 1),
                                 label);
            }
        }
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

// A straight line on the log-log plot through `from`, growing `perDoubling` times per doubling.
void drawGuide(QPainter &painter, const Axes &axes, const Point &from, double perDoubling,
               const QPen &pen)
{
    // Growth by a fixed factor per doubling is a power law with exponent log2 of that factor: 2.0
    // gives 1 and 2.2 gives about 1.14. From 1 ms at length 100, the 2.2 guide passes 2.2 ms at
    // 200 and 4.84 ms at 400. On log-log axes that is straight, so two end points are enough.
    const double slope = std::log2(perDoubling);
    const double start = std::pow(10.0, axes.xLow());
    const double end = std::pow(10.0, axes.xHigh());
    const auto ms = [&](double length) {
        return from.cpuMs * std::pow(length / from.length, slope);
    };
    painter.save();
    // The guide spans the full width and can leave the time range, so it is clipped to the plot.
    // The restore below lifts the clip again for later drawing.
    painter.setClipRect(axes.area());
    painter.setPen(pen);
    painter.drawLine(axes.at(start, ms(start)), axes.at(end, ms(end)));
    painter.restore();
}

// The member pointer selects which time is plotted, so both curves share this code.
void drawSeries(QPainter &painter, const Axes &axes, const std::vector<Point> &points,
                double Point::*time, const QColor &colour, qreal width, qreal radius)
{
    QPainterPath path;
    for (const Point &point : points) {
        const QPointF at = axes.at(point.length, point.*time);
        if (path.elementCount() == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    painter.setPen(QPen(colour, width));
    // drawPath would fill the open curve with the current brush, and an earlier call leaves its
    // colour set.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // The markers are also outlined with the curve's pen, which adds half its width to the radius:
    // 3.5 becomes 4.75 for CPU time, 4.5 becomes 7.5 for wall-clock time.
    painter.setBrush(colour);
    for (const Point &point : points)
        painter.drawEllipse(axes.at(point.length, point.*time), radius, radius);
}

void drawLegend(QPainter &painter, QPointF topLeft, const QList<std::pair<QPen, QString>> &rows)
{
    const QFontMetricsF metrics(painter.font());
    qreal width = 0;
    for (const auto &row : rows)
        width = std::max(width, metrics.horizontalAdvance(row.second));
    const qreal rowHeight = metrics.height() + 4;
    // The 52 is 8 pixels of margin, a 30-pixel line sample, a 6-pixel gap and 8 pixels after the
    // widest text; the 8 in the height is 4 above and 4 below the rows.
    const QRectF box(topLeft, QSizeF(width + 52, rowHeight * rows.size() + 8));
    painter.setPen(QPen(QColor(180, 180, 180), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qreal middle = box.top() + 4 + rowHeight * (i + 0.5);
        painter.setPen(rows[i].first);
        painter.drawLine(QPointF(box.left() + 8, middle), QPointF(box.left() + 38, middle));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(box.left() + 44, middle + metrics.ascent() / 2 - 1),
                         rows[i].second);
    }
}

} // namespace

// Exits with 2 for missing arguments, 1 when input or output fails and 0 on success. The
// application object supports fonts and text drawing; no event loop is run.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: plot INPUT.csv OUTPUT.png TITLE [NOTE]\n");
        return 2;
    }
    const std::vector<Point> points = readPoints(arguments[1]);
    if (points.size() < 2) {
        std::fprintf(stderr, "plot: fewer than two points in %s\n", qPrintable(arguments[1]));
        return 1;
    }

    // Both times of every point count towards the range, so neither curve can leave the plot.
    double lowTime = points.front().cpuMs;
    double highTime = points.front().cpuMs;
    for (const Point &point : points) {
        lowTime = std::min({lowTime, point.cpuMs, point.wallMs});
        highTime = std::max({highTime, point.cpuMs, point.wallMs});
    }
    // Measured in decades: 0.15 widens each end by a factor of about 1.4, and twice that by about
    // 2. It also keeps the ranges from being empty when all lengths or times are equal.
    const double margin = 0.15;
    const double xLow = std::log10(points.front().length) - margin;
    const double xHigh = std::log10(points.back().length) + margin;
    const double yLow = std::log10(lowTime) - 2 * margin;
    const double yHigh = std::log10(highTime) + 2 * margin;

    QImage image(900, 560, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before anything is painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);

    const QRectF area(QPointF(90, 70), QPointF(image.width() - 30, image.height() - 60));
    const Axes axes(area, xLow, xHigh, yLow, yHigh);
    drawGrid(painter, axes);

    const QColor cpuColour(31, 96, 180);
    const QColor wallColour(190, 190, 190);
    const QPen linearPen(QColor(90, 160, 90), 1.5, Qt::DotLine);
    const QPen limitPen(QColor(200, 40, 40), 1.5, Qt::DashLine);
    drawGuide(painter, axes, points.front(), 2.0, linearPen);
    drawGuide(painter, axes, points.front(), 2.2, limitPen);
    // The wall-clock line wide and pale under the CPU line, so that it still shows as a halo
    // where the two times coincide.
    drawSeries(painter, axes, points, &Point::wallMs, wallColour, 6, 4.5);
    drawSeries(painter, axes, points, &Point::cpuMs, cpuColour, 2.5, 3.5);

    // Drawn after the curves, because its white box hides whatever lies beneath it.
    drawLegend(painter, area.topLeft() + QPointF(12, 12),
               {{QPen(cpuColour, 2.5), u"CPU time per evaluation"_s},
                {QPen(wallColour, 6), u"wall-clock time per evaluation"_s},
                {linearPen, u"linear: 2× per doubling"_s},
                {limitPen, u"target limit: 2.2× per doubling"_s}});

    painter.setPen(Qt::black);
    QFont titleFont = font;
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, 10, image.width(), 26), Qt::AlignHCenter, arguments[3]);
    painter.setFont(font);
    if (arguments.size() > 4)
        painter.drawText(QRectF(0, 38, image.width(), 22), Qt::AlignHCenter, arguments[4]);
    painter.drawText(QRectF(area.left(), image.height() - 30, area.width(), 22), Qt::AlignHCenter,
                     u"input length (characters, log scale)"_s);
    painter.save();
    // After moving the origin and turning by -90 degrees, the text's x axis runs up the page. A
    // rectangle as wide as the plot is high, centred on the origin, therefore centres the caption
    // beside the time axis.
    painter.translate(18, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -10, area.height(), 22), Qt::AlignHCenter,
                     u"time per evaluation (log scale)"_s);
    painter.restore();
    painter.end();

    // The format is named explicitly, so the output is PNG whatever the file name ends in.
    if (!image.save(arguments[2], "PNG")) {
        std::fprintf(stderr, "plot: cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
