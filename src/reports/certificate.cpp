#include "certificate.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace corvala::reports {

QString CertificateCourse(const QString& testTitle)
{
    static const QString Marker = QStringLiteral("ORVENDALE:");
    QString course = testTitle;
    if (const qsizetype at = course.toUpper().indexOf(Marker); at >= 0)
        course.remove(at, Marker.size());
    qsizetype first = 0;
    while (first < course.size() && course[first] == QChar(' '))
        ++first;
    qsizetype last = course.size();
    while (last > first && course[last - 1] == QChar(' '))
        --last;
    return course.mid(first, last - first);
}

TCertificate::TCertificate(QString studentName, const QString& testTitle)
{
    Band& title = report_.title(362);
    title.add<TextElement>(QRectF(0, 60, 0, 0), QStringLiteral("Completion Award"), Times(64, false, true)).centredOnBand();
    title.add<LineElement>(QPointF(198, 137), 559);
    picture_ = &title.add<PictureElement>(QRectF(413, 155, 136, 143), BuiltInCertificatePicture());
    title.add<TextElement>(QRectF(0, 308, 0, 0), QStringLiteral("Orvendale Group"), Times(19, true)).centredOnBand();
    title.add<TextElement>(QRectF(0, 336, 0, 0),
                           QStringLiteral("A Division of Bellmarsh University Continuing Education Center, Inc."),
                           Times(13, false, true))
        .centredOnBand();

    Band& detail = report_.detail(354);
    detail.add<TextElement>(QRectF(0, 36, 0, 0), QStringLiteral("Orvendale proudly presents this certificate to:"), Times(21))
        .centredOnBand();
    detail.add<TextElement>(QRectF(0, 75, 0, 0), std::move(studentName), Times(37, true, true)).centredOnBand();
    detail
        .add<MemoElement>(QRectF(193.5, 139, 573, 50), Times(21), TextAlign::Centre)
        .setText(QStringLiteral("For the successful completion of the training and testing requirements for the "
                                "following Orvendale training program"));
    detail.add<TextElement>(QRectF(0, 216, 0, 0), CertificateCourse(testTitle), Times(37, true, true)).centredOnBand();
    detail.add<PrintedAtElement>(QRectF(751, 278, 129, 0), PrintedAtElement::Shows::Date, Times(16), TextAlign::Centre);
    detail.add<LineElement>(QPointF(751, 296), 129);
    detail.add<TextElement>(QRectF(804, 305, 0, 0), QStringLiteral("Date"), Times(16));

    report_.OnBeforePrint = [this] { printed_ = false; };
    report_.OnNeedData = [this] { return !std::exchange(printed_, true); };
}

QImage BuiltInCertificatePicture()
{
    // A gold seal with a ribbon, drawn at four times its printed size.
    QImage seal(544, 572, QImage::Format_ARGB32_Premultiplied);
    seal.fill(Qt::transparent);
    QPainter painter(&seal);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold(198, 156, 48), deep(140, 100, 20), ribbon(150, 30, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ribbon);
    painter.drawPolygon(QPolygonF({QPointF(170, 300), QPointF(240, 300), QPointF(200, 560), QPointF(150, 500)}));
    painter.drawPolygon(QPolygonF({QPointF(304, 300), QPointF(374, 300), QPointF(394, 500), QPointF(344, 560)}));
    QPainterPath star;
    const QPointF centre(272, 260);
    for (int point = 0; point < 48; ++point) {
        const double angle = point * M_PI / 24;
        const double radius = point % 2 == 0 ? 250 : 225;
        const QPointF at(centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle));
        point == 0 ? star.moveTo(at) : star.lineTo(at);
    }
    star.closeSubpath();
    painter.setBrush(gold);
    painter.drawPath(star);
    painter.setPen(QPen(deep, 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 180, 180);
    painter.drawEllipse(centre, 150, 150);
    return seal;
}

}  // namespace corvala::reports
