/*
 * Runs the demo command: it checks that exactly one operand, DIR, is given, then writes either the
 * whole demo installation or, with --sources, only the course descriptions and skins. The writing
 * runs inside RunDrawingCommand; a failure is printed to stderr and gives 1, success prints where
 * the files went and gives 0.
 */
#include "command.h"
#include "command_line.h"
#include "demo/demo_courses.h"
#include "demo/demo_installation.h"
#include "demo/demo_skin.h"

#include <cstdio>
#include <filesystem>

namespace corvala::tool {

namespace {

constexpr OptionSpec DemoOptions[] = {
    {"--sources", "", "write only the course descriptions (DIR/courses) and skins (DIR/skins)"},
};

constexpr CommandSyntax DemoSyntax{
    "demo",
    "usage: corvala-tool demo DIR\n"
    "       corvala-tool demo --sources DIR\n",
    "Writes a complete demo installation into DIR: install.ini, registry.ini, the tables, three\n"
    "courses with their movies and simulations, two skins and the help page. With --sources, writes\n"
    "what an author starts from: the demo's course descriptions with their materials, and its skins.\n",
    DemoOptions};

// What an author starts from: the course descriptions with their materials, and the skins.
demo::DemoResult WriteDemoSources(const std::filesystem::path& folder)
{
    // The course descriptions are written first; if they fail, the skins are not written.
    if (const demo::DemoCourseSources courses = demo::WriteDemoCourseSources(folder / "courses"); !courses.result.ok)
        return courses.result;
    return demo::WriteDemoSkins(folder / "skins");
}

}  // namespace

int runDemoCommand(CommandArguments arguments)
{
    return RunCommandLine(DemoSyntax, arguments, [](const CommandLine& line) {
        // DIR must be the one and only operand, with or without --sources.
        if (const auto problem = OperandCountProblem(line, 1))
            return RefuseCommandLine(DemoSyntax, *problem);
        const bool sourcesOnly = line.has("--sources");
        const std::filesystem::path folder = line.operands.front();
        return RunDrawingCommand([&] {
            const auto result = sourcesOnly ? WriteDemoSources(folder) : demo::WriteDemoInstallation(folder);
            if (!result.ok) {
                std::fprintf(stderr, "corvala-tool demo: %s\n", result.error.c_str());
                return 1;
            }
            std::printf(sourcesOnly ? "demo course descriptions and skins written to %s\n"
                                    : "demo installation written to %s\n",
                        folder.c_str());
            return 0;
        });
    });
}

}  // namespace corvala::tool
