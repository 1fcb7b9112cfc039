/*
 * Builds a one-page certificate as a band report. A title band holds the heading, a rule, the
 * picture and the issuer lines, and a detail band holds the presentation text, student, course,
 * date and optional score. Positions are designed for a 960 by 720 printable area and shifted
 * sideways and upwards to suit the chosen paper. The report's two callbacks share the printed_
 * flag so that each print run prints one detail band.
 */
#include "certificate.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvala::reports {

QString CertificateCourse(const QString& testTitle)
{
    // Upper case makes the search ignore letter case; only the first occurrence is removed,
    // wherever it stands in the title.
    static const QString Marker = QStringLiteral("ORVENDALE:");
    QString course = testTitle;
    if (const qsizetype at = course.toUpper().indexOf(Marker); at >= 0)
        course.remove(at, Marker.size());
    // Only the space character is trimmed, from both ends; tabs and other white space stay. A
    // title that is the marker followed by "  Welding  " gives "Welding".
    qsizetype first = 0;
    while (first < course.size() && course[first] == QChar(' '))
        ++first;
    qsizetype last = course.size();
    while (last > first && course[last - 1] == QChar(' '))
        --last;
    return course.mid(first, last - first);
}

namespace {

// The printable size of landscape Letter, which the certificate is designed on.
constexpr double DesignedWidth = 960;
constexpr double DesignedHeight = 720;

}  // namespace

TCertificate::TCertificate(QString studentName, const QString& testTitle, const PassedAttempt& attempt,
                           const CertificateSettings& settings)
    : report_(QPageLayout::Landscape, settings.paper)
{
    // On paper of another size the design moves right by half the difference in width, and the
    // title band gives up what the page is shorter.
    const QSizeF page = report_.printableSize();
    // Half the difference in width keeps the design centred: a printable size of 1026 by 698 gives
    // left 33 and up 22, so the title band shrinks to 340. Letter's 960 by 720 gives 0 and 0, and
    // a page taller than designed gives no negative up.
    const double left = (page.width() - DesignedWidth) / 2;
    const double up = std::max(0.0, DesignedHeight - page.height());

    // Every title element's top subtracts up, so the title keeps its layout and loses only space
    // above it; centred elements need no left shift.
    Band& title = report_.title(362 - up);
    title.add<TextElement>(QRectF(0, 60 - up, 0, 0), QStringLiteral("Completion Award"), Times(64, false, true))
        .centredOnBand();
    title.add<LineElement>(QPointF(198 + left, 137 - up), 559);
    // The band owns the element, so the pointer lives as long as report_; setPicture replaces the
    // seal through it.
    picture_ = &title.add<PictureElement>(QRectF(413 + left, 155 - up, 136, 143), BuiltInCertificatePicture());
    title.add<TextElement>(QRectF(0, 308 - up, 0, 0), settings.issuer, Times(19, true)).centredOnBand().shrinkToFit();
    title.add<TextElement>(QRectF(0, 336 - up, 0, 0), settings.issuerDetail, Times(13, false, true))
        .centredOnBand()
        .shrinkToFit();

    Band& detail = report_.detail(354);
    detail
        .add<TextElement>(QRectF(0, 36, 0, 0), settings.presenter + QStringLiteral(" proudly presents this certificate to:"),
                          Times(21))
        .centredOnBand()
        .shrinkToFit();
    detail.add<TextElement>(QRectF(0, 75, 0, 0), std::move(studentName), Times(37, true, true))
        .centredOnBand()
        .shrinkToFit();
    // Its left of 193.5 plus half its 573 width is 480, the middle of the designed width; when
    // shrinking to fit, the wrapped sentence keeps to the designed 50-pixel height.
    detail.add<MemoElement>(QRectF(193.5 + left, 139, 573, 50), Times(21), TextAlign::Centre)
        .shrinkToFit()
        .setText(QStringLiteral("For the successful completion of the training and testing requirements for the "
                                "following %1 training program")
                     .arg(settings.presenter));
    detail.add<TextElement>(QRectF(0, 216, 0, 0), CertificateCourse(testTitle), Times(37, true, true))
        .centredOnBand()
        .shrinkToFit();

    const QRectF dateBox(751 + left, 278, 129, 0);
    // When the passed date is wanted but the attempt has none, the certificate shows the date of
    // printing instead.
    if (settings.date == CertificateDate::Passed && attempt.takenOn)
        detail.add<TextElement>(dateBox, QLocale().toString(*attempt.takenOn, QLocale::ShortFormat), Times(16),
                                TextAlign::Centre);
    else
        detail.add<PrintedAtElement>(dateBox, PrintedAtElement::Shows::Date, Times(16), TextAlign::Centre);
    detail.add<LineElement>(QPointF(751 + left, 296), 129);
    detail.add<TextElement>(QRectF(804 + left, 305, 0, 0), QStringLiteral("Date"), Times(16));
    if (settings.showScore) {
        // The score stands opposite the date, as its mirror image.
        const double scoreLeft = DesignedWidth - 880 + left;
        detail.add<TextElement>(QRectF(scoreLeft, 278, 129, 0), QStringLiteral("%1 of 1000").arg(attempt.points),
                                Times(16), TextAlign::Centre);
        detail.add<LineElement>(QPointF(scoreLeft, 296), 129);
        detail.add<TextElement>(QRectF(scoreLeft, 305, 129, 0), QStringLiteral("Score"), Times(16), TextAlign::Centre);
    }

    // OnBeforePrint clears the flag for each print run and OnNeedData answers true once, then
    // false. Both lambdas hold this, so the certificate has to stay at its address while its
    // report prints.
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
    // The ribbons are drawn first so the star painted afterwards covers their upper ends.
    painter.drawPolygon(QPolygonF({QPointF(170, 300), QPointF(240, 300), QPointF(200, 560), QPointF(150, 500)}));
    painter.drawPolygon(QPolygonF({QPointF(304, 300), QPointF(374, 300), QPointF(394, 500), QPointF(344, 560)}));
    QPainterPath star;
    const QPointF centre(272, 260);
    // 48 points 7.5° apart alternate between radii 250 and 225, giving 24 tips around a centre in
    // the middle of the image's width.
    for (int point = 0; point < 48; ++point) {
        const double angle = point * M_PI / 24;
        const double radius = point % 2 == 0 ? 250 : 225;
        const QPointF at(centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle));
        point == 0 ? star.moveTo(at) : star.lineTo(at);
    }
    star.closeSubpath();
    painter.setBrush(gold);
    painter.drawPath(star);
    // Two rings are stroked with no fill over the gold star.
    painter.setPen(QPen(deep, 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 180, 180);
    painter.drawEllipse(centre, 150, 150);
    return seal;
}

}  // namespace corvala::reports
