/*
 * Holds one answering function; until one is set, AutoAddActive returns false.
 */
#include "measure/AutoAddLink.h"

#include <utility>

namespace
{
AutoAddQuery g_query;
}

void SetAutoAddQuery(AutoAddQuery query)
{
    g_query = std::move(query);
}

bool AutoAddActive()
{
    return g_query && g_query();
}
