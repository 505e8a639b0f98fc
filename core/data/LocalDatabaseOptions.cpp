/*
 * Passes the question of where the database lives on to AppFolders.
 */
#include "core/data/LocalDatabaseOptions.h"

#include "platform/base/AppFolders.h"

namespace tavlo::data {

std::filesystem::path AppDataFolderSource::DatabaseFolder() const
{
    return base::AppFolders::Data();
}

} // namespace tavlo::data
