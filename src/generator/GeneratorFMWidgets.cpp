// The window's controls and their places.
#include "generator/GeneratorFM.h"

#include "generator/WavePictures.h"
#include "platform/widgets/RollOut.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

const QString kFilter = QStringLiteral("Конфигурации геренатора (*.mgn);;Все файлы (*)");

// Gives the widget its object name, so findChild or a style sheet can address it, and hands it
// back so creation and naming fit in one expression.
template <class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Auto-repeat makes a held button keep emitting clicks, so the value keeps stepping while the
// arrow stays pressed.
QToolButton *arrowButton(const char *name, Qt::ArrowType arrow)
{
    auto *button = named(new QToolButton, name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    return button;
}

// A fixed width keeps each edit the same size whatever text it holds, so the lines around it do
// not shift.
QLineEdit *numberEdit(const char *name, const QString &text, int width)
{
    auto *edit = named(new QLineEdit(text), name);
    edit->setFixedWidth(width);
    return edit;
}

// The range is set before the value; in the other order a position outside the slider's default
// range would be clamped.
QSlider *horizontalSlider(const char *name, int minimum, int maximum, int position)
{
    auto *slider = named(new QSlider(Qt::Horizontal), name);
    slider->setRange(minimum, maximum);
    slider->setValue(position);
    return slider;
}

// A caption, the decrease button, the edit and the increase button on one line.
QHBoxLayout *stepperLine(QLabel *caption, QToolButton *dec, QLineEdit *edit, QToolButton *inc)
{
    // The stretch pushes the caption to the left edge and the arrows with their edit to the right
    // edge.
    auto *line = new QHBoxLayout;
    line->addWidget(caption);
    line->addStretch();
    line->addWidget(dec);
    line->addWidget(edit);
    line->addWidget(inc);
    return line;
}

// The icon comes from the window's style, so it follows the platform theme; the hint shows as a
// tooltip.
QPushButton *button(const char *name, const QString &caption, const QString &hint,
                    QStyle::StandardPixmap icon, QStyle *style)
{
    auto *b = named(new QPushButton(style->standardIcon(icon), caption), name);
    b->setToolTip(hint);
    return b;
}

} // namespace

void TfmGenerator::createControls()
{
    // The channel panel takes the spare width (stretch 1) while the volume and button panels keep
    // their natural width; the dialogs are created last and are not placed in the layout.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(createChannel(), 1);
    layout->addWidget(createVolume());
    layout->addWidget(createButtons());
    createDialogs();
}

