#pragma once

#include "MountedVolume.h"
#include "Page.h"

#include <functional>

class QPushButton;
class QTableWidget;

// The mounted local drives in a table, refreshed on demand.
class DisksPage : public Page
{
    Q_OBJECT

public:
    using VolumeLister = std::function<QList<MountedVolume>()>;

    explicit DisksPage(QWidget *parent = nullptr);
    // Lists its volumes with lister instead of asking the system.
    explicit DisksPage(VolumeLister lister, QWidget *parent = nullptr);

    QString title() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void refresh();

private:
    void fitColumns();

    QTableWidget *volumeTable = nullptr;
    QPushButton *refreshButton = nullptr;
    VolumeLister listVolumes;
};
