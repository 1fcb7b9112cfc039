/*
 * Generates a short movie with ffmpeg from synthetic sources, a moving test pattern and a 440 Hz
 * tone, at the requested size and length.
 */
#include "test_movies.h"

#include <QProcess>
#include <QStringList>

namespace corvala::testing {

bool WriteTestMovie(const std::filesystem::path& file, double seconds, int width, int height)
{
    const QString length = QString::number(seconds);
    // Pictures are MJPEG at 12 frames a second and sound is mono 16-bit PCM at 22050 Hz; -y
    // overwrites an existing file.
    const QStringList arguments{
        QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
        QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("testsrc2=size=%1x%2:rate=12:duration=%3").arg(width).arg(height).arg(length),
        QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("sine=frequency=440:sample_rate=22050:duration=%1").arg(length),
        QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-q:v"), QStringLiteral("8"),
        QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), QStringLiteral("-ac"), QStringLiteral("1"),
        QString::fromStdString(file.string())};
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // Fails when ffmpeg does not finish within 60 s, crashes or exits nonzero.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

}  // namespace corvala::testing
