// Replays a fuzz target's saved inputs as an ordinary test: every file of the corpus folder
// and, when the folder exists, of the findings folder goes once through the target's
// LLVMFuzzerTestOneInput. A crash or a broken property stops the run as it would stop the fuzzer.
//
//   replay_TARGET --corpus DIR [--findings DIR]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Defined by the targets that need set-up before their first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

struct ReplayFolders {
    fs::path corpus;
    std::optional<fs::path> findings;
};

std::optional<ReplayFolders> parseArguments(int argc, char** argv)
{
    ReplayFolders folders;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--corpus")
            folders.corpus = argv[i + 1];
        else if (option == "--findings")
            folders.findings = fs::path(argv[i + 1]);
        else
            return std::nullopt;
    }
    if (argc % 2 == 0 || folders.corpus.empty())
        return std::nullopt;
    return folders;
}

// The regular files of the folder, in name order so that every run replays them alike.
std::vector<fs::path> inputsIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replay(const fs::path& file)
{
    const std::string bytes = contentOf(file);
    // A copy of exactly the input's size, so that reading past its end is caught.
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.c_str(), data.size());
    LLVMFuzzerTestOneInput(data.data(), data.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const auto folders = parseArguments(argc, argv);
    if (!folders) {
        std::fprintf(stderr, "usage: %s --corpus DIR [--findings DIR]\n", argv[0]);
        return 2;
    }
    std::error_code error;
    if (!fs::is_directory(folders->corpus, error)) {
        std::fprintf(stderr, "no corpus folder %s\n", folders->corpus.c_str());
        return 1;
    }
    std::vector<fs::path> inputs = inputsIn(folders->corpus);
    if (inputs.empty()) {
        std::fprintf(stderr, "the corpus folder %s holds no input\n", folders->corpus.c_str());
        return 1;
    }
    if (folders->findings && fs::is_directory(*folders->findings, error)) {
        const std::vector<fs::path> findings = inputsIn(*folders->findings);
        inputs.insert(inputs.end(), findings.begin(), findings.end());
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path& input : inputs)
        replay(input);
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
