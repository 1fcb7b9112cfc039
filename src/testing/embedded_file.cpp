/*
 * Places files named by a test inside the test's folder and writes them once. FileInsideFolder
 * checks both names before joining them. WriteFileWhenMissing writes through a sibling ".part"
 * file, so the wanted name only appears once every byte is written.
 */
#include "embedded_file.h"

#include "platform/paths.h"
#include "stored_bytes.h"
#include "xbase/xbase.h"

#include <cctype>
#include <fstream>
#include <system_error>

namespace corvala {

namespace {

xbase::Status unsafe(std::string_view name, const std::string& why)
{
    return xbase::Status(xbase::e4value, "the file name \"" + std::string(name) + "\" " + why);
}

}  // namespace

xbase::Result<std::filesystem::path> FileInsideFolder(const std::string& folder, std::string_view subfolder,
                                                      std::string_view fileName)
{
    // Both names go through the same checks. An empty subfolder passes them and adds no separator
    // to the joined path.
    for (const std::string_view name : {subfolder, fileName}) {
        const bool driveLetter =
            name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
        if (driveLetter || name.starts_with('/') || name.starts_with('\\'))
            return unsafe(name, "is not inside the test's folder");
        // Each part of the normalised name is compared with "..", so a climbing step anywhere in
        // the name refuses it.
        for (const auto& part : std::filesystem::path(paths::normalize(name)))
            if (part == "..")
                return unsafe(name, "leads out of the test's folder");
    }
    const std::string file = paths::normalize(fileName);
    if (file.empty() || file.back() == '/')
        return unsafe(fileName, "names no file");
    return paths::resolve(folder + paths::normalize(subfolder) + (subfolder.empty() ? "" : "/") + file);
}

xbase::Status WriteFileWhenMissing(const std::filesystem::path& file, std::string_view bytes)
{
    std::error_code error;
    // When the check itself fails, exists reports false, so the write is attempted anyway.
    if (std::filesystem::exists(file, error))
        return xbase::Status();
    std::filesystem::path partial = file;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before testing the stream makes a failed final flush count as a failed write.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, error);
            return xbase::Status(xbase::e4write, "cannot write " + file.string());
        }
    }
    std::filesystem::rename(partial, file, error);
    // On a failed rename the partial file is removed, so no ".part" file is left beside the wanted
    // one.
    if (error) {
        std::filesystem::remove(partial, error);
        return xbase::Status(xbase::e4write, "cannot write " + file.string());
    }
    return xbase::Status();
}

}  // namespace corvala
