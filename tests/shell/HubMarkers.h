#pragma once
// A marker on a plot of its own inside `parent`, for the marker notices; kept apart so that
// the plot layer's headers stay out of the tests that include the measurement windows.
class QObject;
class QWidget;

QObject *MakeLineMarker(QWidget *parent);
