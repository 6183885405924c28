#pragma once
// Rewriting a calibration table the sensor keeps in its memory, for the windows whose sensors
// hold tables: the commands whose replies the table protocol reads itself, reading an open
// table whole into the editor, writing the edited table back (the table as read goes back
// when the sensor breaks the write off) and the live ADC reading the editor shows.
#include "measure/CalibrationPoints.h"

#include <QString>
#include <optional>

class QObject;
class QTimer;
class QWidget;
class TfmCalibrate;
class TfmMeasureMDI;

class tSensorTableEditing
{
public:
    // window: the window whose sensor keeps the table; its commands go through the
    // measurement host and the messages are shown over it. poll: the window's timer of the
    // live reading, running while the editor shows a table.
    tSensorTableEditing(TfmMeasureMDI &window, QTimer &poll) : m_window(window), m_poll(poll) {}

    // For the window's OnReply: true when the reply answers an Exchange under way, so the
    // window's own handlers never see it.
    bool TakeReply(const QString &reply);
    // A command whose reply the table protocol reads itself (it reaches no handler);
    // nothing when the sensor refused it or did not answer.
    std::optional<QString> Exchange(const QString &command, int replySize);

    // Opens the table with `openCommand` and reads it whole into the editor, then starts the
    // live reading. A table that did not come whole is reported and the editor rejected:
    // nothing can be edited or written from it.
    void ReadIntoEditor(TfmCalibrate &editor, const QString &openCommand);
    // Writes the editor's table into the open table. The written table, or nothing when the
    // write failed (the user was told; the live reading runs again).
    std::optional<CalibrationTableText> WriteEditedTable(TfmCalibrate &editor);
    // One live reading ("RAW") into the editor's current field; a reading that does not come
    // leaves the field empty and shows no message.
    void PollRaw(TfmCalibrate *editor);

    // The window's timer of the live reading, "tmCalibrate": 250 ms, not started.
    static QTimer *NewPollTimer(QObject *window);
    // Asks which table to rewrite: Yes the user table ("U"), No the base table ("B"). False,
    // with the letter unchanged, when the user cancels.
    static bool AskTableToEdit(QWidget *window, QChar &letter);

    // Replies of the editor's reading that reach the window's handlers: "LENGTH" sets the
    // count and the gauge, "GET i" appends its point, "RAW" shows the live reading. Each
    // does nothing without an editor and tells whether there was one.
    static bool ShowLength(TfmCalibrate *editor, const QString &reply);
    static bool AppendPoint(TfmCalibrate *editor, const QString &reply);
    static bool ShowRaw(TfmCalibrate *editor, const QString &reply);

private:
    TfmMeasureMDI &m_window;
    QTimer &m_poll;
    bool m_capturing = false;
    QString m_captured;
    CalibrationTableText m_readTable; // the table as the editor received it
};