QWidget *TfmGenerator::createChannel()
{
    pnChannels = named(new QWidget, "pnChannels");
    gbChannelL = named(new QGroupBox, "gbChannelL");
    auto *outer = new QVBoxLayout(pnChannels);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(gbChannelL);

    lbWaveFormL = named(new QLabel(QStringLiteral("Вид сигнала :")), "lbWaveFormL");
    cbWaveFormL = named(new QComboBox, "cbWaveFormL");
    // An item's index is what SaveSettings writes as SignalType and LoadSettings checks against
    // count(), so reordering or inserting items changes what saved files mean.
    cbWaveFormL->addItems({QStringLiteral("Синусоидальный"), QStringLiteral("Треугольный"),
                           QStringLiteral("Тишина"), QStringLiteral("Прямоугольный (+/-)"),
                           QStringLiteral("Прямоугольный (+)"), QStringLiteral("Пилообразный"),
                           QStringLiteral("Белый шум")});
    pnWaveFormL = named(new QFrame, "pnWaveFormL");
    pnWaveFormL->setFrameShape(QFrame::StyledPanel);
    pnWaveFormL->setFrameShadow(QFrame::Sunken);
    imWaveFormL = named(new QLabel, "imWaveFormL");
    imWaveFormL->setFixedSize(kWavePictureWidth, kWavePictureHeight);
    auto *pictureLayout = new QVBoxLayout(pnWaveFormL);
    pictureLayout->setContentsMargins(1, 1, 1, 1);
    pictureLayout->addWidget(imWaveFormL);
    // The pictures are kept in a list beside the label; the label gets no picture here.
    ilWaveFormL = WaveformPictures();

    lbAmpL = named(new QLabel(QStringLiteral("Амплитуда, %")), "lbAmpL");
    sbAmpDecL = arrowButton("sbAmpDecL", Qt::LeftArrow);
    // The user cannot type the amplitude; the text "25" matches the slider's start position.
    edAmpL = numberEdit("edAmpL", QStringLiteral("25"), 48);
    edAmpL->setReadOnly(true);
    sbAmpIncL = arrowButton("sbAmpIncL", Qt::RightArrow);
    trAmpL = horizontalSlider("trAmpL", 0, 100, 25);
    lbFreqL = named(new QLabel(QStringLiteral("Частота, Гц")), "lbFreqL");
    sbFreqDecL = arrowButton("sbFreqDecL", Qt::LeftArrow);
    // Unlike the amplitude edit this one is editable; its "1" matches the frequency slider's start
    // position.
    edFreqL = numberEdit("edFreqL", QStringLiteral("1"), 48);
    sbFreqIncL = arrowButton("sbFreqIncL", Qt::RightArrow);
    trFreqL = horizontalSlider("trFreqL", 1, 10, 1);

    chContinuesL = named(new QCheckBox(QStringLiteral("Непрерывно")), "chContinuesL");
    chContinuesL->setChecked(true);
    lbeLStep = numberEdit("lbeLStep", QStringLiteral("1"), 48);
    lbeOffsetL = numberEdit("lbeOffsetL", QStringLiteral("0"), 48);
    auto *offsetLabel = named(new QLabel(QStringLiteral("Смещение:")), "lbeOffsetLLabel");
    // The start offset is kept in the files but not offered to the user.
    lbeOffsetL->hide();
    offsetLabel->hide();

    jvroTimeoutsL = named(new tRollOut(QStringLiteral("Интервалы")), "jvroTimeoutsL");
    // The starting texts 100 and 900 equal the fallbacks WaveCycle and SaveSettings use when these
    // edits do not hold a whole number.
    lbeSignalL = numberEdit("lbeSignalL", QStringLiteral("100"), 64);
    lbeSignalL->setToolTip(QStringLiteral("Задает длительность сигнала"));
    lbeTimeoutL = numberEdit("lbeTimeoutL", QStringLiteral("900"), 64);
    lbeTimeoutL->setToolTip(QStringLiteral("Задает задержку между сигналами"));
    auto *intervals = new QHBoxLayout(jvroTimeoutsL->Content());
    intervals->setContentsMargins(4, 2, 4, 2);
    intervals->addWidget(named(new QLabel(QStringLiteral("Длительность, мс :")), "lbeSignalLLabel"));
    intervals->addWidget(lbeSignalL);
    intervals->addStretch();
    intervals->addWidget(named(new QLabel(QStringLiteral("Пауза, мс :")), "lbeTimeoutLLabel"));
    intervals->addWidget(lbeTimeoutL);

    auto *grid = new QGridLayout(gbChannelL);
    grid->setContentsMargins(6, 4, 6, 2);
    grid->setVerticalSpacing(2);
    auto *waveLine = new QHBoxLayout;
    waveLine->addWidget(lbWaveFormL);
    waveLine->addWidget(cbWaveFormL, 1);
    grid->addLayout(waveLine, 0, 0);
    grid->addLayout(stepperLine(lbAmpL, sbAmpDecL, edAmpL, sbAmpIncL), 1, 0);
    grid->addWidget(trAmpL, 2, 0);
    grid->addLayout(stepperLine(lbFreqL, sbFreqDecL, edFreqL, sbFreqIncL), 3, 0);
    grid->addWidget(trFreqL, 4, 0);
    // The picture spans rows 0 to 2 of the second column, beside the waveform and amplitude lines;
    // the check box and the step line fill rows 3 and 4 next to the frequency.
    grid->addWidget(pnWaveFormL, 0, 1, 3, 1, Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(chContinuesL, 3, 1);
    auto *stepLine = new QHBoxLayout;
    stepLine->addWidget(named(new QLabel(QStringLiteral("Шаг, Гц :")), "lbeLStepLabel"));
    stepLine->addWidget(lbeLStep);
    // The hidden offset label and edit still sit in the step line, so showing them again needs no
    // layout change.
    stepLine->addWidget(offsetLabel);
    stepLine->addWidget(lbeOffsetL);
    grid->addLayout(stepLine, 4, 1);
    // The roll-out spans both columns below everything else; the stretch on the empty row 6 takes
    // spare height so the rows stay packed at the top.
    grid->addWidget(jvroTimeoutsL, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    return pnChannels;
}

QWidget *TfmGenerator::createVolume()
{
    pnVolume = named(new QWidget, "pnVolume");
    lbVolume = named(new QLabel(QStringLiteral("Громкость")), "lbVolume");
    QFont bold = lbVolume->font();
    bold.setBold(true);
    lbVolume->setFont(bold);
    trVolume = named(new QSlider(Qt::Vertical), "trVolume");
    // The range 0..65535 is the mixer's volume scale, so trVolumeChange passes the value to
    // SetVolume unchanged; 52428 is 80 % of it and the page step 6554 about 10 %.
    trVolume->setRange(0, 65535);
    trVolume->setValue(52428);
    trVolume->setPageStep(6554);
    // Starts unchecked; readMixer puts the mixer's mute state into it.
    chMute = named(new QCheckBox(QStringLiteral("Выкл.")), "chMute");
    auto *layout = new QVBoxLayout(pnVolume);
    layout->setContentsMargins(4, 6, 4, 4);
    layout->addWidget(lbVolume, 0, Qt::AlignHCenter);
    layout->addWidget(trVolume, 1, Qt::AlignHCenter);
    layout->addWidget(chMute, 0, Qt::AlignHCenter);
    return pnVolume;
}

QWidget *TfmGenerator::createButtons()
{
    pnButtons = named(new QWidget, "pnButtons");
    QStyle *s = style();
    bbPlay = button("bbPlay", QStringLiteral("Проиграть"),
                    QStringLiteral("Воспроизвести звуковой сигнал выбранной формы"), QStyle::SP_MediaPlay, s);
    bbStop = button("bbStop", QStringLiteral("Остановить"),
                    QStringLiteral("Остановить воспроизведение сигналов"), QStyle::SP_MediaStop, s);
    // Disabled at start, while nothing plays.
    bbStop->setEnabled(false);
    bbLoad =
        button("bbLoad", QStringLiteral("Загрузить"),
               QStringLiteral("Загрузить конфигурацию генератора из файла"), QStyle::SP_DialogOpenButton, s);
    bbSave =
        button("bbSave", QStringLiteral("Сохранить"),
               QStringLiteral("Сохранить конфигурацию генератора в файл"), QStyle::SP_DialogSaveButton, s);
    bbExit = button("bbExit", QStringLiteral("Выйти"), QStringLiteral("Выйти из программы"),
                    QStyle::SP_DialogCloseButton, s);
    auto *layout = new QVBoxLayout(pnButtons);
    layout->setContentsMargins(4, 6, 0, 4);
    for (QPushButton *b : {bbPlay, bbStop, bbLoad, bbSave})
        layout->addWidget(b);
    // The stretch keeps Exit apart at the bottom, below the four working buttons.
    layout->addStretch();
    layout->addWidget(bbExit);
    return pnButtons;
}

void TfmGenerator::createDialogs()
{
    // The dialogs of our own, not the desktop's: the same behaviour everywhere, and the
    // default extension and the question before replacing a file are sure to apply.
    odFile = named(new QFileDialog(this, QString(), QString(), kFilter), "odFile");
    odFile->setOption(QFileDialog::DontUseNativeDialog);
    odFile->setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the open dialog accept only a file that exists; the save dialog's AnyFile
    // also allows a new name.
    odFile->setFileMode(QFileDialog::ExistingFile);
    // The default suffix is appended to a typed name that has no extension, so "config" becomes
    // "config.mgn".
    odFile->setDefaultSuffix(QStringLiteral("mgn"));
    sdFile = named(new QFileDialog(this, QString(), QString(), kFilter), "sdFile");
    sdFile->setOption(QFileDialog::DontUseNativeDialog);
    sdFile->setAcceptMode(QFileDialog::AcceptSave);
    sdFile->setFileMode(QFileDialog::AnyFile);
    sdFile->setDefaultSuffix(QStringLiteral("mgn"));
}
