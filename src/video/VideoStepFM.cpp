/*
 * Builds the step-length dialog and keeps its two editors in step. When the frame box or the
 * seconds box changes, it sets the other's value through m_fps, with the other's signals blocked
 * so the two never feed back into each other. The radio buttons choose which editor is writable,
 * and updateEditable shades the read-only one with the button colour. setChecked does not emit
 * clicked, so the initial shading is applied from showEvent.
 */
#include "video/VideoStepFM.h"

#include "core/Functions.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// m_fps is clamped to at least 1, so the divisions in the ranges and in framesChanged never divide
// by zero.
TfmVideoStep::TfmVideoStep(QWidget *owner, int length, int fps)
    : QDialog(owner), rbTime(new QRadioButton(QStringLiteral("Секунд"))), edTime(new QDoubleSpinBox),
      rbFrames(new QRadioButton(QStringLiteral("Кадров"))), udFrames(new QSpinBox), m_fps(std::max(fps, 1)),
      m_length(length)
{
    setObjectName(QStringLiteral("fmVideoStep"));
    setWindowTitle(QStringLiteral("Длительность шага"));
    rbTime->setObjectName(QStringLiteral("rbTime"));
    edTime->setObjectName(QStringLiteral("edTime"));
    rbFrames->setObjectName(QStringLiteral("rbFrames"));
    udFrames->setObjectName(QStringLiteral("udFrames"));
    rbFrames->setChecked(true);
    // At most one minute of frames, and at most the video.
    udFrames->setRange(1, std::max(1, std::min(length, 60 * m_fps)));
    udFrames->setValue(1);
    edTime->setDecimals(3);
    // The upper limit in seconds is rounded to whole seconds. For example, 5000 / 25 = 200 becomes
    // 60, and a 30-frame clip at 25 fps gives RoundInt(1.2) = 1.
    edTime->setRange(0, std::max(1, std::min(RoundInt(double(length) / m_fps), 60)));
    edTime->setSingleStep(1);
    edTime->setValue(1);
    connect(udFrames, &QSpinBox::valueChanged, this, &TfmVideoStep::framesChanged);
    connect(edTime, &QDoubleSpinBox::valueChanged, this, &TfmVideoStep::timeChanged);
    connect(rbTime, &QRadioButton::clicked, this, &TfmVideoStep::updateEditable);
    connect(rbFrames, &QRadioButton::clicked, this, &TfmVideoStep::updateEditable);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Длительность одного шага составляет :")), 0, 0, 1, 2);
    grid->addWidget(rbTime, 1, 0);
    grid->addWidget(edTime, 1, 1);
    grid->addWidget(rbFrames, 2, 0);
    grid->addWidget(udFrames, 2, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog take its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmVideoStep::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    updateEditable();
}

void TfmVideoStep::updateEditable()
{
    // A read-only editor still shows its value, but its Base colour is replaced by the window's
    // Button colour so it looks inactive.
    const auto set = [this](QAbstractSpinBox *edit, bool editable) {
        edit->setReadOnly(!editable);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, palette().color(editable ? QPalette::Base : QPalette::Button));
        edit->setPalette(p);
    };
    set(edTime, rbTime->isChecked());
    set(udFrames, rbFrames->isChecked());
}

void TfmVideoStep::framesChanged(int frames)
{
    // Blocking edTime stops timeChanged from writing the rounded value back into udFrames. For
    // example, 30 frames at 25 fps shows 1.200.
    const QSignalBlocker quiet(edTime);
    edTime->setValue(double(frames) / m_fps);
}

void TfmVideoStep::timeChanged(double seconds)
{
    const QSignalBlocker quiet(udFrames);
    // The 1e-9 keeps a product that falls a hair below a whole number from truncating to the frame
    // before. QSpinBox clamps any result outside udFrames' range, so 0 seconds gives 1 frame.
    udFrames->setValue(int(std::trunc(m_fps * seconds + 1e-9)));
}
