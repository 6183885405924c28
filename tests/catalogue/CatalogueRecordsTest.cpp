// Work records, sensor entries and the catalogue map: defaults, deep copies, lookups.
#include "CatalogueTestSupport.h"
#include "catalogue/ExperimentCatalogue.h"
#include "catalogue/MainDM.h"

#include <gtest/gtest.h>

TEST(CatalogueRecords, DefaultsAreDefined)
{
    const tMyExperiment work;
    EXPECT_EQ(work.ID, -1);
    EXPECT_EQ(work.ParentID, -1);
    EXPECT_TRUE(work.Name.isEmpty());
    EXPECT_TRUE(work.Visible);
    EXPECT_TRUE(work.Sensors.empty());
    for (const tNameValueList *list :
         {&work.Measure, &work.Process, &work.Table, &work.Statistic, &work.SourceData, &work.TempData})
        EXPECT_TRUE(list->IsEmpty());

    // ID, Freq, Min and Max have defined values too: an unset Freq would reach a sensor.
    const tMySensor sensor;
    EXPECT_EQ(sensor.ID, -1);
    EXPECT_EQ(sensor.Freq, 10000);
    EXPECT_EQ(sensor.Min, 0);
    EXPECT_EQ(sensor.Max, 0);
    EXPECT_TRUE(sensor.Name.isEmpty());
    EXPECT_TRUE(sensor.AltSensor.isEmpty());
    EXPECT_EQ(sensor.FormatY, "0.###");
    EXPECT_EQ(sensor.MinX, 0);
    EXPECT_EQ(sensor.MaxX, 20);
    EXPECT_EQ(sensor.FormatX, "0.0###");
    EXPECT_TRUE(sensor.Params.IsEmpty());
    EXPECT_TRUE(sensor.Alternatives.empty());
}

TEST(CatalogueRecords, CopiesShareNothingWithTheirSource)
{
    tMyExperiment source;
    source.ID = 5;
    source.Process.Add("UseAutoAdd=true");
    tMySensor sensor;
    sensor.Name = "R541";
    // An empty FormatY must survive copying rather than be replaced by the default.
    sensor.FormatY = "";
    tMySensor alternative;
    alternative.Name = "R542";
    sensor.Alternatives.push_back(alternative);
    source.Sensors.push_back(sensor);

    tMyExperiment copy = source;
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.Sensors[0].FormatY, ""); // copied, not defaulted
    // The copy is changed at three depths: the list, the entry and the alternative. None of these
    // changes may reach the source.
    copy.Process.Add("Syncronized=1");
    copy.Sensors[0].Freq = 1;
    copy.Sensors[0].Alternatives[0].Freq = 2;
    EXPECT_EQ(source.Process.Count(), 1);
    EXPECT_EQ(source.Sensors[0].Freq, 10000);
    EXPECT_EQ(source.Sensors[0].Alternatives[0].Freq, 10000);

    // The reverse direction: a change to the source must not reach the copy.
    source.Sensors[0].Params.Add("Average=5");
    EXPECT_TRUE(copy.Sensors[0].Params.IsEmpty());

    // Assigning a record with one entry to one with three leaves one entry.
    tMyExperiment three;
    three.Sensors.resize(3);
    three = source;
    EXPECT_EQ(three.Sensors.size(), 1u);
    EXPECT_EQ(three, source);

    // Self-assignment through a reference must leave the record unchanged.
    tMyExperiment &self = three;
    three = self;
    EXPECT_EQ(three, source);
}

TEST(CatalogueRecords, NameValueLookupTakesTheFirstLineWithoutRegardToCase)
{
    // The lines cover two names differing only in case, a value holding '=', an empty value, a
    // line without '=', and a name ending in a blank.
    const tNameValueList list{"Кривая=первая", "КРИВАЯ=вторая", "Key=a=b", "Empty=", "NoEquals", "Blank =x"};
    EXPECT_EQ(list.Value("кривая"), "первая");
    EXPECT_EQ(list.IndexOfName("кРиВаЯ"), 0);
    EXPECT_EQ(list.ValueAt(1), "вторая");
    // The value is everything after the first '='.
    EXPECT_EQ(list.Value("key"), "a=b");
    EXPECT_TRUE(list.HasName("Empty"));
    EXPECT_EQ(list.Value("Empty"), "");
    EXPECT_FALSE(list.HasName("Missing"));
    EXPECT_FALSE(list.HasName("Blank"));       // the blank belongs to the name
    EXPECT_EQ(list.Lines().at(4), "NoEquals"); // file order, nothing sorted or dropped
}

