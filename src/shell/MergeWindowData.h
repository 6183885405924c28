#pragma once
// The main data table: the export lines of several measurement windows merged side by side
// into one tab-separated table, and the table of a Y-versus-X presentation window's curves.
#include <QList>
#include <QStringList>

class TfmPreProcessTpl;

// Every list is a window's export lines: a header of column captions, then one line per
// point, the abscissa first. Lists of one length are joined line by line. Otherwise a row
// is made for each line number below the shortest list's length where every list holds a
// line at the same abscissa (within 1e-6) as the largest abscissa on that line number; the
// headers always make the first row. Each window's abscissa column appears once, in the
// first window's place. `result` is cleared first; no lists give no lines.
void MergeWindowLines(QStringList &result, const QList<QStringList> &lists);

// The presentation window's curves in plot order: the bottom-axis caption and each curve's
// caption, then rows up to the shortest curve of x (of the first curve) and every curve's
// value in real units, all "0.000".
QStringList PresentationCurveLines(const TfmPreProcessTpl &window);
