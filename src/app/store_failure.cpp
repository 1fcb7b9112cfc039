/*
 * Turns a failed store status into the student's message, and shows it as an error only when the
 * status is not ok.
 */
#include "store_failure.h"

#include "platform/dialogs.h"

namespace corvala {

QString StoreFailureText(const xbase::Status& failure)
{
    return QStringLiteral("The change could not be saved: ") + QString::fromStdString(failure.message());
}

void ShowStoreFailure(DialogService& dialogs, const xbase::Status& failure)
{
    if (!failure.ok())
        dialogs.showError(StoreFailureText(failure), true);
}

}  // namespace corvala
