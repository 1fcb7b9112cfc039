// Loading a complete skin: reading scheme.ini and every button image it names, as start-up does
// before the main window first shows; and decoding the first frame of a screen's background
// picture, as the first screen does.
#include "demo/demo_skin.h"
#include "platform/gif_decoder.h"
#include "skins/skin.h"

#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path demoSkins()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "corvala-skin-benchmark";
        std::filesystem::remove_all(path);
        if (!corvala::demo::WriteDemoSkins(path).ok)
            std::abort();
        return path;
    }();
    return folder;
}

void LoadSkin(benchmark::State& state, const char* skin)
{
    const std::string graphicDir = demoSkins().string() + "/";
    for (auto _ : state) {
        auto result = corvala::LoadSkin(graphicDir, std::string(skin) + "\\");
        if (!result.ok())
            state.SkipWithError(result.error.toStdString().c_str());
        benchmark::DoNotOptimize(result);
    }
}

void DecodeBackground(benchmark::State& state, const char* picture)
{
    QFile file(QString::fromStdString((demoSkins() / "Classic" / picture).string()));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no demo picture");
        return;
    }
    const QByteArray data = file.readAll();
    for (auto _ : state) {
        std::optional<corvala::GifDecoder> decoder = corvala::GifDecoder::open(data);
        if (!decoder) {
            state.SkipWithError("not a picture");
            return;
        }
        benchmark::DoNotOptimize(decoder->frame(0).image.constBits());
    }
}

BENCHMARK_CAPTURE(LoadSkin, Classic, "Classic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadSkin, Slate, "Slate")->Unit(benchmark::kMillisecond);
// The first screen of a fresh installation and the start-up picture.
BENCHMARK_CAPTURE(DecodeBackground, NoUsers, "nousers.gif")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodeBackground, StartUp, "init.gif")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "corvala-skin-benchmark");
    return 0;
}
