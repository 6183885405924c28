/*
 * Builds the property window of a surface graph as a tool window and keeps it in step with the
 * graph. Load copies the graph's values into the controls. Every control change calls store, which
 * writes all of them back and redraws. The turning, moving, reset and colour buttons act on the
 * graph directly. Place puts the window beside the graph's form, and Help shows the key list in a
 * modal TGG3DHelp.
 */
#include "shell/G3DControl.h"

#include "shell/GGraph3D.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
// A button that also reacts to the right mouse button (a finer step).
class StepButton : public QPushButton
{
public:
    // A left click arrives through clicked with fine = false. The right button, which clicked does
    // not report, is handled in mouseReleaseEvent.
    StepButton(const QString &text, QWidget *parent, std::function<void(bool fine)> step)
        : QPushButton(text, parent), m_step(std::move(step))
    {
        connect(this, &QPushButton::clicked, this, [this] { m_step(false); });
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must fall inside the button, so dragging off before letting go drops a fine
        // step, as with an ordinary click.
        if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint()))
            m_step(true);
        QPushButton::mouseReleaseEvent(event);
    }

private:
    std::function<void(bool)> m_step;
};
} // namespace

// Qt::Tool with the graph as parent makes this a separate window tied to the graph rather than a
// widget placed inside it.
TGG3DControl::TGG3DControl(TGGraph3D *graph) : QWidget(graph, Qt::Tool), m_graph(graph)
{
    setWindowTitle(graph->windowTitle() + QStringLiteral(" properties"));
    auto *grid = new QGridLayout(this);
    int row = 0;
    // Turning (10 degrees, 1 with the right button) and moving (0.1) about each axis.
    const char *axes[] = {"X", "Y", "Z"};
    // Each axis row holds turning backwards and forwards in columns 1-2 and moving minus and plus
    // in columns 3-4; sign picks both the direction and the column.
    for (int a = 0; a < 3; ++a) {
        grid->addWidget(new QLabel(QString::fromLatin1(axes[a]), this), row, 0);
        for (int sign : {-1, 1}) {
            grid->addWidget(new StepButton(sign < 0 ? QStringLiteral("⟲") : QStringLiteral("⟳"), this,
                                           [this, a, sign](bool fine) {
                                               // A left click turns by 10 and a right click by 1,
                                               // in the direction of sign, about axis a.
                                               m_graph->Rotate(a, sign * (fine ? 1.f : 10.f));
                                           }),
                            row, sign < 0 ? 1 : 2);
            grid->addWidget(new StepButton(sign < 0 ? QStringLiteral("−") : QStringLiteral("+"), this,
                                           [this, a, sign](bool) {
                                               const float d = 0.1f * sign;
                                               // Only this row's axis gets the 0.1 step, and the
                                               // other two offsets are 0. The fine flag is ignored,
                                               // so both mouse buttons move by the same step.
                                               m_graph->Shift(a == 0 ? d : 0, a == 1 ? d : 0, a == 2 ? d : 0);
                                           }),
                            row, sign < 0 ? 3 : 4);
        }
        ++row;
    }
    auto *reset = new QPushButton(QStringLiteral("Reset"), this);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Load runs after the reset so the controls, Size included, show the reset values. Its
        // m_loading guard keeps those updates from calling store.
        m_graph->Zoom = 1;
        m_graph->ResetView();
        Load();
    });
    grid->addWidget(reset, row++, 0, 1, 5);

    const char *rangeNames[] = {"x", "y"};
    for (int a = 0; a < 2; ++a) {
        grid->addWidget(
            new QLabel(QStringLiteral("%1: first, last, step").arg(QLatin1String(rangeNames[a])), this), row,
            0, 1, 2);
        for (int k = 0; k < 3; ++k) {
            Range[a][k] = new QSpinBox(this);
            // The step (k == 2) has a minimum of 1 so it is never zero; first and last range from
            // 0 to 1000000.
            Range[a][k]->setRange(k == 2 ? 1 : 0, 1000000);
            // Each spin box, check box and combo box connects to store, so a single change
            // rewrites the whole set of properties.
            connect(Range[a][k], &QSpinBox::valueChanged, this, &TGG3DControl::store);
            grid->addWidget(Range[a][k], row, 2 + k);
        }
        ++row;
    }
    for (int a = 0; a < 3; ++a) {
        for (int k = 0; k < 2; ++k) {
            Fixed[a][k] =
                new QCheckBox(QStringLiteral("%1 %2").arg(QLatin1String(axes[a]),
                                                          k ? QStringLiteral("max") : QStringLiteral("min")),
                              this);
            Limit[a][k] = new QDoubleSpinBox(this);
            Limit[a][k]->setRange(-1e12, 1e12);
            Limit[a][k]->setDecimals(6);
            connect(Fixed[a][k], &QCheckBox::toggled, this, &TGG3DControl::store);
            connect(Limit[a][k], &QDoubleSpinBox::valueChanged, this, &TGG3DControl::store);
            grid->addWidget(Fixed[a][k], row, k * 2 + 1);
            grid->addWidget(Limit[a][k], row, k * 2 + 2);
        }
        ++row;
    }
    // Each entry pairs a caption with a pointer to a QColor member of TGGraph3D, so one lambda
    // form serves all seven buttons.
    const struct {
        const char *text;
        QColor TGGraph3D::*colour;
    } colours[] = {{"Data 1", &TGGraph3D::DataColor1}, {"Data 2", &TGGraph3D::DataColor2},
                   {"X axis", &TGGraph3D::XAxisColor}, {"Y axis", &TGGraph3D::YAxisColor},
                   {"Z axis", &TGGraph3D::ZAxisColor}, {"Background", &TGGraph3D::BgColor},
                   {"Text", &TGGraph3D::TextColor}};
    int column = 0;
    for (const auto &c : colours) {
        auto *button = new QPushButton(QString::fromLatin1(c.text), this);
        auto member = c.colour;
        connect(button, &QPushButton::clicked, this, [this, member] {
            // getColor starts from the current colour and returns an invalid colour on cancel, in
            // which case the graph keeps its colour.
            const QColor chosen = QColorDialog::getColor(m_graph->*member, this);
            if (chosen.isValid()) {
                m_graph->*member = chosen;
                m_graph->update();
            }
        });
        grid->addWidget(button, row, column);
        // Five buttons per row, so the seven colours fill one row and two places of the next.
        if (++column == 5) {
            column = 0;
            ++row;
        }
    }
    // Moves past the partly filled second row of colour buttons.
    ++row;
    cbColorAxis = new QComboBox(this);
    cbColorAxis->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    cbTickCorner = new QComboBox(this);
    // The item positions are the enum values: Load uses int(TickCorner) as the index and store
    // casts the index back. The nine items must therefore keep the numbering of GGraphCorner.
    cbTickCorner->addItems({"000", "001", "010", "011", "100", "101", "110", "111", "None"});
    edSize = new QSpinBox(this);
    edSize->setRange(1, 10000);
    edSize->setSuffix(QStringLiteral(" %"));
    edRepeats = new QSpinBox(this);
    edRepeats->setRange(1, 1000);
    for (QComboBox *box : {cbColorAxis, cbTickCorner})
        connect(box, &QComboBox::currentIndexChanged, this, &TGG3DControl::store);
    for (QSpinBox *box : {edSize, edRepeats})
        connect(box, &QSpinBox::valueChanged, this, &TGG3DControl::store);
    grid->addWidget(new QLabel(QStringLiteral("Colour axis"), this), row, 0);
    grid->addWidget(cbColorAxis, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ticks"), this), row, 2);
    grid->addWidget(cbTickCorner, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Size"), this), row, 0);
    grid->addWidget(edSize, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Colour repeats"), this), row, 2);
    grid->addWidget(edRepeats, row++, 3);
    chShowAxes = new QCheckBox(QStringLiteral("Axes"), this);
    chShowData = new QCheckBox(QStringLiteral("Data"), this);
    chFill = new QCheckBox(QStringLiteral("Fill"), this);
    chCut = new QCheckBox(QStringLiteral("Cut periphery"), this);
    column = 0;
    for (QCheckBox *box : {chShowAxes, chShowData, chFill, chCut}) {
        connect(box, &QCheckBox::toggled, this, &TGG3DControl::store);
        grid->addWidget(box, row, column++);
    }
    ++row;
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    // The help window is a modal dialog on the stack and is destroyed when it is closed.
    connect(help, &QPushButton::clicked, this, [this] { TGG3DHelp(this).exec(); });
    grid->addWidget(help, row, 0, 1, 5);
    Load();
}

void TGG3DControl::Load()
{
    // Each setter below emits its change signal. Without m_loading, the first one would call store
    // and write the controls not yet loaded back into the graph.
    m_loading = true;
    for (int a = 0; a < 2; ++a) {
        Range[a][0]->setValue(m_graph->First(a));
        Range[a][1]->setValue(m_graph->Last(a));
        Range[a][2]->setValue(m_graph->Step(a));
    }
    for (int a = 0; a < 3; ++a) {
        Fixed[a][0]->setChecked(m_graph->FixMin[a]);
        Fixed[a][1]->setChecked(m_graph->FixMax[a]);
        Limit[a][0]->setValue(m_graph->FixedMin[a]);
        Limit[a][1]->setValue(m_graph->FixedMax[a]);
    }
    cbColorAxis->setCurrentIndex(int(m_graph->ColorAxis));
    cbTickCorner->setCurrentIndex(int(m_graph->TickCorner));
    // A Zoom of 1.25 shows as 125 %, and qRound makes 0.999 show as 100.
    edSize->setValue(qRound(m_graph->Zoom * 100));
    edRepeats->setValue(m_graph->ColorRepeats);
    chShowAxes->setChecked(m_graph->ShowAxes);
    chShowData->setChecked(m_graph->ShowData);
    chFill->setChecked(m_graph->Fill);
    chCut->setChecked(m_graph->CutPeriphery);
    m_loading = false;
}

void TGG3DControl::store()
{
    if (m_loading)
        return;
    for (int a = 0; a < 2; ++a)
        m_graph->SetRange(a, Range[a][0]->value(), Range[a][1]->value(), Range[a][2]->value());
    for (int a = 0; a < 3; ++a) {
        m_graph->FixMin[a] = Fixed[a][0]->isChecked();
        m_graph->FixMax[a] = Fixed[a][1]->isChecked();
        m_graph->FixedMin[a] = Limit[a][0]->value();
        m_graph->FixedMax[a] = Limit[a][1]->value();
    }
    m_graph->ColorAxis = GGraphAxis(cbColorAxis->currentIndex());
    m_graph->TickCorner = GGraphCorner(cbTickCorner->currentIndex());
    // The float division keeps fractions: 125 % gives a Zoom of 1.25.
    m_graph->Zoom = edSize->value() / 100.0f;
    m_graph->ColorRepeats = edRepeats->value();
    m_graph->ShowAxes = chShowAxes->isChecked();
    m_graph->ShowData = chShowData->isChecked();
    m_graph->Fill = chFill->isChecked();
    m_graph->CutPeriphery = chCut->isChecked();
    m_graph->update();
}

void TGG3DControl::Place()
{
    // Called first so that width() and height() below are those of the laid-out window.
    adjustSize();
    QWidget *owner = m_graph->window();
    const QRect screen =
        (owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect form = owner->frameGeometry();
    int x = form.right() + 1;
    if (x + width() > screen.right())
        x = form.left() - width() < screen.left() ? screen.right() - width() : form.left() - width();
    const int middle = m_graph->mapToGlobal(m_graph->rect().center()).y();
    // The window is centred on the graph's middle in global coordinates. qMax only keeps its top
    // on the screen; its bottom may still extend below.
    move(x, qMax(screen.top(), middle - height() / 2));
}

TGG3DHelp::TGG3DHelp(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Help"));
    auto *text = new QPlainTextEdit(Text(), this);
    text->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    resize(420, 360);
}

QString TGG3DHelp::Text()
{
    return QStringLiteral("PgUp/9, Home/7: turn about X\n"
                          "PgDn/3, End/1: turn about Z\n"
                          "Left/4, Right/6: turn about Y\n"
                          "Ctrl + the same keys: move\n"
                          "Alt: ten times smaller steps\n"
                          "Clear/5: invert Y;  Up/8: invert X;  Down/2: invert Z\n"
                          "Delete/decimal point: next tick corner\n"
                          "Numeric *: size 100% and start view\n"
                          "Numeric + and -: size by 10% (1% with Alt)\n"
                          "Numeric /: filled or outlined cells\n"
                          "Enter or double click: properties");
}
