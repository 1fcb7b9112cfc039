/*
 * Sends failures to an optional OnError callback, asks an optional writeGuard callback for a hold
 * on a table's files, and formats today's local date as YYYYMMDD text.
 */
#include "xbase.h"

#include <ctime>

namespace corvala::xbase {

Status Code4::report(Status failure) const
{
    // Only failures reach OnError, and none while errOff_ is set; an e4missing failure is shown
    // only while errOpen_ is set. The status is returned whether or not it was shown.
    const bool shown = !failure.ok() && !errOff_ && (errOpen_ || failure.code() != e4missing);
    if (shown && OnError)
        OnError(failure.code(), failure.message());
    return failure;
}

std::optional<std::shared_ptr<const void>> Code4::guardWrites(const std::filesystem::path& table) const
{
    // With no guard callback an empty pointer still counts as success; nullopt means the callback
    // gave no guard.
    if (!writeGuard)
        return std::shared_ptr<const void>();
    auto guard = writeGuard(table);
    if (!guard)
        return std::nullopt;
    return guard;
}

std::string date4today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

}  // namespace corvala::xbase
