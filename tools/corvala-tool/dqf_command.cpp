/*
 * Runs the dqf command with two actions: dump reads a simulation file and prints it as JSON on
 * stdout; build writes a simulation file from a JSON description. The action word is checked
 * first, and the operand count it needs follows from it. Both actions run inside a
 * QCoreApplication, and each gives 1 after printing an error or 0 on success.
 */
#include "command.h"
#include "command_line.h"

#include "simulation/simulation.h"
#include "simulation/simulation_description.h"
#include "simulation/simulation_dump.h"

#include <QCoreApplication>

#include <cstdio>

namespace corvala::tool {

namespace {

constexpr CommandSyntax DqfSyntax{
    "dqf",
    "usage: corvala-tool dqf dump FILE\n"
    "       corvala-tool dqf build DESCRIPTION.json OUT.dqf\n",
    "dump prints a simulation file (.dqf) of any version as JSON; build writes a simulation file\n"
    "from a JSON description (its pictures named relative to the description).\n",
    {}};

int dump(const char* file)
{
    // A read that fails has ok() false and its reason in error; the simulation is only
    // dereferenced after that check.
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
    // BuildSimulationFile reports success with an empty string and failure with its reason.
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
    return RunCommandLine(DqfSyntax, arguments, [](const CommandLine& line) {
        if (const auto problem = ActionProblem(line, {"dump", "build"}))
            return RefuseCommandLine(DqfSyntax, *problem);
        // The action word is operand 0, so "dump FILE" counts 2 operands and "build DESCRIPTION
        // OUT" counts 3.
        const bool dumping = line.operands.front() == "dump";
        if (const auto problem = OperandCountProblem(line, dumping ? 2 : 3))
            return RefuseCommandLine(DqfSyntax, *problem);
        // Picture formats come from Qt's plug-ins.
        return RunWithApplication<QCoreApplication>([&] {
            return dumping ? dump(line.operands[1].c_str()) : build(line.operands[1].c_str(), line.operands[2].c_str());
        });
    });
}

}  // namespace corvala::tool
