// Creates or upgrades the service's tables.
#pragma once

#include "service/store/database.h"

namespace hydrova::service {

void ensureSchema(Database& db);

}  // namespace hydrova::service
