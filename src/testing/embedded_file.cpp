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

xbase::Result<std::filesystem::path> FileInsideFolder(const std::string& folder, std::string_view relativeName)
{
    const bool driveLetter = relativeName.size() >= 2 && relativeName[1] == ':' &&
                             std::isalpha(static_cast<unsigned char>(relativeName[0]));
    if (driveLetter || relativeName.starts_with('/') || relativeName.starts_with('\\'))
        return unsafe(relativeName, "is not inside the test's folder");
    const std::string normalized = paths::normalize(relativeName);
    if (normalized.empty() || normalized.back() == '/')
        return unsafe(relativeName, "names no file");
    for (const auto& part : std::filesystem::path(normalized))
        if (part == "..")
            return unsafe(relativeName, "leads out of the test's folder");
    return paths::resolve(folder + normalized);
}

xbase::Status WriteFileWhenMissing(const std::filesystem::path& file, std::string_view bytes)
{
    std::error_code error;
    if (std::filesystem::exists(file, error))
        return xbase::Status();
    std::filesystem::path partial = file;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(partial, error);
            return xbase::Status(xbase::e4write, "cannot write " + file.string());
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return xbase::Status(xbase::e4write, "cannot write " + file.string());
    }
    return xbase::Status();
}

}  // namespace corvala
