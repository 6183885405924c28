#pragma once
// The base of the gate and pulse-counter windows, whose stream carries two-state samples:
// one block becomes four channels of 0/1 samples handed to AddData.
#include "measure/BinaryStateParser.h"
#include "measure/MeasureMDIFM.h"

class TfmBinMeasureMDI : public TfmMeasureMDI
{
    Q_OBJECT
public:
    explicit TfmBinMeasureMDI(QWidget *parent = nullptr);

    // Channels 3, 2, 1, 0 in this order, each also when empty; the lines repaint once.
    void ParseData(const QByteArray &bytes) override;

private:
    BinaryStateParser m_parser;
    BinaryStateParser::Output m_block;
};
