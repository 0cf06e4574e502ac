#include "HostCompleter.h"

#include "HostHistory.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

void completeHosts(QLineEdit *edit)
{
    auto *completer = new QCompleter(HostHistory::model(), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    edit->setCompleter(completer);
}
