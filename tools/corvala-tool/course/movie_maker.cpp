#include "movie_maker.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace corvala::course {

namespace fs = std::filesystem;

namespace {

constexpr int FramesPerSecond = 12;
constexpr int SampleRate = 22050;
// ffmpeg's JPEG quality scale: 2 is best, 31 worst; 7 keeps titles crisp and files small.
constexpr int JpegQuality = 7;
constexpr int EncodeTimeoutMs = 5 * 60 * 1000;

constexpr std::array FontFiles{
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

struct Palette {
    const char* from;
    const char* to;
    const char* box;
};

constexpr std::array Palettes{
    Palette{"0x1d4f7a", "0x6fa8dc", "orange"},   Palette{"0x274e13", "0x93c47d", "yellow"},
    Palette{"0x4c1130", "0xc27ba0", "white"},    Palette{"0x7f6000", "0xf1c232", "navy"},
    Palette{"0x20124d", "0x8e7cc3", "lime"},     Palette{"0x0c343d", "0x76a5af", "coral"},
};
// A pentatonic scale from C5, so that neighbouring movies sound apart and none shrills.
constexpr std::array Tones{523, 587, 659, 784, 880, 1047};

std::uint32_t nameHash(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
        hash *= 16777619u;
    }
    return hash;
}

// The title in one line, or in two broken at the blank nearest the middle when it is long
// for the picture.
std::string titleLines(const std::string& title, std::size_t longestLine)
{
    if (title.size() <= longestLine)
        return title;
    std::size_t best = std::string::npos;
    for (std::size_t i = title.find(' '); i != std::string::npos; i = title.find(' ', i + 1)) {
        const auto distance = [&](std::size_t at) { return at > title.size() / 2 ? at - title.size() / 2 : title.size() / 2 - at; };
        if (best == std::string::npos || distance(i) < distance(best))
            best = i;
    }
    return best == std::string::npos ? title : title.substr(0, best) + "\n" + title.substr(best + 1);
}

std::size_t longestLineOf(const std::string& text)
{
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

// Movies made before, kept in the user's cache folder by what made them: the ffmpeg program and
// everything it was told. A course built again, or another course with the same movie, copies
// the movie instead of encoding it again, which takes seconds a movie. Without a cache folder
// every movie is encoded.
class MovieCache {
public:
    MovieCache(const std::string& ffmpeg, const std::string& recipe)
    {
        const char* cacheHome = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        if (cacheHome && *cacheHome == '/')
            folder_ = fs::path(cacheHome) / "corvala" / "movies";
        else if (home && *home == '/')
            folder_ = fs::path(home) / ".cache" / "corvala" / "movies";
        else
            return;
        // Another ffmpeg may encode otherwise: its size and time go into the key.
        std::error_code error;
        const auto programSize = fs::file_size(ffmpeg, error);
        const auto programTime = fs::last_write_time(ffmpeg, error).time_since_epoch().count();
        const std::string key = ffmpeg + '\n' + std::to_string(programSize) + '\n' + std::to_string(programTime) + '\n' + recipe;
        std::uint64_t hash = 14695981039346656037ULL;
        for (const char c : key)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        char name[24];
        std::snprintf(name, sizeof name, "%016llx.avi", static_cast<unsigned long long>(hash));
        file_ = folder_ / name;
    }

    // True when the movie was made before and is now at the target.
    bool copyTo(const fs::path& target) const
    {
        std::error_code error;
        return !file_.empty() && fs::is_regular_file(file_, error) &&
               fs::copy_file(file_, target, fs::copy_options::overwrite_existing, error);
    }

    // Keeps a copy of the movie just made; put in place whole, so that a build running at the
    // same time never copies half a movie.
    void keep(const fs::path& made) const
    {
        if (file_.empty())
            return;
        std::error_code error;
        fs::create_directories(folder_, error);
        const fs::path partial = file_.string() + ".partial-" + std::to_string(::getpid());
        if (fs::copy_file(made, partial, fs::copy_options::overwrite_existing, error))
            fs::rename(partial, file_, error);
        if (error)
            fs::remove(partial, error);
    }

private:
    fs::path folder_;
    fs::path file_;
};

}  // namespace

MovieSize SizeOf(MovieLayout layout)
{
    return layout == MovieLayout::Framed ? MovieSize{320, 240} : MovieSize{640, 336};
}

MovieMaker::MovieMaker()
{
    ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).toStdString();
    const auto font = std::find_if(FontFiles.begin(), FontFiles.end(), [](const char* file) { return fs::exists(file); });
    if (font != FontFiles.end())
        font_ = *font;
    if (ffmpeg_.empty())
        problem_ = "the program ffmpeg, which makes the movies, is not installed (Debian package ffmpeg)";
    else if (font_.empty())
        problem_ = "no font for the movie titles: install fonts-liberation or fonts-dejavu";
}

