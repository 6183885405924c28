#pragma once
// The catalogue of laboratory works: work id -> work record, iterated in ascending id
// order. References to a record stay valid while that record stays in the catalogue.
//
// Readers never add records: looking up a work that is not there (such as -1, "none
// chosen") answers nullptr or an empty record and leaves the catalogue as it was. Only
// the creators (the built-in set, the scenario reader) store records, through Put().
#include "catalogue/MyExperiment.h"

#include <map>

class tExperimentCatalogue
{
public:
    using Map = std::map<int, tMyExperiment>;

    // The record stored under the id, or nullptr.
    const tMyExperiment *Find(int id) const;
    tMyExperiment *Find(int id);
    bool Contains(int id) const { return m_works.count(id) != 0; }
    // A copy of the record stored under the id; an empty record (ID -1) when there is none.
    tMyExperiment Get(int id) const;

    // Stores a fresh record under the id, replacing any record there, sets its ID to
    // the id and returns it for filling in.
    tMyExperiment &Put(int id);
    // Stores a copy of the record under the id (its ID becomes the id).
    tMyExperiment &Put(int id, const tMyExperiment &record);

    void Erase(int id) { m_works.erase(id); }
    void Clear() { m_works.clear(); }
    int Count() const { return int(m_works.size()); }
    bool IsEmpty() const { return m_works.empty(); }

    Map::const_iterator begin() const { return m_works.begin(); }
    Map::const_iterator end() const { return m_works.end(); }

    void Swap(tExperimentCatalogue &other) noexcept { m_works.swap(other.m_works); }
    bool operator==(const tExperimentCatalogue &other) const = default;

private:
    Map m_works;
};