TEST(CatalogueRecords, OptionsReadAsIntegersAndFlags)
{
    const tNameValueList list{"HideUnusedSensors=0", "Syncronized=abc", "UsePreProcess=True",
                              "AutoOpen=true ", "Count= 12"};
    // A missing name gives the default, and a leading blank before the digits still parses. IsTrue
    // compares names without regard to case.
    EXPECT_EQ(list.IntValue("HideUnusedSensors", 1), 0);
    EXPECT_EQ(list.IntValue("Syncronized", 0), 0);
    EXPECT_EQ(list.IntValue("Missing", 7), 7);
    EXPECT_EQ(list.IntValue("Count", 0), 12);
    EXPECT_TRUE(list.IsTrue("usepreprocess"));
    // A trailing blank keeps the value from counting as true.
    EXPECT_FALSE(list.IsTrue("AutoOpen"));
    EXPECT_FALSE(list.IsTrue("Missing"));
}

TEST(CatalogueRecords, CatalogueIteratesInIdOrderAndReadersNeverInsert)
{
    tExperimentCatalogue catalogue;
    // Put creates the record and returns it; the loop below checks that its ID equals the key.
    for (int id : {100, 0, 22})
        catalogue.Put(id).Name = QString::number(id);
    std::vector<int> ids;
    for (const auto &[id, work] : catalogue) {
        ids.push_back(id);
        EXPECT_EQ(work.ID, id);
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 22, 100}));

    // "None chosen" and other missing works answer empty without being stored.
    EXPECT_EQ(catalogue.Find(-1), nullptr);
    EXPECT_EQ(catalogue.Get(-1), tMyExperiment());
    EXPECT_EQ(catalogue.Get(23).Name, "");
    EXPECT_EQ(catalogue.Count(), 3);

    // A reference stays valid while other records come and go.
    const tMyExperiment *work22 = catalogue.Find(22);
    catalogue.Put(5);
    catalogue.Erase(100);
    catalogue.Erase(12345);
    EXPECT_EQ(catalogue.Find(22), work22);
    EXPECT_EQ(catalogue.Count(), 3);

    // Put replaces a record completely.
    catalogue.Find(22)->Sensors.resize(2);
    // Put on an existing key returns a fresh record, so the two sensors resized in are gone.
    EXPECT_TRUE(catalogue.Put(22).Sensors.empty());

    catalogue.Clear();
    EXPECT_TRUE(catalogue.IsEmpty());
    EXPECT_EQ(catalogue.begin(), catalogue.end());
}

TEST(CatalogueRecords, SensorEntryBindsToItselfOrItsAlternative)
{
    tMySensor sensor;
    sensor.Name = "G347";
    sensor.Freq = 100;
    tMySensor first;
    first.Name = "G348";
    first.Freq = 200;
    tMySensor second = first;
    second.Freq = 300;
    sensor.Alternatives = {first, second};

    // Accepts the entry's own model or any alternative's model, compared case-sensitively.
    EXPECT_TRUE(sensor.AcceptsModel("G347"));
    EXPECT_TRUE(sensor.AcceptsModel("G348"));
    EXPECT_FALSE(sensor.AcceptsModel("g348")); // model codes compare exactly
    EXPECT_EQ(sensor.BindTo("G347"), sensor);
    // Both alternatives are named G348, and the first one, with Freq 200, wins. A model with no
    // match binds to a default entry.
    EXPECT_EQ(sensor.BindTo("G348").Freq, 200); // the first matching alternative
    EXPECT_EQ(sensor.BindTo("Q347"), tMySensor());
}

TEST(CatalogueRecords, DataModuleHoldsTheBuiltInWorks)
{
    TdmMain module;
    // A new data module starts in mode 2, with no user and all 27 built-in works.
    EXPECT_EQ(module.GetMode(), 2);
    EXPECT_EQ(module.GetUser(), "");
    EXPECT_EQ(module.Experiments.Count(), 27);
}
