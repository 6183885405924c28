/*
 * Keeps work records in a map keyed by id. Find answers a pointer into the map, or nullptr,
 * without inserting anything, and Get copies the record or returns a default one. Both Put
 * overloads create or overwrite the entry through operator[] and force its ID to the key.
 */
#include "catalogue/ExperimentCatalogue.h"

const tMyExperiment *tExperimentCatalogue::Find(int id) const
{
    const auto it = m_works.find(id);
    return it == m_works.end() ? nullptr : &it->second;
}

tMyExperiment *tExperimentCatalogue::Find(int id)
{
    const auto it = m_works.find(id);
    return it == m_works.end() ? nullptr : &it->second;
}

tMyExperiment tExperimentCatalogue::Get(int id) const
{
    const tMyExperiment *record = Find(id);
    return record ? *record : tMyExperiment();
}

tMyExperiment &tExperimentCatalogue::Put(int id)
{
    tMyExperiment &record = m_works[id];
    // Resetting to a default record clears fields left from a record already stored under the id,
    // which operator[] alone would keep.
    record = tMyExperiment();
    record.ID = id;
    return record;
}

tMyExperiment &tExperimentCatalogue::Put(int id, const tMyExperiment &record)
{
    tMyExperiment &stored = m_works[id];
    stored = record;
    // The key wins over the copied record's own ID, so Put(5, r) with r.ID 3 stores a record whose
    // ID is 5.
    stored.ID = id;
    return stored;
}
