/*
 * Implements the base of the MDI windows: a zero-margin vertical layout whose first row is the
 * tool-bar area cbMDI, with tbMDI as its first control. closeEvent reports the closing to the main
 * window, runs the destroy hooks once and frees the window together with its frame. BeforeDestroy,
 * FormDestroy and ProcessTable do nothing here and are meant to be overridden. CollectTableFields
 * and EnterGridValue move field names and values between the processing table and a grid. Texts
 * are translated on the first show, not in the constructor.
 */
#include "measure/MDIFM.h"

#include "measure/ProcessTable.h"
#include "platform/AppMessage.h"
#include "platform/widgets/FormTranslator.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

TfmMDI::TfmMDI(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmMDI"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    resize(426, 293);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    cbMDI = new QWidget(this);
    cbMDI->setObjectName(QStringLiteral("cbMDI"));
    m_barLayout = new QHBoxLayout(cbMDI);
    m_barLayout->setContentsMargins(1, 1, 1, 1);
    m_barLayout->setSpacing(2);
    // The stretch stays the last item in the bar, because AddToControlBar inserts before it.
    m_barLayout->addStretch(1);
    // The window filters cbMDI's events so that it can catch double clicks on the bar.
    cbMDI->installEventFilter(this);
    m_layout->addWidget(cbMDI);

    tbMDI = new QToolBar(cbMDI);
    tbMDI->setObjectName(QStringLiteral("tbMDI"));
    tbMDI->setIconSize(QSize(16, 16));
    AddToControlBar(tbMDI);

    NotifyOnClose = true;
}

TfmMDI::~TfmMDI() = default;

void TfmMDI::BeforeDestroy() {}

ProcessTableView *TfmMDI::ProcessTable() const
{
    return nullptr;
}

void TfmMDI::FormDestroy() {}

void TfmMDI::CollectTableFields(QStringList *fields, const QString &prefix, bool /*mapToTime*/)
{
    // The dashes are removed before the checks; for example, the prefix "T-1" collects the fields
    // that begin with "T1".
    QString cleaned = prefix;
    cleaned.remove(QLatin1Char('-'));
    const ProcessTableView *table = ProcessTable();
    if (!fields || !table)
        return;
    for (const QString &name : table->FieldNames()) {
        if (name.startsWith(cleaned, Qt::CaseSensitive))
            fields->append(name);
    }
}

void TfmMDI::EnterGridValue(TableGridView *grid, const QStringList &fields, double value)
{
    if (!grid || !grid->IsEditing() || fields.isEmpty())
        return;
    // Example with fields {A, B, C}: with B selected, the value goes to B and C is selected next.
    // With an unlisted selection, A filled and B empty, the value goes to B. With all three
    // filled, it goes to C.
    qsizetype target = fields.indexOf(grid->SelectedField());
    if (target < 0) {
        target = fields.size() - 1;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (grid->IsFieldEmpty(fields[i])) {
                target = i;
                break;
            }
        }
    }
    grid->SetFieldValue(fields[target], value);
    // The modulo wraps the selection, so after C the selection goes back to A.
    grid->SelectField(fields[(target + 1) % fields.size()]);
}

void TfmMDI::Close()
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void TfmMDI::AddToControlBar(QWidget *widget)
{
    // Before the trailing stretch, so the controls stay packed at the left edge.
    m_barLayout->insertWidget(m_barLayout->count() - 1, widget);
}

void TfmMDI::cbMDIDblClick()
{
    // Invalidate, then activate: the layout is recomputed at once instead of on the next layout
    // pass.
    m_barLayout->invalidate();
    m_barLayout->activate();
}

bool TfmMDI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cbMDI && event->type() == QEvent::MouseButtonDblClick)
        cbMDIDblClick();
    // The event is passed on unfiltered, so cbMDI still receives its double click.
    return QWidget::eventFilter(watched, event);
}

void TfmMDI::closeEvent(QCloseEvent *event)
{
    // Closing is always allowed, and the window is freed afterwards.
    event->accept();
    if (NotifyOnClose)
        PostAppMessage(AppMsg::MeasureWindowClosed, Tag, 0);
    // runDestroyHooks guards itself, so a second close event does not run BeforeDestroy and
    // FormDestroy again.
    runDestroyHooks();
    // The MDI frame goes with its window; a window without a frame frees itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->deleteLater();
    else
        deleteLater();
}

void TfmMDI::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show translates; later shows, for example after a hide, leave the texts
    // alone.
    if (!m_translated) {
        m_translated = true;
        TranslateForm(this);
    }
}

void TfmMDI::runDestroyHooks()
{
    if (m_destroyHooksRun)
        return;
    m_destroyHooksRun = true;
    BeforeDestroy();
    FormDestroy();
}
