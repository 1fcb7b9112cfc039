#pragma once

#include "xbase/status.h"

#include <QString>

namespace corvala {

class DialogService;

// What a student is told when a change to the records could not be saved.
QString StoreFailureText(const xbase::Status& failure);
// Shows that text as an error; nothing for a success.
void ShowStoreFailure(DialogService& dialogs, const xbase::Status& failure);

}  // namespace corvala
