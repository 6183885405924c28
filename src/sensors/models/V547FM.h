#pragma once
// The relative-humidity sensors V547 and V541: a model window of the full form that
// broadcasts its markers but does not follow those of other windows.
#include "sensors/models/ModelWindow.h"

class TfmV547 : public TfmModelWindow
{
    Q_OBJECT
public:
    explicit TfmV547(QWidget *parent = nullptr)
        : TfmModelWindow(*FindModelWindowRow(QStringLiteral("TfmV547")), parent)
    {
    }
};
