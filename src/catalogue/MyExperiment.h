#pragma once
// One laboratory work, or one group of works in the chooser's tree (a record without
// sensors). A value class: copies are deep and share nothing with their source.
#include "catalogue/MySensor.h"
#include "catalogue/NameValueList.h"

#include <QString>
#include <vector>

class tMyExperiment
{
public:
    int ID = -1;         // the work's number, equal to its key in the catalogue
    int ParentID = -1;   // the group it stands under in the chooser; -1 for none
    QString Name;        // title in the chooser, the main window's caption and reports
    bool Visible = true; // whether the chooser lists it at all
    std::vector<tMySensor> Sensors;
    tNameValueList Measure; // options of the measurement side
    // The processing template (Process also holds work options read by the main window).
    tNameValueList Process;
    tNameValueList Table;
    tNameValueList Statistic;
    tNameValueList SourceData;
    tNameValueList TempData;

    bool operator==(const tMyExperiment &other) const = default;
};
