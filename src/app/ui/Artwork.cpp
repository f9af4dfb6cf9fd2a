/*
 * Draws the program's artwork with QPainter: a teardrop outline and an orange gradient shared by
 * the icon and the logo. programIcon renders the drop at 16, 32 and 64 pixels into one QIcon.
 * logoPixmap lays out a rounded dark-blue panel with the drop on the left and three lines of text.
 * All sizes in the logo follow the picture's height.
 */
#include "app/ui/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace rzt::ui {

namespace {

// The drop's point is at the top centre of the rectangle. Two cubic curves run down the sides,
// reaching full width from about 45% of the height, and meet at the bottom centre, which closes
// the outline.
QPainterPath dropPath(const QRectF& drop)
{
    QPainterPath path;
    path.moveTo(drop.center().x(), drop.top());
    path.cubicTo(drop.right(), drop.top() + drop.height() * 0.45, drop.right(), drop.bottom(), drop.center().x(),
                 drop.bottom());
    path.cubicTo(drop.left(), drop.bottom(), drop.left(), drop.top() + drop.height() * 0.45, drop.center().x(),
                 drop.top());
    return path;
}

QBrush dropBrush(const QRectF& drop)
{
    // The gradient spans the drop's own rectangle diagonally, so it scales with every size drawn.
    QLinearGradient dg(drop.topLeft(), drop.bottomRight());
    dg.setColorAt(0, QColor(0xff, 0xd5, 0x4f));
    dg.setColorAt(1, QColor(0xf5, 0x7c, 0x00));
    return dg;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (int side : {16, 32, 64}) {
        QPixmap pix(side, side);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        // At 32 pixels the drop spans x 5.76 to 26.24 and y 1.28 to 30.72, which leaves a margin
        // for the outline.
        const QRectF drop(side * 0.18, side * 0.04, side * 0.64, side * 0.92);
        // The outline width grows with size but never drops below one pixel: 16 gives 1, 32 gives
        // 1.33 and 64 gives 2.67.
        p.setPen(QPen(QColor(0x05, 0x1f, 0x3a), qMax(1.0, side / 24.0)));
        p.setBrush(dropBrush(drop));
        p.drawPath(dropPath(drop));
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

QPixmap logoPixmap(const QSize& size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));

    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0, QColor(0x0b, 0x3d, 0x6e));
    bg.setColorAt(1, QColor(0x05, 0x1f, 0x3a));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    // The panel is inset by one pixel on every side, and its corner radius is 6% of the height.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), r.height() * 0.06, r.height() * 0.06);

    // A fuel drop on the left.
    const qreal h = r.height();
    const QRectF drop(r.left() + h * 0.12, r.top() + h * 0.2, h * 0.42, h * 0.6);
    p.setBrush(dropBrush(drop));
    p.drawPath(dropPath(drop));

    const qreal textLeft = drop.right() + h * 0.12;
    const QRectF titleRect(textLeft, r.top() + h * 0.18, r.right() - textLeft - h * 0.08, h * 0.38);
    QFont title(QStringLiteral("Liberation Sans"));
    title.setBold(true);
    // Font sizes follow the height: for the 255-pixel logo of the main window, the title is 76
    // pixels, the subtitle 25, and the long line starts at 14.
    title.setPixelSize(qMax(8, int(h * 0.30)));
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R.Z.T."));

    QFont sub(QStringLiteral("Liberation Sans"));
    sub.setPixelSize(qMax(6, int(h * 0.10)));
    p.setFont(sub);
    p.setPen(QColor(0xcf, 0xe3, 0xf7));
    const QRectF subRect(textLeft, titleRect.bottom(), titleRect.width(), h * 0.14);
    p.drawText(subRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zertandel"));
    QFont small(sub);
    const QString line = QStringLiteral("Registro de Movimentação de Combustíveis");
    int px = qMax(6, int(h * 0.055));
    small.setPixelSize(px);
    // Shrinks the long line one pixel at a time until it fits the title's width or reaches 6
    // pixels.
    while (px > 6 && QFontMetrics(small).horizontalAdvance(line) > titleRect.width()) {
        small.setPixelSize(--px);
    }
    p.setFont(small);
    const QRectF lineRect(textLeft, subRect.bottom(), titleRect.width(), h * 0.12);
    // On a small picture the line does not fit even in the smallest letters: leave it out.
    if (QFontMetrics(small).horizontalAdvance(line) <= titleRect.width())
        p.drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter, line);
    return pix;
}

} // namespace rzt::ui
