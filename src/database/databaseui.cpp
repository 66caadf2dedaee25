#include "database/databaseui.h"

DatabaseUi &databaseUi()
{
    static DatabaseUi port;
    return port;
}
