#include "command.h"

#include "simulation/simulation.h"
#include "simulation/simulation_description.h"
#include "simulation/simulation_dump.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace corvala::tool {

namespace {

int usage()
{
    std::fprintf(stderr, "usage: corvala-tool dqf dump FILE\n"
                         "       corvala-tool dqf build DESCRIPTION.json OUT.dqf\n");
    return 2;
}

int dump(const char* file)
{
    const SimulationReadResult result = ReadSimulationFile(file);
    if (!result.ok()) {
        std::fprintf(stderr, "corvala-tool dqf dump: %s: %s\n", file, result.error.c_str());
        return 1;
    }
    std::fputs(SimulationToJson(*result.simulation).c_str(), stdout);
    return 0;
}

int build(const char* description, const char* output)
{
    if (const std::string error = BuildSimulationFile(description, output); !error.empty()) {
        std::fprintf(stderr, "corvala-tool dqf build: %s: %s\n", description, error.c_str());
        return 1;
    }
    std::printf("%s written\n", output);
    return 0;
}

}  // namespace

int runDqfCommand(CommandArguments arguments)
{
    // Picture formats come from Qt's plug-ins.
    return RunWithApplication<QCoreApplication>([&] {
        if (arguments.size() == 2 && std::strcmp(arguments[0], "dump") == 0)
            return dump(arguments[1]);
        if (arguments.size() == 3 && std::strcmp(arguments[0], "build") == 0)
            return build(arguments[1], arguments[2]);
        return usage();
    });
}

}  // namespace corvala::tool
