#pragma once
// The plotting library's header uses the `signals` and `foreach` keywords, which the project
// switches off (QT_NO_KEYWORDS); they are defined here for that header alone.
#ifndef signals
#define signals Q_SIGNALS
#define VELTRIN_PLOT_UNDEF_SIGNALS
#endif
#ifndef foreach
#define foreach Q_FOREACH
#define VELTRIN_PLOT_UNDEF_FOREACH
#endif
#include <qcustomplot.h>
#ifdef VELTRIN_PLOT_UNDEF_SIGNALS
#undef signals
#undef VELTRIN_PLOT_UNDEF_SIGNALS
#endif
#ifdef VELTRIN_PLOT_UNDEF_FOREACH
#undef foreach
#undef VELTRIN_PLOT_UNDEF_FOREACH
#endif