std::string MovieMaker::make(const MovieContent& movie, const fs::path& folder) const
{
    if (!problem_.empty())
        return problem_;
    const MovieSize size = SizeOf(movie.layout);
    const std::uint32_t hash = nameHash(movie.file);
    const Palette& palette = Palettes[hash % Palettes.size()];
    const int tone = Tones[(hash / Palettes.size()) % Tones.size()];

    // The title goes to ffmpeg in a file of its own, so no character of it needs quoting.
    const std::string text = titleLines(movie.title, movie.layout == MovieLayout::Framed ? 24 : 36);
    const std::string textFile = "title.txt";
    if (std::ofstream out(folder / textFile, std::ios::binary); !(out << text && out.flush()))
        return "cannot write the title of " + movie.file + ".avi in " + folder.string();
    const int fontSize = std::min(size.height / 10, static_cast<int>((size.width - 24) / (0.6 * static_cast<double>(longestLineOf(text)))));

    const QString seconds = QString::number(movie.seconds);
    const QString picture = QStringLiteral("%1x%2").arg(size.width).arg(size.height);
    const QString boxSide = QString::number(size.height / 8);
    const QString graph =
        QStringLiteral("[0:v][1:v]overlay=x='mod(t*%1,W-w)':y='H-h-%2':shortest=1,"
                       "drawtext=fontfile=%3:textfile=%4:expansion=none:fontsize=%5:fontcolor=white:"
                       "borderw=2:bordercolor=black@0.6:line_spacing=6:x=(w-tw)/2:y=(h-th)/2-%2[v]")
            .arg(size.width / 6)
            .arg(size.height / 12)
            .arg(QString::fromStdString(font_), QString::fromStdString(textFile))
            .arg(std::max(fontSize, 10));
    const QStringList arguments{
        "-nostdin", "-v", "error", "-y",
        "-f", "lavfi", "-i",
        QStringLiteral("gradients=size=%1:rate=%2:duration=%3:speed=0.02:c0=%4:c1=%5:nb_colors=2")
            .arg(picture).arg(FramesPerSecond).arg(seconds, palette.from, palette.to),
        "-f", "lavfi", "-i",
        QStringLiteral("color=c=%1:size=%2x%2:rate=%3").arg(palette.box, boxSide).arg(FramesPerSecond),
        "-f", "lavfi", "-i",
        QStringLiteral("sine=frequency=%1:beep_factor=2:sample_rate=%2:duration=%3").arg(tone).arg(SampleRate).arg(seconds),
        "-filter_complex", graph,
        "-map", "[v]", "-map", "2:a",
        "-c:v", "mjpeg", "-q:v", QString::number(JpegQuality), "-pix_fmt", "yuvj420p",
        "-c:a", "pcm_s16le", "-ac", "1", "-ar", QString::number(SampleRate),
        QString::fromStdString("./" + movie.file + ".avi"),
    };
    const fs::path target = folder / (movie.file + ".avi");
    const MovieCache cache(ffmpeg_, arguments.join(QChar('\n')).toStdString() + '\n' + text);
    if (cache.copyTo(target))
        return {};
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QString::fromStdString(ffmpeg_), arguments);
    if (!process.waitForStarted())
        return "cannot start " + ffmpeg_ + ": " + process.errorString().toStdString();
    if (!process.waitForFinished(EncodeTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return "ffmpeg did not finish " + movie.file + ".avi in time";
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return "ffmpeg could not make " + movie.file + ".avi" + (errors.isEmpty() ? "" : ": " + errors.toStdString());
    }
    cache.keep(target);
    return {};
}

}  // namespace corvala::course
