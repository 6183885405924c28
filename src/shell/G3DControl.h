#pragma once
// The property window of a surface graph: turning and moving buttons, the index ranges,
// fixed limits, colours, colour axis, tick corner, size and switches. Every change is
// written back into the graph, which is redrawn.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class TGGraph3D;

class TGG3DControl : public QWidget
{
    Q_OBJECT
public:
    explicit TGG3DControl(TGGraph3D *graph);

    // Right of the graph's form when it fits on the screen, else left of it, level with
    // the graph's middle but not above the screen's top.
    void Place();
    // Brings the controls in line with the graph.
    void Load();

    QSpinBox *Range[2][3] = {}; // x, y: first, last, step
    QCheckBox *Fixed[3][2] = {};
    QDoubleSpinBox *Limit[3][2] = {};
    QComboBox *cbColorAxis = nullptr;
    QComboBox *cbTickCorner = nullptr;
    QSpinBox *edSize = nullptr; // Zoom in percent
    QSpinBox *edRepeats = nullptr;
    QCheckBox *chShowAxes = nullptr, *chShowData = nullptr, *chFill = nullptr, *chCut = nullptr;

private:
    TGGraph3D *m_graph;
    bool m_loading = false;
    void store();
};

// The key assignments of the surface graph.
class TGG3DHelp : public QDialog
{
    Q_OBJECT
public:
    explicit TGG3DHelp(QWidget *parent);
    static QString Text();
};
