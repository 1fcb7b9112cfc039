#include "command.h"
#include "demo/demo_courses.h"
#include "demo/demo_installation.h"
#include "demo/demo_skin.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace corvala::tool {

namespace {

// What an author starts from: the course descriptions with their materials, and the skins.
demo::DemoResult WriteDemoSources(const std::filesystem::path& folder)
{
    if (const demo::DemoCourseSources courses = demo::WriteDemoCourseSources(folder / "courses"); !courses.result.ok)
        return courses.result;
    return demo::WriteDemoSkins(folder / "skins");
}

}  // namespace

int runDemoCommand(CommandArguments arguments)
{
    const bool sourcesOnly = arguments.size() == 2 && std::strcmp(arguments[0], "--sources") == 0;
    if (arguments.size() != 1 && !sourcesOnly) {
        std::fprintf(stderr, "usage: corvala-tool demo DIR\n       corvala-tool demo --sources DIR\n");
        return 2;
    }
    const char* const folder = arguments[arguments.size() - 1];
    return RunDrawingCommand([&] {
        const auto result = sourcesOnly ? WriteDemoSources(folder) : demo::WriteDemoInstallation(folder);
        if (!result.ok) {
            std::fprintf(stderr, "corvala-tool demo: %s\n", result.error.c_str());
            return 1;
        }
        std::printf(sourcesOnly ? "demo course descriptions and skins written to %s\n"
                                : "demo installation written to %s\n",
                    folder);
        return 0;
    });
}

}  // namespace corvala::tool
