#pragma once
// The temperature sensor D371 and the mass sensor J547: model windows of the full form
// whose differences are their rows (J547 also offers its last value to other windows).
#include "sensors/models/ModelWindow.h"

class TfmD371 : public TfmModelWindow
{
    Q_OBJECT
public:
    explicit TfmD371(QWidget *parent = nullptr)
        : TfmModelWindow(*FindModelWindowRow(QStringLiteral("TfmD371")), parent)
    {
    }

protected:
    TfmD371(const ModelWindowRow &row, QWidget *parent) : TfmModelWindow(row, parent) {}
};

class TfmJ547 : public TfmD371
{
    Q_OBJECT
public:
    explicit TfmJ547(QWidget *parent = nullptr)
        : TfmD371(*FindModelWindowRow(QStringLiteral("TfmJ547")), parent)
    {
    }
};
