/*
 * Decodes each incoming block into m_block, which is cleared first so nothing carries over between
 * blocks. The parser's log lines go to the program log, and each unplugged marker posts one
 * SensorUnplugged message with the window's Tag.
 */
#include "measure/BinMeasureMDIFM.h"

#include "core/LogFile.h"
#include "platform/AppMessage.h"
#include "platform/plot/XYPlot.h"

TfmBinMeasureMDI::TfmBinMeasureMDI(QWidget *parent) : TfmMeasureMDI(parent)
{
    FormatY = QStringLiteral("0");
}

void TfmBinMeasureMDI::ParseData(const QByteArray &bytes)
{
    m_block.Clear();
    m_parser.Parse(bytes, m_block);
    for (const QString &line : m_block.logLines)
        LogToProgramLog(line);
    for (int i = 0; i < m_block.unplugged; ++i)
        PostAppMessage(AppMsg::SensorUnplugged, Tag, 0);

    // Every XYLine child of the window is locked, including any that these channels do not feed.
    const QList<XYLine *> lines = findChildren<XYLine *>();
    for (XYLine *line : lines)
        line->SetLockInvalidate(true);
    // The channel index doubles as the line selector passed to AddData.
    for (int channel = BinaryStateParser::Output::ChannelCount - 1; channel >= 0; --channel)
        AddData(m_block.channels[size_t(channel)], quint8(channel));
    for (XYLine *line : lines)
        line->SetLockInvalidate(false);
}
